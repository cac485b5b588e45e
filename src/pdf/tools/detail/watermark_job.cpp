#include "pdf/tools/detail/page_edit.h"
#include "pdf/tools/detail/stamp_text.h"
#include "pdf/tools/detail/tool_run.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTransform>

#include <cmath>
#include <cstdio>

namespace pdftools {

using namespace detail;

namespace {

// A watermark made as a one-page PDF, drawn on pages of another document.
class Stamp {
public:
    // `stamp` is a document whose first page holds the mark; its size is the mark's size.
    Stamp(ToolDoc& target, ToolDoc& stamp);
    ~Stamp();
    Stamp(const Stamp&) = delete;
    Stamp& operator=(const Stamp&) = delete;
    QSizeF size() const { return _size; }
    // Draws the mark on page `index`: `placement` maps the mark's own space (points, y up,
    // origin bottom-left) into the page as shown (points, y down, origin top-left, after the
    // page's rotation). The page's existing content is isolated so that it cannot disturb the mark.
    void drawOn(int index, const std::function<QTransform(QSizeF shownPage)>& placement);

private:
    ToolDoc& _target;
    pdf_obj* _xobject = nullptr; // a reference to the mark, an object of the target document
    QSizeF _size;
};

Stamp::Stamp(ToolDoc& target, ToolDoc& stamp)
    : _target(target) {
    fz_rect box = fz_empty_rect;
    _xobject = firstPageAsForm(target, stamp, &box, PdfError::tr("无法生成水印"));
    _size = QSizeF(box.x1 - box.x0, box.y1 - box.y0);
}

Stamp::~Stamp() {
    pdf_drop_obj(_target.ctx, _xobject);
}

void Stamp::drawOn(int index, const std::function<QTransform(QSizeF)>& placement) {
    fz_context* ctx = _target.ctx;
    pdf_document* doc = _target.doc;
    ShownPage target;
    ToolFailure failure;
    fz_try(ctx) {
        target = shownPage(ctx, doc, index);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(PdfError::tr("第 %1 页无法读取").arg(index + 1));

    // The mark's space to the page as shown, then back through the page's own transform into
    // the page's content space.
    const fz_rect& shown = target.shown;
    pdf_obj* page = target.page;
    const QTransform m = placement(QSizeF(shown.x1 - shown.x0, shown.y1 - shown.y0));
    const fz_matrix toShown{float(m.m11()), float(m.m12()), float(m.m21()),
                            float(m.m22()), float(m.dx()),  float(m.dy())};
    const fz_matrix toContent = fz_concat(toShown, fz_invert_matrix(target.ctm));
    pdf_obj* xobject = _xobject;
    char name[32] = "LektoWatermark";
    char command[256];
    fz_try(ctx) {
        pdf_obj* resources = ownResources(ctx, doc, page);
        pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
        if (!xobjects)
            xobjects = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 1);
        // A name of its own: a page watermarked before already has a LektoWatermark, which its
        // content still draws.
        for (int n = 1;; ++n) {
            pdf_obj* held = pdf_dict_gets(ctx, xobjects, name);
            if (!held || pdf_to_num(ctx, held) == pdf_to_num(ctx, xobject))
                break;
            std::snprintf(name, sizeof name, "LektoWatermark%d", n);
        }
        pdf_dict_puts(ctx, xobjects, name, xobject);
        std::snprintf(command, sizeof command, "Q q %g %g %g %g %g %g cm /%s Do Q\n", toContent.a,
                      toContent.b, toContent.c, toContent.d, toContent.e, toContent.f, name);
        addContent(ctx, doc, page, "q\n", true);
        addContent(ctx, doc, page, command, false);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(PdfError::tr("第 %1 页无法添加水印").arg(index + 1));
}

// The watermark as a one-page PDF of exactly the text's size, and what each glyph it draws
// stands for. Qt embeds the font subset that the text needs, also for Chinese text.
struct StampPdf {
    QByteArray bytes;
    QStringList glyphTexts;
};

StampPdf makeStamp(const Watermark& mark, const QString& text) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSizeF(mark.fontSize);
    StampPdf stamp;
    QBuffer buffer(&stamp.bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one device pixel is one point
        writer.setCreator(QStringLiteral("Lekto"));
        const StampText line(text, font, &writer);
        stamp.glyphTexts = line.glyphTexts();
        const double padding = mark.fontSize * 0.1;
        writer.setPageMargins(QMarginsF());
        writer.setPageSize(QPageSize(line.size() + QSizeF(2 * padding, 2 * padding),
                                     QPageSize::Point, QString(), QPageSize::ExactMatch));
        QPainter painter(&writer);
        painter.setPen(mark.color);
        painter.setOpacity(mark.opacity);
        line.draw(painter, QPointF(padding, padding));
    }
    return stamp;
}

// Where the mark goes on a page as shown: rotated about its centre, the centre placed by the
// position with a margin around the rotated mark.
QTransform placement(const Watermark& mark, QSizeF stamp, QSizeF page) {
    const double radians = mark.angle * M_PI / 180.0;
    const double w = stamp.width(), h = stamp.height();
    const double boxW = std::abs(w * std::cos(radians)) + std::abs(h * std::sin(radians));
    const double boxH = std::abs(w * std::sin(radians)) + std::abs(h * std::cos(radians));
    constexpr double margin = 36; // half an inch
    const double left = margin + boxW / 2, right = page.width() - margin - boxW / 2;
    const double top = margin + boxH / 2, bottom = page.height() - margin - boxH / 2;
    QPointF centre(page.width() / 2, page.height() / 2);
    switch (mark.position) {
    case WatermarkPosition::center:
        break;
    case WatermarkPosition::topLeft:
        centre = {left, top};
        break;
    case WatermarkPosition::topRight:
        centre = {right, top};
        break;
    case WatermarkPosition::bottomLeft:
        centre = {left, bottom};
        break;
    case WatermarkPosition::bottomRight:
        centre = {right, bottom};
        break;
    }
    // The mark's space has y up; the page as shown has y down.
    return QTransform::fromTranslate(-w / 2, -h / 2) * QTransform::fromScale(1, -1) *
           QTransform().rotate(-mark.angle) * QTransform::fromTranslate(centre.x(), centre.y());
}

} // namespace

void watermark(const QString& input, const Watermark& mark, const Output& output,
               const Progress& progress) {
    // One line: a watermark is a short mark, not a paragraph.
    const QString text = mark.text.simplified();
    if (text.isEmpty())
        fail(PdfError::tr("请输入水印文字"));
    if (text.size() > kMaxWatermarkLength)
        fail(PdfError::tr("水印文字过长（最多 %1 个字符）").arg(kMaxWatermarkLength));
    if (!(mark.fontSize >= 4 && mark.fontSize <= 400))
        fail(PdfError::tr("水印字号必须在 4 到 400 之间"));
    if (!(mark.opacity > 0 && mark.opacity <= 1))
        fail(PdfError::tr("水印不透明度必须大于 0 且不超过 1"));
    OutputFile out(output.path, output.replace, {input});
    ToolContext context;
    auto doc = ToolDoc::open(context, input);
    const StampPdf made = makeStamp(mark, text);
    auto stampDoc = ToolDoc::openMemory(context, made.bytes, PdfError::tr("无法生成水印"));
    writeToUnicode(*stampDoc, {made.glyphTexts}, PdfError::tr("无法生成水印"));
    Stamp stamp(*doc, *stampDoc);
    const int count = doc->pageCount();
    for (int i = 0; i < count; ++i) {
        stamp.drawOn(i, [&](QSizeF page) { return placement(mark, stamp.size(), page); });
        advanceOrStop(progress, i + 1, count);
    }
    doc->save(out.tempPath(), writeOptions());
    out.commit();
}

} // namespace pdftools
