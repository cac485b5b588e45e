/*
 * Builds a PowerPoint package: a zip of XML parts and one PNG per slide. The constructor fixes the
 * slide size and opens the zip, addSlide writes one page's picture, slide and relationships, and
 * close writes the shared parts, some of which need the final slide count. Parts refer to each
 * other by ids that relationships() numbers by list position, so the order of those lists and the
 * rId values in the XML must change together. Each part is built in memory with Part and stored
 * through _put.
 */
#include "pdf/tools/detail/pptx_writer.h"

#include "pdf/pdf_error.h"

#include <QFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace pdftools::detail {

using pdf_detail::ToolFailure;

namespace {

// Drawing positions are in EMU, 914400 to the inch, and 914400 / 72 = 12700.
constexpr double kEmuPerPoint = 12700;
// The slide sizes presentation programs accept.
constexpr double kMinSlide = 914400;
// 56 inches; the lower limit above is 1 inch.
constexpr double kMaxSlide = 51206400;

const QString kMain = QStringLiteral("http://schemas.openxmlformats.org/presentationml/2006/main");
const QString kDrawing = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString kRelations =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kPackageRelations =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
// A prefix, unlike the namespace above: the kind of relationship is appended after the final
// slash.
const QString kRelationType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
// Also a prefix, completed with endings such as "slide+xml".
const QString kContentType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.");

// One XML part written into a byte array.
class Part {
public:
    Part()
        : xml(&bytes) {
        xml.writeStartDocument(QStringLiteral("1.0"), true);
    }
    // The root element with the namespaces of a presentation part.
    void startPresentationRoot(const QString& name) {
        // Declared before the start element, so that the declarations land on the root and all
        // elements below share the prefixes.
        xml.writeNamespace(kDrawing, QStringLiteral("a"));
        xml.writeNamespace(kRelations, QStringLiteral("r"));
        xml.writeNamespace(kMain, QStringLiteral("p"));
        xml.writeStartElement(kMain, name);
    }
    // Ending the document closes every element still open, which is why several builders below
    // return without closing theirs.
    QByteArray finish() {
        xml.writeEndDocument();
        return bytes;
    }
    void empty(const QString& ns, const QString& name,
               const QList<std::pair<QString, QString>>& attributes = {}) {
        // The tag stays open for attributes until the next element or text is written.
        xml.writeEmptyElement(ns, name);
        for (const auto& [key, value] : attributes)
            xml.writeAttribute(key, value);
    }

    // Must be declared before `xml`: members are initialised in this order, and the writer is
    // given this array's address.
    QByteArray bytes;
    QXmlStreamWriter xml;
};

QByteArray relationships(const QList<std::pair<QString, QString>>& targets) {
    Part part;
    part.xml.writeDefaultNamespace(kPackageRelations);
    part.xml.writeStartElement(QStringLiteral("Relationships"));
    for (int i = 0; i < targets.size(); ++i) {
        part.xml.writeEmptyElement(QStringLiteral("Relationship"));
        // Ids follow list position: the first target is rId1, the second rId2.
        part.xml.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(i + 1));
        part.xml.writeAttribute(QStringLiteral("Type"), targets[i].first);
        part.xml.writeAttribute(QStringLiteral("Target"), targets[i].second);
    }
    return part.finish();
}

// The empty shape tree every slide, layout and master starts with.
void startShapeTree(Part& part) {
    // Leaves cSld and spTree open, so that the caller can add shapes before closing both. The
    // group itself takes shape id 1.
    part.xml.writeStartElement(kMain, QStringLiteral("cSld"));
    part.xml.writeStartElement(kMain, QStringLiteral("spTree"));
    part.xml.writeStartElement(kMain, QStringLiteral("nvGrpSpPr"));
    part.empty(kMain, QStringLiteral("cNvPr"), {{"id", "1"}, {"name", ""}});
    part.empty(kMain, QStringLiteral("cNvGrpSpPr"));
    part.empty(kMain, QStringLiteral("nvPr"));
    part.xml.writeEndElement();
    part.empty(kMain, QStringLiteral("grpSpPr"));
}

