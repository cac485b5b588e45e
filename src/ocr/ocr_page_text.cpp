/*
 * Flattens a page's words into one string, a parallel list of boxes with one per UTF-16 unit, and
 * line ranges that index both. pageText() walks the words in order, opens a line when the line
 * number changes and adds a space where spaceFollows() wants one; text and boxes must grow by the
 * same amount at each step.
 */
#include "ocr/ocr_page_text.h"

namespace ocr {

namespace {

// Kana and full-width punctuation lie above this bound too, as do surrogates, so either half of a
// character beyond the BMP counts.
bool ideographic(QChar c) {
    return c.unicode() >= 0x2E80;
}

// The gap between two words of a line as the box of the space between them, so that a caret or
// a selection between the words lands on it; none where the words touch or the line is turned.
QRectF gapBetween(const OcrWord& word, const OcrWord& next, int rotation) {
    if (rotation != 0 || next.box.left() <= word.box.right())
        return {};
    return QRectF(QPointF(word.box.right(), std::min(word.box.top(), next.box.top())),
                  QPointF(next.box.left(), std::max(word.box.bottom(), next.box.bottom())));
}

} // namespace

bool spaceFollows(const OcrPage& page, int index) {
    const OcrWord& word = page.words[index];
    const OcrWord* next = index + 1 < page.words.size() ? &page.words[index + 1] : nullptr;
    // Also true after the last word of a line or of the page, so pageText() checks for itself that
    // a word follows on the same line.
    return !(next && next->line == word.line && !word.text.isEmpty() && !next->text.isEmpty() &&
             ideographic(word.text.back()) && ideographic(next->text.front()));
}

std::shared_ptr<const PdfPageText> pageText(const OcrPage& page, const PdfPageGeometry& geometry) {
    QString text;
    QList<QRectF> boxes;
    QList<PdfPageText::Line> lines;
    for (int w = 0; w < page.words.size(); ++w) {
        const OcrWord& word = page.words[w];
        const bool startsLine = w == 0 || page.words[w - 1].line != word.line;
        if (startsLine) {
            if (!lines.isEmpty()) {
                text.append(QLatin1Char('\n'));
                boxes.append(QRectF());
            }
            // Start is taken after the break, which thus belongs to no line: "ab" and "c" give the
            // ranges 0 to 2 and 3 to 4.
            lines.append({int(text.size()), int(text.size()), QRectF()});
        }
        PdfPageText::Line& line = lines.last();
        for (const OcrChar& c : word.chars) {
            text.append(c.text);
            // A cluster of several units repeats its box for each, which keeps the boxes in step
            // with the text.
            for (qsizetype i = 0; i < c.text.size(); ++i)
                boxes.append(c.box);
            line.bounds = line.bounds.isNull() ? c.box : line.bounds.united(c.box);
        }
        const OcrWord* next = w + 1 < page.words.size() ? &page.words[w + 1] : nullptr;
        if (next && next->line == word.line && spaceFollows(page, w)) {
            text.append(QLatin1Char(' '));
            boxes.append(gapBetween(word, *next, page.rotation));
        }
        line.end = int(text.size());
    }
    return std::make_shared<const PdfPageText>(geometry, std::move(text), std::move(boxes),
                                               std::move(lines), page.rotation);
}

} // namespace ocr
