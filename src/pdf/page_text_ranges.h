#pragma once

#include <QList>
#include <QString>

#include <memory>

class PdfPageText;

// A range of characters in a page's text: start inclusive, end exclusive.
struct TextRange {
    int start = 0;
    int end = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The text selected on one page: the page (1-based), that page's whole text and the ordered
// character ranges selected in it. A selection over several pages is one entry per page.
// `text` is the engine's text object the ranges index into, with the character boxes; it
// travels with the selection so that marks can be made after the page has left the view.
struct PageTextRanges {
    int pageNumber = 0;
    QString pageText;
    QList<TextRange> ranges;
    std::shared_ptr<const PdfPageText> text;

    // The selected characters, ranges joined in order.
    QString selectedText() const {
        QString out;
        for (const TextRange& r : ranges)
            out += pageText.mid(r.start, r.end - r.start);
        return out;
    }
};
