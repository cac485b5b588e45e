/*
 * Checks how a query is matched against plain text, then how PdfTextSearcher runs such a search
 * over a whole document. startSearch() leaves the work to the event loop, after the debounce
 * interval; pages are then read in order, with pageSearched for each and finished at the end. The
 * tests therefore set the interval first, start the search, and wait for finished before they
 * check the full match list. Most use a small generated document, the last a long corpus file that
 * keeps a search busy while it is replaced or stopped.
 */
#include "pdf/pdf_fixture.h"
#include "support/test_paths.h"

#include "pdf/pdf_text_searcher.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PdfTextMatchTest, FindsCaseInsensitiveNonOverlappingMatches) {
    // Ranges are half-open and count QString characters: "Alpha" is {0, 5}. After a match the scan
    // goes on at its end, so "aaaa" gives no {1, 3}. A line break in the text matches a space in
    // the query. The query is trimmed and its runs of spaces shrink to one, but the text is left
    // as it is, so a double space in the text is not found even by the same string.
    const struct {
        QString text;
        QString query;
        QList<TextRange> expected;
    } cases[] = {
        {"Alpha beta ALPHA", "alpha", {{0, 5}, {11, 16}}},
        {"aaaa", "aa", {{0, 2}, {2, 4}}},
        {"end of\nline", "of line", {{4, 11}}},
        {"two  spaces", "two  spaces", {}},
        {"two spaces", "  two   spaces ", {{0, 10}}},
        {"nothing here", "zebra", {}},
        {"anything", "   ", {}},
        {"中文文本搜索", "文本", {{2, 4}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findTextMatches(c.text, c.query), c.expected)
            << c.text.toStdString() << " / " << c.query.toStdString();
}

namespace {

class PdfTextSearcherTest : public testing::Test {
protected:
    void SetUp() override {
        QList<pdf_fixture::Page> pages;
        for (int i = 1; i <= 6; ++i)
            pages.append(pdf_fixture::textPage({QString("Page %1").arg(i)}));
        // Gives "needle" match indices 0 and 1 on page 2 and index 2 on page 5. "Page" stays on
        // all six pages, which the debounce test counts on.
        pages[1] = pdf_fixture::textPage({"Page 2", "the Needle here", "and needle again"});
        pages[4] = pdf_fixture::textPage({"Page 5", "a NEEDLE"});
        doc = PdfDocument::open(pdf_fixture::write(dir.filePath("s.pdf"), pages));
    }

    // Call this after startSearch() and before the event loop runs. The spy is attached here, so
    // it relies on finished coming from the event loop even at a debounce of 0; a signal sent
    // earlier would be missed and the wait would time out.
    static bool waitFinished(PdfTextSearcher& searcher) {
        QSignalSpy finished(&searcher, &PdfTextSearcher::finished);
        return finished.wait(10000);
    }

    // Declared before doc so that it is destroyed after it: the fixture drops its document before
    // the directory is removed.
    QTemporaryDir dir;
    std::shared_ptr<PdfDocument> doc;
};

} // namespace

TEST_F(PdfTextSearcherTest, ScansPagesInOrderAndReportsEachPage) {
    PdfTextSearcher searcher(doc);
    searcher.setDebounceInterval(0);
    QSignalSpy pages(&searcher, &PdfTextSearcher::pageSearched);
    QSignalSpy current(&searcher, &PdfTextSearcher::currentMatchChanged);
    searcher.startSearch("needle");
    // The search counts as running as soon as it is asked for, before the event loop has let it
    // read a page.
    EXPECT_TRUE(searcher.isRunning());
    ASSERT_TRUE(waitFinished(searcher));
    EXPECT_FALSE(searcher.isRunning());
    EXPECT_EQ(searcher.searchedPageCount(), 6);
    EXPECT_EQ(searcher.totalPageCount(), 6);
    ASSERT_EQ(pages.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pages[i][0].toInt(), i + 1);
    EXPECT_EQ(pages[1][1].toInt(), 2);

    const QList<PdfTextMatch>& matches = searcher.matches();
    ASSERT_EQ(matches.size(), 3);
    EXPECT_EQ(matches[0].pageNumber, 2);
    // The match text keeps the page's own spelling, not that of the query.
    EXPECT_EQ(matches[0].text, "Needle");
    EXPECT_EQ(matches[1].text, "needle");
    EXPECT_EQ(matches[2].pageNumber, 5);
    EXPECT_EQ(matches[2].text, "NEEDLE");
    EXPECT_EQ(searcher.matchIndicesOnPage(2), (QList<int>{0, 1}));
    EXPECT_EQ(searcher.matchIndicesOnPage(5), (QList<int>{2}));
    EXPECT_TRUE(searcher.matchIndicesOnPage(3).isEmpty());

    // The match ranges index the page text, and the rects are where the characters are.
    const auto text = doc->pageText(2);
    EXPECT_EQ(text->text().mid(matches[0].range.start, 6), "Needle");
    // A match within one line has a single rectangle, equal to the bounds of its range.
    ASSERT_EQ(matches[0].rects.size(), 1);
    EXPECT_EQ(matches[0].rects[0], *text->rangeBounds(matches[0].range));

    // The view is sent to the first match when it is found.
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(current[0][0].toInt(), 0);
    EXPECT_EQ(searcher.currentMatchIndex(), 0);
}

TEST_F(PdfTextSearcherTest, NextAndPreviousStayInsideTheMatches) {
    PdfTextSearcher searcher(doc);
    searcher.setDebounceInterval(0);
    searcher.startSearch("needle");
    ASSERT_TRUE(waitFinished(searcher));
    // With three matches the indices run from 0 to 2, and stepping past either end leaves the
    // current match where it is.
    searcher.goToPreviousMatch();
    EXPECT_EQ(searcher.currentMatchIndex(), 0);
    searcher.goToNextMatch();
    searcher.goToNextMatch();
    EXPECT_EQ(searcher.currentMatchIndex(), 2);
    searcher.goToNextMatch();
    EXPECT_EQ(searcher.currentMatchIndex(), 2);
    searcher.goToMatch(1);
    EXPECT_EQ(searcher.currentMatchIndex(), 1);
    // An index out of range is ignored, not clamped: the current match stays 1 and does not become
    // 2.
    searcher.goToMatch(7);
    EXPECT_EQ(searcher.currentMatchIndex(), 1);
}

TEST_F(PdfTextSearcherTest, TheFirstMatchShownIsTheFirstAtOrAfterTheStartPage) {
    // "needle" is twice on page 2 and once on page 5 of six.
    const struct {
        int fromPage;
        int current; // the first current match
    } cases[] = {
        {1, 0}, {2, 0}, {3, 2}, {5, 2}, {6, 0} /* nothing after: wraps */, {0, 0}, {99, 0},
    };
    // From page 3, the matches on page 2 are listed but passed over, and index 2 on page 5 becomes
    // current. From page 6 no match follows, so the choice falls back to index 0, as it does for 0
    // and 99, which are not pages of the document.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromPage);
        PdfTextSearcher searcher(doc);
        searcher.setDebounceInterval(0);
        QSignalSpy current(&searcher, &PdfTextSearcher::currentMatchChanged);
        searcher.startSearch("needle", c.fromPage);
        ASSERT_TRUE(waitFinished(searcher));
        // One signal in total means that no earlier match is shown for a moment before the right
        // one.
        ASSERT_EQ(current.size(), 1) << "the view moves once, to that match";
        EXPECT_EQ(current[0][0].toInt(), c.current);
        EXPECT_EQ(searcher.currentMatchIndex(), c.current);
        EXPECT_EQ(searcher.matches().size(), 3) << "every match is listed, in page order";
    }
}