// Writes a shape's position and its rectangle outline inside an open spPr; a fill has to come
// after these. Fractions of an EMU are cut off, and a width or height that would become 0 is
// raised to 1.
void placement(Part& part, QRectF emu) {
    part.xml.writeStartElement(kDrawing, QStringLiteral("xfrm"));
    part.empty(kDrawing, QStringLiteral("off"),
               {{"x", QString::number(qint64(emu.x()))}, {"y", QString::number(qint64(emu.y()))}});
    part.empty(kDrawing, QStringLiteral("ext"),
               {{"cx", QString::number(std::max<qint64>(1, qint64(emu.width())))},
                {"cy", QString::number(std::max<qint64>(1, qint64(emu.height())))}});
    part.xml.writeEndElement();
    part.xml.writeStartElement(kDrawing, QStringLiteral("prstGeom"));
    part.xml.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    part.empty(kDrawing, QStringLiteral("avLst"));
    part.xml.writeEndElement();
}

// XML has no place for most control characters.
QString xmlText(const QString& text) {
    // Line breaks are dropped along with the other control characters; only the tab is kept.
    // Surrogate pairs pass through whole, since both halves are above 0x20.
    QString clean;
    for (const QChar c : text)
        if (c >= QChar(0x20) || c == QLatin1Char('\t'))
            clean.append(c);
    return clean;
}

QByteArray slideXml(const PageContent& page, QRectF place) {
    // EMU per page unit: a page 612 wide placed at 7772400 gives 12700. A page without a size
    // falls back to 1 and avoids a division by zero.
    const double scale = page.size.isEmpty() ? 1 : place.width() / page.size.width();
    Part part;
    part.startPresentationRoot(QStringLiteral("sld"));
    startShapeTree(part);
    // Shapes are stacked in document order, so the picture comes first and the text boxes lie over
    // it.
    part.xml.writeStartElement(kMain, QStringLiteral("pic"));
    part.xml.writeStartElement(kMain, QStringLiteral("nvPicPr"));
    part.empty(kMain, QStringLiteral("cNvPr"), {{"id", "2"}, {"name", "Page"}});
    part.xml.writeStartElement(kMain, QStringLiteral("cNvPicPr"));
    part.empty(kDrawing, QStringLiteral("picLocks"), {{"noChangeAspect", "1"}});
    part.xml.writeEndElement();
    part.empty(kMain, QStringLiteral("nvPr"));
    part.xml.writeEndElement();
    part.xml.writeStartElement(kMain, QStringLiteral("blipFill"));
    part.xml.writeEmptyElement(kDrawing, QStringLiteral("blip"));
    // The image is the second entry in the relationship list addSlide writes for the slide.
    part.xml.writeAttribute(kRelations, QStringLiteral("embed"), QStringLiteral("rId2"));
    part.xml.writeStartElement(kDrawing, QStringLiteral("stretch"));
    part.empty(kDrawing, QStringLiteral("fillRect"));
    part.xml.writeEndElement();
    part.xml.writeEndElement();
    part.xml.writeStartElement(kMain, QStringLiteral("spPr"));
    placement(part, place);
    part.xml.writeEndElement();
    part.xml.writeEndElement(); // pic

    // Shape ids must be unique within a slide; 1 is the group and 2 the picture.
    int id = 3;
    for (const TextRun& run : page.runs) {
        // Run boxes start at the page's corner, so they are scaled first and then moved to where
        // the page sits on the slide. The font shrinks alike: 12 points at scale 12700 gives 1200,
        // at 6350 it gives 600.
        const QRectF box(place.topLeft() + run.box.topLeft() * scale, run.box.size() * scale);
        // Hundredths of a point, within what the format allows.
        const int size =
            std::clamp(int(std::lround(run.fontSize * scale / kEmuPerPoint * 100)), 100, 400000);
        part.xml.writeStartElement(kMain, QStringLiteral("sp"));
        part.xml.writeStartElement(kMain, QStringLiteral("nvSpPr"));
        part.empty(kMain, QStringLiteral("cNvPr"),
                   {{"id", QString::number(id)}, {"name", QStringLiteral("Text %1").arg(id)}});
        part.empty(kMain, QStringLiteral("cNvSpPr"), {{"txBox", "1"}});
        part.empty(kMain, QStringLiteral("nvPr"));
        part.xml.writeEndElement();
        part.xml.writeStartElement(kMain, QStringLiteral("spPr"));
        placement(part, box);
        part.empty(kDrawing, QStringLiteral("noFill"));
        part.xml.writeEndElement();
        part.xml.writeStartElement(kMain, QStringLiteral("txBody"));
        // No insets and no wrapping: the text starts where the page has it.
        part.xml.writeStartElement(kDrawing, QStringLiteral("bodyPr"));
        // Attributes have to be written before the first child element below, which ends the start
        // tag.
        for (const char* inset : {"lIns", "tIns", "rIns", "bIns"})
            part.xml.writeAttribute(QLatin1String(inset), QStringLiteral("0"));
        part.xml.writeAttribute(QStringLiteral("wrap"), QStringLiteral("none"));
        part.empty(kDrawing, QStringLiteral("noAutofit"));
        part.xml.writeEndElement();
        part.empty(kDrawing, QStringLiteral("lstStyle"));
        part.xml.writeStartElement(kDrawing, QStringLiteral("p"));
        part.xml.writeStartElement(kDrawing, QStringLiteral("r"));
        part.empty(kDrawing, QStringLiteral("rPr"), {{"sz", QString::number(size)}});
        // The writer escapes markup characters such as & and <, so xmlText only has to remove
        // characters.
        part.xml.writeTextElement(kDrawing, QStringLiteral("t"), xmlText(run.text));
        part.xml.writeEndElement(); // r
        part.xml.writeEndElement(); // p
        part.xml.writeEndElement(); // txBody
        part.xml.writeEndElement(); // sp
        ++id;
    }
    return part.finish();
}

