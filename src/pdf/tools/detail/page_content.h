#pragma once

// Private to src/pdf/tools: what the office converters read from a page.

#include "pdf/tools/detail/table_detector.h"
#include "pdf/tools/detail/tool_doc.h"

#include <QByteArray>
#include <QSizeF>

namespace pdftools::detail {

// A piece of a line of text between wide gaps: what a slide shows as one text box.
struct TextRun {
    QRectF box; // page units
    QString text;
    double fontSize = 0; // points
};

struct PageContent {
    QSizeF size; // page units, rotation applied
    QList<WordBox> words;
    QList<TextRun> runs;
    QList<QLineF> rulings; // the straight horizontal and vertical lines the page draws
};

// The text of page `index` (0-based), and its ruling lines when `withRulings`. Throws PdfError.
PageContent readPage(pdf_detail::ToolDoc& doc, int index, bool withRulings);

// The page drawn without its text, as PNG, at `scale` pixels per point. Removes the text from
// the document's copy of the page in memory. Throws PdfError.
QByteArray renderWithoutText(pdf_detail::ToolDoc& doc, int index, double scale);

} // namespace pdftools::detail
