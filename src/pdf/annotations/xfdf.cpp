/*
 * Turns a list of annotations into XFDF text and reads such text back. Writing goes from toXfdf
 * through writeOne, one element per annotation, with small helpers that format numbers, points,
 * colours and dates; fromXfdf walks the same structure with a pull reader and hands each known
 * element to readOne. Both directions share the kElements table and the order of corners and
 * points, so a change on one side needs its mirror on the other. A bad coordinate, page or element
 * throws through refuse, and the caller then gets no partial list.
 */
#include "pdf/annotations/xfdf.h"

#include <QRectF>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace pdfannotations {

namespace {

// Written on the root by toXfdf; fromXfdf compares local names and does not look at the namespace.
const QString kNamespace = QStringLiteral("http://ns.adobe.com/xfdf/");

struct KindName {
    PdfAnnotationKind kind;
    const char* element;
};
// Searched by kind in writeOne and by element name in kindNamed. Line and arrow share an element,
// and line has to come first: kindNamed returns the first match, and readOne can turn a line into
// an arrow but not the reverse.
constexpr KindName kElements[] = {
    {PdfAnnotationKind::highlight, "highlight"},
    {PdfAnnotationKind::underline, "underline"},
    {PdfAnnotationKind::squiggly, "squiggly"},
    {PdfAnnotationKind::strikeOut, "strikeout"},
    {PdfAnnotationKind::ink, "ink"},
    {PdfAnnotationKind::square, "square"},
    {PdfAnnotationKind::circle, "circle"},
    {PdfAnnotationKind::line, "line"},
    {PdfAnnotationKind::arrow, "line"},
    {PdfAnnotationKind::polygon, "polygon"},
    {PdfAnnotationKind::freeText, "freetext"},
};
// The annotations XFDF defines that have no mark in Lekto.
const QStringList kOtherAnnotations = {
    QStringLiteral("text"),      QStringLiteral("caret"),          QStringLiteral("stamp"),
    QStringLiteral("polyline"),  QStringLiteral("fileattachment"), QStringLiteral("sound"),
    QStringLiteral("link"),      QStringLiteral("popup"),          QStringLiteral("redact"),
    QStringLiteral("projection")};

// Four fixed decimals, then trailing zeros and a bare point are cut off: 12.5 goes through
// "12.5000" to "12.5", and 100 through "100.0000" to "100". Without the fixed decimals the zeros
// of 100 itself would be cut.
QString number(double v) {
    return QString::number(v, 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// A comma joins x and y, `between` joins the points: (1,2) and (3,4) give "1,2,3,4" for coords and
// "1,2;3,4" for gestures and vertices. numbersOf splits on either.
QString pointList(const QList<QPointF>& points, QChar between) {
    QStringList out;
    for (QPointF p : points)
        out << number(p.x()) + ',' + number(p.y());
    return out.join(between);
}

// The smallest upright box around all points, empty when there are none. A line from (10,20) to
// (50,5) of width 2 first gives 10, 5, 50, 20 and with its margin 8, 3, 52, 22.
QRectF boundsOf(const PdfAnnotation& a) {
    QList<QPointF> points = a.vertices;
    for (const PdfQuad& q : a.quads)
        points << q.upperLeft << q.upperRight << q.lowerLeft << q.lowerRight;
    for (const QList<QPointF>& line : a.inkList)
        points << line;
    if (points.isEmpty())
        return {};
    double left = points[0].x(), right = left, bottom = points[0].y(), top = bottom;
    for (QPointF p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        bottom = std::min(bottom, p.y());
        top = std::max(top, p.y());
    }
    // QRectF counts y downwards and page space upwards, so r.top() is the lower y here and
    // r.bottom() the higher one. writeOne relies on this when it writes left, top, right, bottom
    // as lower-left and upper-right corner.
    const QRectF r(QPointF(left, bottom), QPointF(right, top));
    // A box's rect is the box itself (readers take it back as that); an outline's holds its
    // stroke.
    const bool box = isMarkup(a) || a.kind == PdfAnnotationKind::square ||
                     a.kind == PdfAnnotationKind::circle || a.kind == PdfAnnotationKind::freeText;
    const double margin = box ? 0 : a.borderWidth;
    return r.adjusted(-margin, -margin, margin, margin);
}

QString colourName(const QColor& c) {
    return c.name(QColor::HexRgb).toUpper();
}

// Converted to UTC first, so that the fixed Z holds: 10:00 at +08:00 is written as 020000Z.
QString pdfDate(const QDateTime& t) {
    return QStringLiteral("D:") + t.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")) + 'Z';
}

void writeOne(QXmlStreamWriter& xml, const PdfAnnotation& a) {
    QString element;
    for (const KindName& k : kElements)
        if (k.kind == a.kind)
            element = QString::fromLatin1(k.element);
    xml.writeStartElement(element);
    xml.writeAttribute(QStringLiteral("page"), QString::number(a.pageNumber - 1));
    const QRectF r = boundsOf(a);
    xml.writeAttribute(
        QStringLiteral("rect"),
        QStringList{number(r.left()), number(r.top()), number(r.right()), number(r.bottom())}.join(
            ','));
    xml.writeAttribute(QStringLiteral("color"), colourName(a.color));
    xml.writeAttribute(QStringLiteral("opacity"), number(a.opacity));
    xml.writeAttribute(QStringLiteral("name"), a.name());
    if (!a.author.isEmpty())
        xml.writeAttribute(QStringLiteral("title"), a.author);
    if (a.modified.isValid())
        xml.writeAttribute(QStringLiteral("date"), pdfDate(a.modified));
    // Markup and free text get no width, so reading them back leaves borderWidth at its default.
    if (!isMarkup(a) && a.kind != PdfAnnotationKind::freeText)
        xml.writeAttribute(QStringLiteral("width"), number(a.borderWidth));
    if (a.interiorColor)
        xml.writeAttribute(QStringLiteral("interior-color"), colourName(*a.interiorColor));
    if (isMarkup(a)) {
        QList<QPointF> corners;
        for (const PdfQuad& q : a.quads)
            corners << q.upperLeft << q.upperRight << q.lowerLeft << q.lowerRight;
        xml.writeAttribute(QStringLiteral("coords"), pointList(corners, ','));
    }
    if ((a.kind == PdfAnnotationKind::line || a.kind == PdfAnnotationKind::arrow) &&
        a.vertices.size() >= 2) {
        xml.writeAttribute(QStringLiteral("start"), pointList({a.vertices[0]}, ','));
        xml.writeAttribute(QStringLiteral("end"), pointList({a.vertices[1]}, ','));
        // The tail is what tells an arrow from a line when the element is read back.
        xml.writeAttribute(QStringLiteral("head"), QStringLiteral("None"));
        xml.writeAttribute(QStringLiteral("tail"), a.kind == PdfAnnotationKind::arrow
                                                       ? QStringLiteral("OpenArrow")
                                                       : QStringLiteral("None"));
    }
    if (!a.text.isEmpty())
        xml.writeTextElement(QStringLiteral("contents"), a.text);
    if (a.kind == PdfAnnotationKind::ink) {
        xml.writeStartElement(QStringLiteral("inklist"));
        for (const QList<QPointF>& line : a.inkList)
            xml.writeTextElement(QStringLiteral("gesture"), pointList(line, ';'));
        xml.writeEndElement();
    }
    if (a.kind == PdfAnnotationKind::polygon)
        xml.writeTextElement(QStringLiteral("vertices"), pointList(a.vertices, ';'));
    // Carries the font size, which has no attribute here, and repeats the colour as fractions: red
    // at 12 points gives "/Helv 12 Tf 1 0 0 rg", the form readAppearance takes apart.
    if (a.kind == PdfAnnotationKind::freeText)
        xml.writeTextElement(QStringLiteral("defaultappearance"),
                             QStringLiteral("/Helv %1 Tf %2 %3 %4 rg")
                                 .arg(number(a.fontSize), number(a.color.redF()),
                                      number(a.color.greenF()), number(a.color.blueF())));
    xml.writeEndElement();
}

[[noreturn]] void refuse(const QString& message) {
    throw PdfError(PdfError::Kind::damaged, message);
}

QList<double> numbersOf(const QString& text) {
    QList<double> out;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const double v = part.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            refuse(PdfError::tr("XFDF 中有不是数字的坐标：%1").arg(part.left(40)));
        out << v;
    }
    return out;
}

// A last x without its y is dropped: "1,2,3" gives just (1,2).
QList<QPointF> pointsOf(const QString& text) {
    const QList<double> n = numbersOf(text);
    QList<QPointF> out;
    for (qsizetype i = 0; i + 1 < n.size(); i += 2)
        out << QPointF(n[i], n[i + 1]);
    return out;
}

// Empty or unreadable colours give no value, so that readOne can take black for the stroke and no
// fill for the interior.
std::optional<QColor> colourOf(const QString& text) {
    const QColor c = QColor::fromString(text);
    if (text.isEmpty() || !c.isValid())
        return std::nullopt;
    return c;
}

QDateTime dateOf(const QString& text) {
    // D:YYYYMMDDHHmmSS, then Z or an offset +HH'mm'.
    static const QRegularExpression form(
        QStringLiteral("^D?:?(\\d{14})(Z|([+-])(\\d{2})'?(\\d{2})?'?)?"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    QDateTime t = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMddHHmmss"));
    // Keeps the digits and relabels them as UTC; an offset is taken off afterwards. A date without
    // a zone thus counts as UTC.
    t.setTimeSpec(Qt::UTC);
    if (!m.captured(3).isEmpty()) {
        // An offset ahead of UTC is subtracted: 100000+08'00' has (8 * 60 + 0) * 60 = 28800
        // seconds and becomes 02:00 UTC. Missing minutes count as 0.
        const int offset = (m.captured(4).toInt() * 60 + m.captured(5).toInt()) * 60;
        t = t.addSecs(m.captured(3) == "+" ? -offset : offset);
    }
    return t;
}

// The free text's size and colour from its default appearance ("/Helv 12 Tf 0 0 1 rg").
void readAppearance(const QString& da, PdfAnnotation& a) {
    // Operands stand before their operator, so "Tf" looks back one word for the size and "rg"
    // three for the colour. The index tests keep a short string from reaching before the list.
    const QStringList words = da.simplified().split(' ');
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i] == "Tf" && i >= 1 && words[i - 1].toDouble() > 0)
            a.fontSize = words[i - 1].toDouble();
        if (words[i] == "rg" && i >= 3)
            a.color = QColor::fromRgbF(words[i - 3].toFloat(), words[i - 2].toFloat(),
                                       words[i - 1].toFloat());
    }
}

// Reads one annotation element; the reader stands on its start and ends on its end.
StoredAnnotation readOne(QXmlStreamReader& xml, PdfAnnotationKind kind, int pageCount) {
    // Taken before the children are read, since moving the reader on replaces its current
    // attributes.
    const QXmlStreamAttributes at = xml.attributes();
    StoredAnnotation out;
    PdfAnnotation& a = out.annotation;
    a.kind = kind;
    bool ok = false;
    const int page = at.value(QStringLiteral("page")).toInt(&ok);
    // Checked before the shift to 1-based: with pageCount 10, "9" is page 10 and "10" is refused.
    // The message gives the 1-based page, or quotes the text when it is not a number.
    if (!ok || page < 0 || page >= pageCount)
        refuse(PdfError::tr("XFDF 中的第 %1 页在文档中不存在")
                   .arg(ok ? QString::number(page + 1) : at.value(QStringLiteral("page"))));
    a.pageNumber = page + 1;
    a.color = colourOf(at.value(QStringLiteral("color")).toString()).value_or(Qt::black);
    a.interiorColor = colourOf(at.value(QStringLiteral("interior-color")).toString());
    if (at.hasAttribute(QStringLiteral("opacity")))
        a.opacity = std::clamp(at.value(QStringLiteral("opacity")).toDouble(), 0.0, 1.0);
    if (at.hasAttribute(QStringLiteral("width")))
        a.borderWidth = at.value(QStringLiteral("width")).toDouble();
    a.author = at.value(QStringLiteral("title")).toString();
    a.modified = dateOf(at.value(QStringLiteral("date")).toString());
    out.name = at.value(QStringLiteral("name")).toString();
    if (isMarkup(a)) {
        const QList<QPointF> corners = pointsOf(at.value(QStringLiteral("coords")).toString());
        // Four corners make one quad, in the order writeOne puts them: 16 numbers are 8 corners
        // and 2 quads. Corners left over after the last full four are dropped.
        for (qsizetype i = 0; i + 3 < corners.size(); i += 4)
            a.quads << PdfQuad{corners[i], corners[i + 1], corners[i + 2], corners[i + 3]};
    }
    const QList<QPointF> rect = pointsOf(at.value(QStringLiteral("rect")).toString());
    // For these kinds the rect is the shape itself, which is why boundsOf adds no margin to it.
    if (kind == PdfAnnotationKind::square || kind == PdfAnnotationKind::circle ||
        kind == PdfAnnotationKind::freeText)
        a.vertices = rect;
    if (kind == PdfAnnotationKind::line || kind == PdfAnnotationKind::arrow) {
        a.vertices = pointsOf(at.value(QStringLiteral("start")).toString()) +
                     pointsOf(at.value(QStringLiteral("end")).toString());
        if (at.value(QStringLiteral("tail")) == QStringLiteral("OpenArrow"))
            a.kind = PdfAnnotationKind::arrow;
    }
    // Each branch has to consume its child to the end, or the next call would step into that
    // child's own children. Malformed XML also ends this loop; fromXfdf tests for it afterwards.
    while (xml.readNextStartElement()) {
        const QStringView child = xml.name();
        if (child == QStringLiteral("contents")) {
            a.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (child == QStringLiteral("inklist")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QStringLiteral("gesture"))
                    a.inkList << pointsOf(xml.readElementText());
                else
                    xml.skipCurrentElement();
            }
        } else if (child == QStringLiteral("vertices")) {
            a.vertices = pointsOf(xml.readElementText());
        } else if (child == QStringLiteral("defaultappearance")) {
            // Children come after the attributes, so an rg colour replaces the one from the color
            // attribute.
            readAppearance(xml.readElementText(), a);
        } else {
            // Rich text, popups, styles: what Lekto keeps of them is in the plain values.
            xml.skipCurrentElement();
        }
    }
    return out;
}