QByteArray layoutXml() {
    Part part;
    part.startPresentationRoot(QStringLiteral("sldLayout"));
    // Belongs to the root's start tag, so it must come before the shape tree begins.
    part.xml.writeAttribute(QStringLiteral("type"), QStringLiteral("blank"));
    startShapeTree(part);
    part.xml.writeEndElement(); // spTree
    part.xml.writeEndElement(); // cSld
    // Makes the layout use the master's colour map instead of one of its own.
    part.xml.writeStartElement(kMain, QStringLiteral("clrMapOvr"));
    part.empty(kDrawing, QStringLiteral("masterClrMapping"));
    return part.finish();
}

QByteArray masterXml() {
    Part part;
    part.startPresentationRoot(QStringLiteral("sldMaster"));
    startShapeTree(part);
    part.xml.writeEndElement(); // spTree
    part.xml.writeEndElement(); // cSld
    // Maps the colour roles used by slides to the names defined in themeXml: the background bg1 is
    // lt1, white, and the text tx1 is dk1, black.
    part.empty(kMain, QStringLiteral("clrMap"),
               {{"bg1", "lt1"},
                {"tx1", "dk1"},
                {"bg2", "lt2"},
                {"tx2", "dk2"},
                {"accent1", "accent1"},
                {"accent2", "accent2"},
                {"accent3", "accent3"},
                {"accent4", "accent4"},
                {"accent5", "accent5"},
                {"accent6", "accent6"},
                {"hlink", "hlink"},
                {"folHlink", "folHlink"}});
    part.xml.writeStartElement(kMain, QStringLiteral("sldLayoutIdLst"));
    part.xml.writeEmptyElement(kMain, QStringLiteral("sldLayoutId"));
    // Master and layout ids share one range starting at 2147483648, which presentationXml gives to
    // the master, so the layout takes the next number.
    part.xml.writeAttribute(QStringLiteral("id"), QStringLiteral("2147483649"));
    // Refers to the layout, the first entry in the master's relationship list in close.
    part.xml.writeAttribute(kRelations, QStringLiteral("id"), QStringLiteral("rId1"));
    return part.finish();
}

