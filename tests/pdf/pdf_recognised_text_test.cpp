/*
 * Sets recognised text on pages of an open document and checks that it takes the place of the
 * page's own text, both when read and when searched. The fixture writes a six-page PDF whose page
 * 4 has no text, and recognise() puts a made-up line on a page. A live searcher is then told with
 * notePageTextChanged(), after the text is set, and updates its match list from the event loop, so
 * the tests wait before reading it.
 */
#include "pdf/pdf_fixture.h"

#include "pdf/pdf_text_searcher.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Text as recognition gives it for a page: one line, each character 6 units wide from x = 50.
std::shared_ptr<const PdfPageText> recognised(const PdfPageGeometry& geometry,
                                              const QString& line) {
    // Character i spans x from 50 + 6i to 56 + 6i; the expected rectangles in the tests are worked
    // out from this.
    QList<QRectF> boxes;
    for (int i = 0; i < line.size(); ++i)
        boxes.append(QRectF(50 + 6 * i, 100, 6, 10));
    return std::make_shared<const PdfPageText>(
        geometry, line, boxes,
        QList<PdfPageText::Line>{{0, int(line.size()), QRectF(50, 100, 6 * line.size(), 10)}});
}

class RecognisedTextTest : public testing::Test {
protected:
    void SetUp() override {
        QList<pdf_fixture::Page> pages;
        for (int i = 1; i <= 6; ++i)
            pages.append(pdf_fixture::textPage({QString("Page %1").arg(i)}));
        // The list counts from 0 and pages from 1, so index 1 is page 2. "needle" is twice on page
        // 2 and once on page 5, in differing case.
        pages[1] = pdf_fixture::textPage({"Page 2", "the Needle here", "and needle again"});
        pages[3] = pdf_fixture::Page{}; // a page without text, as a scan's
        pages[4] = pdf_fixture::textPage({"Page 5", "a NEEDLE"});
        doc = PdfDocument::open(pdf_fixture::write(dir.filePath("s.pdf"), pages));
    }

    void recognise(int page, const QString& line) {
        doc->setRecognisedText(page, recognised(doc->page(page), line));
    }

    // A page appears once per match, so one comparison checks both the counts and the page order.
    static QList<int> pagesOf(const PdfTextSearcher& searcher) {
        QList<int> pages;
        for (const PdfTextMatch& m : searcher.matches())
            pages.append(m.pageNumber);
        return pages;
    }

    // Members are destroyed in reverse order, so the fixture lets go of doc before dir removes the
    // file.
    QTemporaryDir dir;
    std::shared_ptr<PdfDocument> doc;
};

} // namespace

TEST_F(RecognisedTextTest, ReplacesThePageTextEvenWhenTheEmptyTextWasCached) {
    for (const bool readBefore : {false, true}) {
        SCOPED_TRACE(readBefore ? "read before" : "not read before");
        // Opens a fresh document for each round; the text set in the first round would otherwise
        // still be there in the second.
        SetUp();
        if (readBefore) {
            ASSERT_TRUE(doc->pageText(4)->text().trimmed().isEmpty());
        }
        EXPECT_FALSE(doc->hasRecognisedText(4));
        recognise(4, QStringLiteral("scanned words"));
        EXPECT_TRUE(doc->hasRecognisedText(4));
        const auto text = doc->pageText(4);
        EXPECT_EQ(text->text(), QStringLiteral("scanned words"));
        // Index 8 is the "w", at 50 + 6 * 8 = 98. Likewise x = 92 below is where box 7, the space,
        // begins, so the selection ends after "scanned".
        EXPECT_EQ(text->charBoxes().value(8), QRectF(98, 100, 6, 10));
        // Selection works on it as on the engine's own text.
        EXPECT_EQ(text->rangeBetween({49, 105}, {92, 105}), (TextRange{0, 7}));
        EXPECT_EQ(doc->pageText(3)->text().trimmed(), QStringLiteral("Page 3"));
        EXPECT_FALSE(doc->hasRecognisedText(3));
    }
}

TEST_F(RecognisedTextTest, TheSearchFindsRecognisedTextAndTakesInPagesThatChangeLater) {
    // Recognised before the search: the scan reads it like any page.
    recognise(4, QStringLiteral("a needle on the scan"));
    PdfTextSearcher searcher(doc);
    searcher.setDebounceInterval(0);
    QSignalSpy finished(&searcher, &PdfTextSearcher::finished);
    searcher.startSearch(QStringLiteral("needle"));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(pagesOf(searcher), (QList<int>{2, 2, 4, 5}));
    const PdfTextMatch& onScan = searcher.matches()[2];
    // "needle" starts at index 2, so x = 50 + 12 = 62, and its six boxes are joined into one
    // rectangle 36 wide.
    EXPECT_EQ(onScan.rects, (QList<QRectF>{QRectF(62, 100, 36, 10)}));

    // Recognised after the search: the page is read again, its matches go in page order and the
    // current match stays the one it was.
    searcher.goToMatch(3);
    QSignalSpy told(&searcher, &PdfTextSearcher::pageTextChanged);
    recognise(3, QStringLiteral("needle, needle"));
    searcher.notePageTextChanged(3);
    // The signal is due before the event loop runs again, while the new matches may come later and
    // are waited for.
    EXPECT_EQ(told.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return searcher.matches().size() == 6; }, 10000));
    EXPECT_EQ(pagesOf(searcher), (QList<int>{2, 2, 3, 3, 4, 5}));
    // The two new matches take indices 2 and 3, which moves the current match on page 5 from 3 to
    // 5.
    EXPECT_EQ(searcher.currentMatchIndex(), 5);
    EXPECT_EQ(searcher.matchIndicesOnPage(3), (QList<int>{2, 3}));
    EXPECT_EQ(searcher.matchIndicesOnPage(5), (QList<int>{5}));

    // A page whose new text lost its matches loses them from the list.
    recognise(4, QStringLiteral("nothing here"));
    searcher.notePageTextChanged(4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return searcher.matches().size() == 5; }, 10000));
    EXPECT_EQ(pagesOf(searcher), (QList<int>{2, 2, 3, 3, 5}));
    // Page 4's match was at index 4, before the current one, which therefore moves from 5 to 4.
    EXPECT_EQ(searcher.currentMatchIndex(), 4);
}

TEST_F(RecognisedTextTest, ASearchThatFoundNothingShowsTheFirstMatchARecognisedPageBrings) {
    PdfTextSearcher searcher(doc);
    searcher.setDebounceInterval(0);
    QSignalSpy finished(&searcher, &PdfTextSearcher::finished);
    searcher.startSearch(QStringLiteral("scanned"));
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_TRUE(searcher.matches().isEmpty());
    // Attached after the empty search has ended, so the first signal recorded comes from the
    // recognised page.
    QSignalSpy current(&searcher, &PdfTextSearcher::currentMatchChanged);
    recognise(4, QStringLiteral("scanned page"));
    searcher.notePageTextChanged(4);
    ASSERT_TRUE(current.wait(10000));
    EXPECT_EQ(current.first().first().toInt(), 0);
    EXPECT_EQ(pagesOf(searcher), (QList<int>{4}));
}
