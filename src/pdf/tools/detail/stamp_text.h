#pragma once

// Private to src/pdf/tools: a line of text drawn into a PDF by Qt that reads back as itself.
// Qt's PDF writer guesses each embedded glyph's characters from the font's character map, which
// fails for glyphs several characters share (水 and the radical ⽔) or that it cannot map back at
// all; the line's own layout knows which characters every glyph stands for.

#include "pdf/tools/detail/tool_doc.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QStringList>

#include <vector>

class QPaintDevice;
class QPainter;

namespace pdftools::detail {

class StampText {
public:
    StampText(const QString& text, const QFont& font, QPaintDevice* device);
    QSizeF size() const { return _size; } // without padding
    // Draws the line with its top left at `topLeft`, its glyphs in the order glyphTexts() lists.
    void draw(QPainter& painter, QPointF topLeft) const;
    // What each drawn glyph stands for, in drawing order; empty for the further glyphs of a
    // character drawn with several.
    const QStringList& glyphTexts() const { return _glyphTexts; }

private:
    QList<QGlyphRun> _runs;
    QStringList _glyphTexts;
    QSizeF _size;
};

// Gives the fonts that the first pages of `doc` show their text with a ToUnicode map made from
// `glyphTextsOfPages`, for each page the text of every glyph in the order its content shows them
// (as Qt writes a page: one glyph code a Tj); a font several pages use gets one map of them all.
// A page whose content shows another number of glyphs adds nothing. Throws PdfError with
// `failureText`.
void writeToUnicode(pdf_detail::ToolDoc& doc, const QList<QStringList>& glyphTextsOfPages,
                    const QString& failureText);

// The first page of `source` (a drawing Qt made) as a form XObject of `target`, its media box the
// form's /BBox, put in *box. Returns a new reference. Throws PdfError with `failureText`.
pdf_obj* firstPageAsForm(pdf_detail::ToolDoc& target, pdf_detail::ToolDoc& source, fz_rect* box,
                         const QString& failureText);
// Every page of `source` as a form XObject of `target` (new references), their media boxes in
// `boxes`; what the pages share, such as an embedded font, the forms share too. Throws PdfError
// with `failureText`.
std::vector<pdf_obj*> pagesAsForms(pdf_detail::ToolDoc& target, pdf_detail::ToolDoc& source,
                                   std::vector<fz_rect>& boxes, const QString& failureText);

} // namespace pdftools::detail