// The colours, fonts and formats a master must name; plain black on white.
QByteArray themeXml() {
    Part part;
    part.xml.writeNamespace(kDrawing, QStringLiteral("a"));
    part.xml.writeStartElement(kDrawing, QStringLiteral("theme"));
    part.xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Pages"));
    part.xml.writeStartElement(kDrawing, QStringLiteral("themeElements"));
    part.xml.writeStartElement(kDrawing, QStringLiteral("clrScheme"));
    part.xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Pages"));
    // The format fixes both the names and their order, as each becomes an element of its own.
    const QList<std::pair<QString, QString>> colours = {
        {"dk1", "000000"},     {"lt1", "FFFFFF"},     {"dk2", "1F1F1F"},
        {"lt2", "EEEEEE"},     {"accent1", "4472C4"}, {"accent2", "ED7D31"},
        {"accent3", "A5A5A5"}, {"accent4", "FFC000"}, {"accent5", "5B9BD5"},
        {"accent6", "70AD47"}, {"hlink", "0563C1"},   {"folHlink", "954F72"}};
    for (const auto& [name, rgb] : colours) {
        part.xml.writeStartElement(kDrawing, name);
        part.empty(kDrawing, QStringLiteral("srgbClr"), {{"val", rgb}});
        part.xml.writeEndElement();
    }
    part.xml.writeEndElement(); // clrScheme
    part.xml.writeStartElement(kDrawing, QStringLiteral("fontScheme"));
    part.xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Pages"));
    for (const char* kind : {"majorFont", "minorFont"}) {
        part.xml.writeStartElement(kDrawing, QLatin1String(kind));
        part.empty(kDrawing, QStringLiteral("latin"), {{"typeface", "Arial"}});
        part.empty(kDrawing, QStringLiteral("ea"), {{"typeface", ""}});
        part.empty(kDrawing, QStringLiteral("cs"), {{"typeface", ""}});
        part.xml.writeEndElement();
    }
    part.xml.writeEndElement(); // fontScheme
    part.xml.writeStartElement(kDrawing, QStringLiteral("fmtScheme"));
    part.xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Pages"));
    // The format asks for at least three entries in each style list. phClr stands for the colour
    // of whichever shape uses the style.
    const auto solidFills = [&part](const QString& list) {
        part.xml.writeStartElement(kDrawing, list);
        for (int i = 0; i < 3; ++i) {
            part.xml.writeStartElement(kDrawing, QStringLiteral("solidFill"));
            part.empty(kDrawing, QStringLiteral("schemeClr"), {{"val", "phClr"}});
            part.xml.writeEndElement();
        }
        part.xml.writeEndElement();
    };
    solidFills(QStringLiteral("fillStyleLst"));
    part.xml.writeStartElement(kDrawing, QStringLiteral("lnStyleLst"));
    // Line widths in EMU: 0.5, 1 and 1.5 points.
    for (const char* width : {"6350", "12700", "19050"}) {
        part.xml.writeStartElement(kDrawing, QStringLiteral("ln"));
        part.xml.writeAttribute(QStringLiteral("w"), QLatin1String(width));
        part.xml.writeStartElement(kDrawing, QStringLiteral("solidFill"));
        part.empty(kDrawing, QStringLiteral("schemeClr"), {{"val", "phClr"}});
        part.xml.writeEndElement();
        part.xml.writeEndElement();
    }
    part.xml.writeEndElement(); // lnStyleLst
    part.xml.writeStartElement(kDrawing, QStringLiteral("effectStyleLst"));
    // Three styles again, each with an empty effect list, so shapes get no shadow or glow.
    for (int i = 0; i < 3; ++i) {
        part.xml.writeStartElement(kDrawing, QStringLiteral("effectStyle"));
        part.empty(kDrawing, QStringLiteral("effectLst"));
        part.xml.writeEndElement();
    }
    part.xml.writeEndElement(); // effectStyleLst
    // The background fills must be the last of the four lists in fmtScheme.
    solidFills(QStringLiteral("bgFillStyleLst"));
    return part.finish();
}