std::optional<PdfAnnotationKind> kindNamed(QStringView element) {
    for (const KindName& k : kElements)
        if (element == QLatin1String(k.element))
            return k.kind;
    return std::nullopt;
}

} // namespace

bool isMarkup(const PdfAnnotation& a) {
    return a.kind == PdfAnnotationKind::highlight || a.kind == PdfAnnotationKind::underline ||
           a.kind == PdfAnnotationKind::squiggly || a.kind == PdfAnnotationKind::strikeOut;
}

QByteArray toXfdf(const QList<PdfAnnotation>& annotations, const QString& pdfName) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("xfdf"));
    xml.writeDefaultNamespace(kNamespace);
    xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    if (!pdfName.isEmpty()) {
        // The writer keeps an empty element's tag open until the next element, so the href lands
        // on it.
        xml.writeEmptyElement(QStringLiteral("f"));
        xml.writeAttribute(QStringLiteral("href"), pdfName);
    }
    xml.writeStartElement(QStringLiteral("annots"));
    for (const PdfAnnotation& a : annotations)
        writeOne(xml, a);
    // Closes annots and xfdf, which are still open here.
    xml.writeEndDocument();
    return out;
}

QList<StoredAnnotation> fromXfdf(const QByteArray& xfdf, int pageCount, int* leftOut) {
    QXmlStreamReader xml(xfdf);
    QList<StoredAnnotation> found;
    int others = 0;
    // The error test tells broken XML from well-formed XML with another root.
    if (!xml.readNextStartElement() || xml.name() != QStringLiteral("xfdf"))
        refuse(xml.hasError() ? PdfError::tr("XFDF 文件格式不正确：%1").arg(xml.errorString())
                              : PdfError::tr("这不是 XFDF 文件"));
    while (xml.readNextStartElement()) {
        if (xml.name() != QStringLiteral("annots")) {
            // Form fields and the file reference carry no annotation.
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            const QString element = xml.name().toString();
            if (const auto kind = kindNamed(element)) {
                found << readOne(xml, *kind, pageCount);
            } else if (kOtherAnnotations.contains(element)) {
                ++others;
                xml.skipCurrentElement();
            } else {
                refuse(PdfError::tr("XFDF 中有未知的元素：%1").arg(element.left(40)));
            }
        }
    }
    // readNextStartElement returns false for an end tag and for an error alike, so a broken file
    // ends the loops quietly. This test keeps the partial list from being returned.
    if (xml.hasError())
        refuse(PdfError::tr("XFDF 文件格式不正确：%1").arg(xml.errorString()));
    // Set after the last check, so the caller's value is untouched when something throws.
    if (leftOut)
        *leftOut = others;
    return found;
}

} // namespace pdfannotations
