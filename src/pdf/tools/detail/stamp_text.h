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

// Gives the fonts that page `page` of `doc` shows its text with a ToUnicode map made from
// `glyphTexts`, the text of every glyph in the order the page's content shows them (as Qt writes
// a page: one glyph code a Tj). Leaves the maps as they are when the content shows another number
// of glyphs. Throws PdfError with `failureText`.
void writeToUnicode(pdf_detail::ToolDoc& doc, int page, const QStringList& glyphTexts,
                    const QString& failureText);

// The first page of `source` (a drawing Qt made) as a form XObject of `target`, its media box the
// form's /BBox, put in *box. Returns a new reference. Throws PdfError with `failureText`.
pdf_obj* firstPageAsForm(pdf_detail::ToolDoc& target, pdf_detail::ToolDoc& source, fz_rect* box,
                         const QString& failureText);

} // namespace pdftools::detail