QByteArray presentationXml(int slides, qint64 width, qint64 height) {
    Part part;
    part.startPresentationRoot(QStringLiteral("presentation"));
    part.xml.writeStartElement(kMain, QStringLiteral("sldMasterIdLst"));
    part.xml.writeEmptyElement(kMain, QStringLiteral("sldMasterId"));
    part.xml.writeAttribute(QStringLiteral("id"), QStringLiteral("2147483648"));
    // The master is the first target in the list close writes for the presentation.
    part.xml.writeAttribute(kRelations, QStringLiteral("id"), QStringLiteral("rId1"));
    part.xml.writeEndElement();
    part.xml.writeStartElement(kMain, QStringLiteral("sldIdLst"));
    for (int i = 0; i < slides; ++i) {
        part.xml.writeEmptyElement(kMain, QStringLiteral("sldId"));
        // Slide ids start at 256, the lowest the format allows. The relationship ids start at 3
        // because the master and the theme take rId1 and rId2, so the first slide has id 256 and
        // rId3.
        part.xml.writeAttribute(QStringLiteral("id"), QString::number(256 + i));
        part.xml.writeAttribute(kRelations, QStringLiteral("id"),
                                QStringLiteral("rId%1").arg(i + 3));
    }
    part.xml.writeEndElement();
    part.empty(kMain, QStringLiteral("sldSz"),
               {{"cx", QString::number(width)}, {"cy", QString::number(height)}});
    // The size of notes pages, 7.5 by 10 inches, which is independent of the slides.
    part.empty(kMain, QStringLiteral("notesSz"), {{"cx", "6858000"}, {"cy", "9144000"}});
    return part.finish();
}

