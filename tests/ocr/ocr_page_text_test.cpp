#include "ocr/ocr_page_text.h"

#include <gtest/gtest.h>

namespace {

// A word of `text` on line `line`, from x to x + 10 per character, 12 high at y.
OcrWord word(const QString& text, double x, double y, int line) {
    OcrWord w;
    w.text = text;
    w.line = line;
    w.box = QRectF(x, y, 10 * text.size(), 12);
    for (int i = 0; i < text.size(); ++i)
        w.chars.append({text.mid(i, 1), QRectF(x + 10 * i, y, 10, 12)});
    return w;
}

PdfPageGeometry geometry() {
    PdfPageGeometry g;
    g.pageNumber = 1;
    g.size = QSizeF(600, 800);
    return g;
}

} // namespace

TEST(OcrPageTextTest, WordsBecomeLinesOfTextWithTheirCharacterBoxes) {
    struct Case {
        const char* name;
        QList<OcrWord> words;
        QString text;
    };
    const Case cases[] = {
        {"one line", {word("alpha", 10, 10, 0), word("beta", 70, 10, 0)}, "alpha beta"},
        {"two lines",
         {word("alpha", 10, 10, 0), word("beta", 70, 10, 0), word("gamma", 10, 30, 1)},
         "alpha beta\ngamma"},
        {"Chinese runs without spaces",
         {word("扫", 10, 10, 0), word("描", 20, 10, 0), word("件", 30, 10, 0)},
         "扫描件"},
        {"Chinese beside a Latin word",
         {word("扫描", 10, 10, 0), word("PDF", 40, 10, 0)},
         "扫描 PDF"},
        {"no words", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OcrPage page;
        page.pageNumber = 1;
        page.words = c.words;
        const auto text = ocr::pageText(page, geometry());
        EXPECT_EQ(text->text(), c.text);
        ASSERT_EQ(text->charBoxes().size(), text->text().size());
        // Every letter keeps its box; the line breaks have none.
        int at = 0;
        for (const OcrWord& w : c.words) {
            at = int(text->text().indexOf(w.text, at));
            ASSERT_GE(at, 0);
            for (int i = 0; i < w.chars.size(); ++i)
                EXPECT_EQ(text->charBoxes()[at + i], w.chars[i].box);
            at += int(w.text.size());
        }
        EXPECT_EQ(text->lines().size(), c.words.isEmpty() ? 0 : c.words.last().line + 1);
    }
}

TEST(OcrPageTextTest, SelectionAndSearchBoxesFollowTheRecognisedWords) {
    OcrPage page;
    page.words = {word("alpha", 10, 10, 0), word("beta", 70, 10, 0), word("gamma", 10, 30, 1)};
    const auto text = ocr::pageText(page, geometry());
    // A drag from the start of "alpha" into "beta" selects across the space: "alpha be".
    EXPECT_EQ(text->rangeBetween({11, 15}, {93, 15}), (TextRange{0, 8}));
    // A double click on "beta".
    EXPECT_EQ(text->wordRangeAt({85, 15}), (TextRange{6, 10}));
    // A match over two lines paints one rectangle per line.
    EXPECT_EQ(text->rangeRects({6, 16}),
              (QList<QRectF>{QRectF(70, 10, 40, 12), QRectF(10, 30, 50, 12)}));
    // The space between two words is on the line, so a caret in the gap lands between them.
    EXPECT_EQ(text->charIndexAt({65, 15}), 5);
}
