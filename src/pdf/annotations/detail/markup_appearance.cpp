#include "pdf/annotations/detail/markup_appearance.h"

#include "pdf/tools/detail/stamp_text.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <cmath>

namespace pdfannotations::detail {

using pdf_detail::ToolContext;
using pdf_detail::ToolDoc;
using pdftools::detail::StampText;

namespace {

// Lines follow each other 1.25 font sizes apart, as the box the archive's text is given.
constexpr double kLinePitch = 1.25;

QFont freeTextFont(double size) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSizeF(size);
    return font;
}

struct Drawing {
    QByteArray bytes;
    QList<QStringList> glyphTexts; // of each page
};

QSizeF sizeOf(fz_rect shownBox) {
    return {std::max(1.0f, shownBox.x1 - shownBox.x0), std::max(1.0f, shownBox.y1 - shownBox.y0)};
}

QPageSize pageSizeOf(fz_rect shownBox) {
    return QPageSize(sizeOf(shownBox), QPageSize::Point, QString(), QPageSize::ExactMatch);
}

// The texts as a PDF of one page each, of its box's size, one point a device pixel. One writer
// embeds one font subset for them all, which a reader then loads once for the page.
Drawing drawFreeTexts(const std::vector<FreeTextBox>& boxes) {
    Drawing drawing;
    if (boxes.empty())
        return drawing;
    QBuffer buffer(&drawing.bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setCreator(QStringLiteral("Lekto"));
    writer.setPageMargins(QMarginsF());
    writer.setPageSize(pageSizeOf(boxes.front().shownBox));
    QPainter painter(&writer);
    for (size_t n = 0; n < boxes.size(); ++n) {
        const PdfAnnotation& a = *boxes[n].annotation;
        if (n > 0) {
            // The size is taken by the page that newPage() begins.
            writer.setPageSize(pageSizeOf(boxes[n].shownBox));
            writer.newPage();
        }
        const QFont font = freeTextFont(a.fontSize);
        const double ascent = QFontMetricsF(font, &writer).ascent();
        painter.setPen(a.color);
        painter.setOpacity(a.opacity);
        QStringList& glyphTexts = drawing.glyphTexts.emplace_back();
        const QStringList lines = a.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].isEmpty())
                continue;
            const StampText line(lines[i], font, &writer);
            glyphTexts << line.glyphTexts();
            // The baseline one font size below the line's top, a quarter of one in from the left:
            // the ideographs' em box then fills the line as the box counts it.
            const double baseline = (i * kLinePitch + 1.05) * a.fontSize;
            line.draw(painter, QPointF(0.25 * a.fontSize, baseline - ascent));
        }
    }
    painter.end();
    return drawing;
}