QByteArray contentTypesXml(int slides) {
    Part part;
    part.xml.writeDefaultNamespace(
        QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
    part.xml.writeStartElement(QStringLiteral("Types"));
    // Gives a type to all parts with an extension, unless an Override names the part.
    const auto byDefault = [&part](const char* extension, const QString& type) {
        part.xml.writeEmptyElement(QStringLiteral("Default"));
        part.xml.writeAttribute(QStringLiteral("Extension"), QLatin1String(extension));
        part.xml.writeAttribute(QStringLiteral("ContentType"), type);
    };
    byDefault("rels", QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    byDefault("xml", QStringLiteral("application/xml"));
    byDefault("png", QStringLiteral("image/png"));
    // For XML parts that need a more exact type than the default. Part names begin with a slash
    // here, while the zip entry names don't.
    const auto override = [&part](const QString& name, const QString& type) {
        part.xml.writeEmptyElement(QStringLiteral("Override"));
        part.xml.writeAttribute(QStringLiteral("PartName"), name);
        part.xml.writeAttribute(QStringLiteral("ContentType"), type);
    };
    override(QStringLiteral("/ppt/presentation.xml"), kContentType + "presentation.main+xml");
    override(QStringLiteral("/ppt/slideMasters/slideMaster1.xml"),
             kContentType + "slideMaster+xml");
    override(QStringLiteral("/ppt/slideLayouts/slideLayout1.xml"),
             kContentType + "slideLayout+xml");
    override(QStringLiteral("/ppt/theme/theme1.xml"),
             QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml"));
    // Counts from 1, like the file names addSlide gives out.
    for (int i = 1; i <= slides; ++i)
        override(QStringLiteral("/ppt/slides/slide%1.xml").arg(i), kContentType + "slide+xml");
    return part.finish();
}

} // namespace

PptxWriter::PptxWriter(fz_context* ctx, const QString& path, QSizeF slidePoints)
    : _ctx(ctx) {
    // The page's proportions, scaled into the sizes presentation programs accept.
    double width = std::max(1.0, slidePoints.width()) * kEmuPerPoint;
    double height = std::max(1.0, slidePoints.height()) * kEmuPerPoint;
    // Shrinks a page whose longer side is too long; the next line enlarges one whose shorter side
    // is too short. Example: 36 by 72 points is 457200 by 914400 EMU, so the factor becomes 2 and
    // the slide 914400 by 1828800.
    double factor = std::min(1.0, kMaxSlide / std::max(width, height));
    factor = std::max(factor, kMinSlide / std::min(width, height));
    // The clamp matters for very long, narrow pages, which can't meet both limits in proportion:
    // 10 by 10000 points ends at 914400 by 51206400.
    _slideWidth = qint64(std::clamp(width * factor, kMinSlide, kMaxSlide));
    _slideHeight = qint64(std::clamp(height * factor, kMinSlide, kMaxSlide));

    const QByteArray native = QFile::encodeName(path);
    const char* cpath = native.constData();
    ToolFailure failure;
    fz_try(ctx) {
        _zip = fz_new_zip_writer(ctx, cpath);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfWriteFailed();
}

PptxWriter::~PptxWriter() {
    // Needs the context passed to the constructor, which therefore has to outlive the writer. Runs
    // whether or not close was reached.
    fz_drop_zip_writer(_ctx, _zip);
}

// Stores one part under its path in the package. The buffer is released in fz_always, and a
// failure is raised only after that, as an exception.
void PptxWriter::_put(const QString& name, const QByteArray& data, bool compress) {
    const QByteArray entry = name.toUtf8();
    const char* cname = entry.constData();
    fz_buffer* buffer = nullptr;
    ToolFailure failure;
    fz_var(buffer);
    fz_try(_ctx) {
        buffer = fz_new_buffer_from_copied_data(
            _ctx, reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
        fz_write_zip_entry(_ctx, _zip, cname, buffer, compress);
    }
    fz_always(_ctx) {
        fz_drop_buffer(_ctx, buffer);
    }
    fz_catch(_ctx) {
        failure.capture(_ctx);
    }
    failure.raiseIfWriteFailed();
}

void PptxWriter::addSlide(const QByteArray& png, const PageContent& page) {
    // Raised before use, so parts are numbered from 1 and _slides always equals the last number
    // given out.
    const int number = ++_slides;
    QSizeF size = page.size.isEmpty() ? QSizeF(_slideWidth, _slideHeight) : page.size;
    // Fits the page into the slide without distortion. On a 7772400 by 10058400 slide, a 792 by
    // 612 page becomes 7772400 by about 6005945 and is centred with about 2026227 above and below.
    size.scale(QSizeF(_slideWidth, _slideHeight), Qt::KeepAspectRatio);
    const QRectF place(
        QPointF((_slideWidth - size.width()) / 2, (_slideHeight - size.height()) / 2), size);
    // PNG is compressed already.
    _put(QStringLiteral("ppt/media/image%1.png").arg(number), png, false);
    _put(QStringLiteral("ppt/slides/slide%1.xml").arg(number), slideXml(page, place));
    // The order is binding: the layout becomes rId1 and the image rId2, which slideXml embeds.
    _put(QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(number),
         relationships(
             {{kRelationType + "slideLayout", "../slideLayouts/slideLayout1.xml"},
              {kRelationType + "image", QStringLiteral("../media/image%1.png").arg(number)}}));
}

// Call once, after the last addSlide: the content types, the presentation and its relationships
// all list _slides slides.
void PptxWriter::close() {
    _put(QStringLiteral("[Content_Types].xml"), contentTypesXml(_slides));
    _put(QStringLiteral("_rels/.rels"),
         relationships({{kRelationType + "officeDocument", "ppt/presentation.xml"}}));
    _put(QStringLiteral("ppt/presentation.xml"),
         presentationXml(_slides, _slideWidth, _slideHeight));
    // The master and theme must stay first and in this order, since presentationXml refers to the
    // master as rId1 and to the slides from rId3 on.
    QList<std::pair<QString, QString>> targets = {
        {kRelationType + "slideMaster", "slideMasters/slideMaster1.xml"},
        {kRelationType + "theme", "theme/theme1.xml"}};
    for (int i = 1; i <= _slides; ++i)
        targets.append({kRelationType + "slide", QStringLiteral("slides/slide%1.xml").arg(i)});
    _put(QStringLiteral("ppt/_rels/presentation.xml.rels"), relationships(targets));
    _put(QStringLiteral("ppt/slideMasters/slideMaster1.xml"), masterXml());
    // The layout comes first because masterXml names it as rId1.
    _put(QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
         relationships({{kRelationType + "slideLayout", "../slideLayouts/slideLayout1.xml"},
                        {kRelationType + "theme", "../theme/theme1.xml"}}));
    _put(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), layoutXml());
    _put(QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"),
         relationships({{kRelationType + "slideMaster", "../slideMasters/slideMaster1.xml"}}));
    _put(QStringLiteral("ppt/theme/theme1.xml"), themeXml());
    ToolFailure failure;
    fz_try(_ctx) {
        // Writes the zip's central directory, without which the file can't be opened as an
        // archive. No part can be added afterwards.
        fz_close_zip_writer(_ctx, _zip);
    }
    fz_catch(_ctx) {
        failure.capture(_ctx);
    }
    failure.raiseIfWriteFailed();
}

} // namespace pdftools::detail