TEST_F(PdfTextSearcherTest, DebounceRunsOnlyTheLastTextAndRepeatsDoNothing) {
    PdfTextSearcher searcher(doc);
    searcher.setDebounceInterval(50);
    QSignalSpy finished(&searcher, &PdfTextSearcher::finished);
    searcher.startSearch("nee");
    searcher.startSearch("page");
    // Neither search has begun yet. The number goes up when a search really starts, so the 1 below
    // shows that "nee" was dropped.
    EXPECT_EQ(searcher.searchNumber(), 0);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(searcher.searchNumber(), 1);
    EXPECT_EQ(searcher.searchText(), "page");
    EXPECT_EQ(searcher.matches().size(), 6);

    searcher.startSearch("page");
    EXPECT_FALSE(searcher.isRunning());
    // Waits four times the debounce interval, long enough for a repeated search to have started if
    // one were pending.
    EXPECT_FALSE(finished.wait(200));
    EXPECT_EQ(searcher.searchNumber(), 1);
}

TEST_F(PdfTextSearcherTest, ANewSearchStartsFromEmpty) {
    PdfTextSearcher searcher(doc);
    searcher.setDebounceInterval(0);
    searcher.startSearch("needle");
    ASSERT_TRUE(waitFinished(searcher));
    const int before = searcher.searchNumber();
    searcher.startSearch("page 5");
    ASSERT_TRUE(waitFinished(searcher));
    // The single match below also shows that the three from "needle" were replaced, not added to.
    EXPECT_EQ(searcher.searchNumber(), before + 1);
    ASSERT_EQ(searcher.matches().size(), 1);
    EXPECT_EQ(searcher.matches()[0].pageNumber, 5);

    searcher.startSearch("");
    // Empty text clears the list at once, without a turn of the event loop, and -1 stands for no
    // current match.
    EXPECT_TRUE(searcher.matches().isEmpty());
    EXPECT_EQ(searcher.currentMatchIndex(), -1);
}

TEST(PdfTextSearcherCorpusTest, RestartingAndStoppingALongSearchIsSafe) {
    const QString path = test_paths::corpus("real/cnbook.pdf");
    if (!QFile::exists(path))
        GTEST_SKIP() << "corpus not found";
    const auto doc = PdfDocument::open(path);
    PdfTextSearcher searcher(doc);
    searcher.setDebounceInterval(0);
    QSignalSpy pages(&searcher, &PdfTextSearcher::pageSearched);
    searcher.startSearch("the");
    // Lets the first search get under way, so that the next startSearch() replaces one in
    // progress. The result is not checked.
    pages.wait(5000);
    searcher.startSearch("中文");
    QSignalSpy finished(&searcher, &PdfTextSearcher::finished);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(searcher.searchedPageCount(), doc->pageCount());
    EXPECT_FALSE(searcher.matches().isEmpty());
    // A match left over from the search for "the" would show up here with the wrong text.
    for (const PdfTextMatch& m : searcher.matches())
        EXPECT_EQ(m.text, "中文");

    searcher.startSearch("TeX");
    pages.wait(5000);
    searcher.stop();
    // Checked with no wait between: stop() must have ended the search by the time it returns.
    EXPECT_FALSE(searcher.isRunning());
}