void putMatrix(fz_context* ctx, pdf_obj* form, fz_matrix matrix, pdf_detail::ToolFailure& failure) {
    fz_try(ctx) {
        pdf_dict_put_matrix(ctx, form, PDF_NAME(Matrix), matrix);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

QByteArray number(double value) {
    return QByteArray::number(value, 'f', 3);
}

QByteArray cssColor(const QColor& color) {
    return color.name(QColor::HexRgb).toLatin1();
}

} // namespace

std::vector<pdf_obj*> freeTextAppearances(ToolContext& context, ToolDoc& doc,
                                          const std::vector<FreeTextBox>& boxes, fz_matrix ctm) {
    if (boxes.empty())
        return {};
    const Drawing drawing = drawFreeTexts(boxes);
    const QString failureText =
        PdfError::tr("无法生成第 %1 页的文字批注").arg(boxes.front().annotation->pageNumber);
    auto drawn = ToolDoc::openMemory(context, drawing.bytes, failureText);
    pdftools::detail::writeToUnicode(*drawn, drawing.glyphTexts, failureText);
    std::vector<fz_rect> drawnBoxes;
    std::vector<pdf_obj*> forms =
        pdftools::detail::pagesAsForms(doc, *drawn, drawnBoxes, failureText);
    fz_context* ctx = doc.ctx;
    pdf_detail::ToolFailure failure;
    if (forms.size() != boxes.size())
        failure.failed = true;
    for (size_t i = 0; i < forms.size() && !failure.failed; ++i) {
        // The form's space (y up, upright on the shown page) onto the box on the shown page (y
        // down; Qt's page may be a fraction of a point off its size), then back to page space.
        const QSizeF size = sizeOf(boxes[i].shownBox);
        const fz_rect box = drawnBoxes[i];
        const float kx = float(size.width()) / std::max(1.0f, box.x1 - box.x0);
        const float ky = float(size.height()) / std::max(1.0f, box.y1 - box.y0);
        const fz_rect shown = boxes[i].shownBox;
        const fz_matrix toShown =
            fz_make_matrix(kx, 0, 0, -ky, shown.x0 - box.x0 * kx, shown.y0 + box.y1 * ky);
        const fz_matrix matrix = fz_concat(toShown, fz_invert_matrix(ctm));
        putMatrix(ctx, forms[i], matrix, failure);
    }
    if (failure.failed)
        for (pdf_obj* form : forms)
            pdf_drop_obj(ctx, form);
    failure.raiseIfFailed(failureText);
    return forms;
}

QByteArray freeTextStyle(const PdfAnnotation& a) {
    return "font: " + number(a.fontSize) + "pt 'Noto Sans CJK SC'; color: " + cssColor(a.color);
}

QByteArray freeTextRichText(const PdfAnnotation& a) {
    QByteArray body;
    for (const QString& line : a.text.split(QLatin1Char('\n')))
        body += "<p>" + line.toHtmlEscaped().toUtf8() + "</p>";
    return "<?xml version=\"1.0\"?><body xmlns=\"http://www.w3.org/1999/xhtml\" "
           "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" "
           "xfa:APIVersion=\"Acrobat:11.0.0\" "
           "xfa:spec=\"2.0.2\" style=\"" +
           freeTextStyle(a) + "\">" + body + "</body>";
}

namespace {

// The underline's width: a sixteenth of its line's height, as MuPDF draws a solid one.
double underlineWidth(const PdfQuad& q) {
    return std::hypot(q.upperLeft.x() - q.lowerLeft.x(), q.upperLeft.y() - q.lowerLeft.y()) / 16;
}

QList<double> dashes(PdfLineStyle style, double width) {
    if (style == PdfLineStyle::dotted)
        return {0, 2 * width};
    return {3 * width, 2 * width};
}

} // namespace

QList<double> underlineDashes(const PdfAnnotation& a) {
    if (a.quads.isEmpty())
        return {};
    return dashes(a.lineStyle, underlineWidth(a.quads.first()));
}

QByteArray underlineContent(const PdfAnnotation& a) {
    if (a.kind != PdfAnnotationKind::underline || a.lineStyle == PdfLineStyle::solid)
        return {};
    QByteArray content = "q /H gs " + number(a.color.redF()) + " " + number(a.color.greenF()) +
                         " " + number(a.color.blueF()) + " RG\n";
    // Dots are round caps on dashes of no length.
    if (a.lineStyle == PdfLineStyle::dotted)
        content += "1 J\n";
    for (const PdfQuad& q : a.quads) {
        const double width = underlineWidth(q);
        // A seventh of the line's height above its bottom, from the lower corners up.
        const QPointF up = (q.upperLeft - q.lowerLeft) / 7;
        const QPointF from = q.lowerLeft + up, to = q.lowerRight + up;
        const QList<double> dash = dashes(a.lineStyle, width);
        content += number(width) + " w [" + number(dash[0]) + " " + number(dash[1]) + "] 0 d " +
                   number(from.x()) + " " + number(from.y()) + " m " + number(to.x()) + " " +
                   number(to.y()) + " l S\n";
    }
    return content + "Q\n";
}

} // namespace pdfannotations::detail
