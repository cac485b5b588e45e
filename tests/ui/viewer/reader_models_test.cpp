/*
 * Checks the view models and pure helpers behind the reader without creating a widget. The layout
 * tests feed sizes and fit scales to layoutPages(), zoomStops() and singlePageScrollRange() and
 * compare exact geometry, so a changed margin or gap shows up as a changed number. The paging,
 * side panel and outline tests drive one object through a sequence of calls whose earlier steps
 * matter to the later ones. The reader tests share a Book with a ReaderViewModel and look at both
 * the signals and what was written into the book.
 */
#include "ui/viewer/vm/file_link.h"
#include "ui/viewer/vm/outline_view_model.h"
#include "ui/viewer/vm/page_flipper.h"
#include "ui/viewer/vm/page_layout.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <optional>

namespace {

// The numbers follow from an 8 point margin round the pages, 8 points between rows and 4 points
// between the two pages of a row.
TEST(PageLayoutTest, PlacesPagesInSingleAndDoublePageMode) {
    struct Case {
        const char* name;
        QList<QSizeF> sizes;
        bool doublePage;
        QList<QRectF> rects;
        QSizeF document;
    };
    // Single mode with these sizes: the second page starts at 8 + 842 + 8 = 858 and the third at
    // 858 + 595 + 8 = 1461. The document is the widest page plus both margins, 842 + 16 = 858, by
    // 1461 + 842 + 8 = 2311.
    const QSizeF a4(595, 842), wide(842, 595);
    // In double mode both columns are as wide as the widest page, and the document is twice that
    // plus 24: 2 * 595 + 24 = 1214. A left page is pushed against the spine, so a 300 point page
    // in a 500 point column starts at 8 + 500 - 300 = 208. The shorter page of a row is centred: 8
    // + (800 - 600) / 2 = 108. An empty list still yields the bare margins.
    const Case cases[] = {
        {"single, narrower pages stay left",
         {a4, wide, a4},
         false,
         {{8, 8, 595, 842}, {8, 858, 842, 595}, {8, 1461, 595, 842}},
         {858, 2311}},
        {"double, five pages: three rows, the last alone on the left",
         {a4, a4, a4, a4, a4},
         true,
         {{8, 8, 595, 842},
          {607, 8, 595, 842},
          {8, 858, 595, 842},
          {607, 858, 595, 842},
          {8, 1708, 595, 842}},
         {1214, 2558}},
        {"double, pages of 600 and 800 are centred in their row",
         {QSizeF(400, 600), QSizeF(400, 800)},
         true,
         {{8, 108, 400, 600}, {412, 8, 400, 800}},
         {824, 816}},
        {"double, a narrow left page keeps its right edge at the spine",
         {QSizeF(300, 500), QSizeF(500, 500)},
         true,
         {{208, 8, 300, 500}, {512, 8, 500, 500}},
         {1024, 516}},
        {"no pages", {}, false, {}, {16, 8}},
    };
    for (const Case& c : cases) {
        const PageLayout layout = layoutPages(c.sizes, c.doublePage);
        EXPECT_EQ(layout.pageRects, c.rects) << c.name;
        EXPECT_EQ(layout.documentSize, c.document) << c.name;
    }
}

TEST(PageLayoutTest, ZoomLadderHasTheUsualStepsBetweenTheFitsAndDoublings) {
    // With fits 0.995 and 1.3 the doublings of 1.3 are 2.6 and 5.2, so 1.25, 2.5 and 5.0 drop out,
    // and 1.0 gives way to 0.995. The top stop 8.0 stays even when a doubling such as 7.6 lies
    // close to it. Fit scales above 8.0 are held to it, and either fit may be the smaller one.
    const struct {
        double fitPage, fitWidth;
        QList<double> stops;
    } cases[] = {
        {0.6, 1.5, {0.6, 0.67, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0}},
        {2.0, 0.5, {0.5, 0.67, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0}},
        // A usual step within a tenth of a fit stop or its doubling gives way to it: the press
        // between them would hardly change the page.
        {0.995, 1.3, {0.995, 1.3, 1.5, 2.0, 2.6, 3.0, 4.0, 5.2, 6.0, 8.0}},
        {0.72, 1.9, {0.72, 1.0, 1.25, 1.5, 1.9, 2.5, 3.0, 3.8, 5.0, 6.0, 7.6, 8.0}},
        // A tiny page in a big view has fit scales above the top of the ladder.
        {10.0, 12.0, {8.0}},
        {3.0, 12.0, {3.0, 4.0, 5.0, 6.0, 8.0}},
        {12.0, 3.0, {3.0, 4.0, 5.0, 6.0, 8.0}},
        {8.0, 8.0, {8.0}},
    };
    for (const auto& c : cases) {
        const QList<double> stops = zoomStops(c.fitPage, c.fitWidth);
        // Stops the test on a length mismatch, because the loop below indexes both lists together.
        ASSERT_EQ(stops.size(), c.stops.size()) << c.fitPage << " " << c.fitWidth;
        for (int i = 0; i < stops.size(); ++i)
            EXPECT_NEAR(stops[i], c.stops[i], 1e-12) << c.fitPage << " " << c.fitWidth << " #" << i;
    }
}

// Whatever the fit scales, one press moves to the neighbouring stop and never enlarges by more
// than 1.4, and doubling the page takes at most four presses from where a reader starts (a fit
// stop or 100 %; a tenth's steps took six); the fit stops are always on the ladder.
TEST(PageLayoutTest, ZoomStepsAreCoarseEnoughToDoubleInAFewPresses) {
    // The pairs cover equal fits, nearly equal fits, very small ones and one that ends exactly at
    // the top of the ladder. None exceeds 8.0, which the exact checks on contained, first and last
    // stops depend on.
    const std::pair<double, double> fits[] = {{0.6, 1.5},  {0.3, 0.31},   {0.05, 0.07},
                                              {1.0, 1.0},  {0.995, 1.37}, {4.0, 8.0},
                                              {0.12, 2.2}, {0.72, 1.9}};
    for (const auto& [fitPage, fitWidth] : fits) {
        const QList<double> stops = zoomStops(fitPage, fitWidth);
        EXPECT_TRUE(stops.contains(fitPage) && stops.contains(fitWidth)) << fitPage;
        EXPECT_EQ(stops.first(), std::min(fitPage, fitWidth));
        EXPECT_EQ(stops.last(), 8.0);
        // Strictly rising stops also rule out duplicates, for instance when both fits are 1.0. The
        // 1e-9 absorbs rounding in the division.
        for (int i = 1; i < stops.size(); ++i) {
            EXPECT_GT(stops[i], stops[i - 1]) << fitPage << " " << fitWidth;
            EXPECT_LE(stops[i] / stops[i - 1], 1.4 + 1e-9) << fitPage << " " << stops[i];
        }
        for (double from : {fitPage, fitWidth, 1.0}) {
            // Starting points whose double lies above the ladder are left out. This also
            // guarantees that the loop below ends, since its target is then at most 7.84 and the
            // ladder reaches 8.0. For the pair 4.0 and 8.0, starting at 1.0 would lie below the
            // first stop.
            if (from * 2 > 8.0 || from < stops.first())
                continue;
            int presses = 0;
            // The 0.98 lets a stop just short of double count as doubled. With fits 0.6 and 1.5,
            // starting at 0.6 the target is 1.176 and the presses give 0.67, 0.75, 1.0 and 1.25:
            // four, exactly the limit.
            for (double z = from; z < from * 2 * 0.98; z = nextZoomStop(stops, z))
                ++presses;
            EXPECT_LE(presses, 4) << fitPage << " " << fitWidth << " from " << from;
        }
        // Zooming in from each stop reaches the next one, and out the one before.
        for (int i = 0; i + 1 < stops.size(); ++i) {
            if (stops[i + 1] - stops[i] < 0.01)
                continue; // a page far larger than the view: closer than a step's minimum
            EXPECT_DOUBLE_EQ(nextZoomStop(stops, stops[i]), stops[i + 1]) << stops[i];
            EXPECT_DOUBLE_EQ(previousZoomStop(stops, stops[i + 1]), stops[i]) << stops[i + 1];
        }
    }
}

// A zoom within a hair of a stop counts as being on it, so a press does not waste itself on an
// invisible change: 1.495 and 1.505 both go up to 2.0 and down to 1.25, just as 1.5 does. A zoom
// clearly between stops, such as 1.2, goes to its neighbours 1.25 and 1.0. Past the ends the
// result is the end stop, so from 0.1 even zooming out gives 0.6.
TEST(PageLayoutTest, ZoomStepsFromBetweenAndBeyondTheStops) {
    const QList<double> stops = zoomStops(0.6, 1.5);
    const struct {
        double from, up, down;
    } steps[] = {
        {1.0, 1.25, 0.75},  {1.495, 2.0, 1.25}, {1.5, 2.0, 1.25},
        {1.505, 2.0, 1.25}, {1.2, 1.25, 1.0},   {7.995, 8.0, 6.0},
        {8.0, 8.0, 6.0},    {0.1, 0.6, 0.6},    {0.605, 0.67, 0.6},
    };
    for (const auto& s : steps) {
        EXPECT_DOUBLE_EQ(nextZoomStop(stops, s.from), s.up) << s.from;
        EXPECT_DOUBLE_EQ(previousZoomStop(stops, s.from), s.down) << s.from;
    }
}

// The page rectangle is in document points, while the range is in pixels after zooming. The 8
// point margins belong to the page's extent.
TEST(SinglePagePagingTest, TheScrollRangeCoversOnlyTheShownPage) {
    struct Case {
        const char* name;
        QRectF page; // points
        double zoom;
        int viewHeight;
        std::pair<int, int> range;
    };
    // For the centred case 900 - 858 leaves 42 pixels, half of which goes above the page: 858 - 8
    // - 21 = 829, written as 858 - 29. The taller page starts at (858 - 8) * 2 = 1700 and ends at
    // (858 + 842 + 8) * 2 = 3416, from which the view height is taken. Equal ends of a range mean
    // the page cannot scroll.
    const Case cases[] = {
        // 842 + 16 points fit in 900 pixels: the one position that centres the page.
        {"fits, centred", {8, 858, 595, 842}, 1.0, 900, {858 - 29, 858 - 29}},
        {"fits exactly", {8, 8, 595, 842}, 1.0, 858, {0, 0}},
        // Taller than the view: from its top margin to its bottom margin.
        {"taller", {8, 858, 595, 842}, 2.0, 700, {1700, 3416 - 700}},
        {"first page, taller", {8, 8, 595, 842}, 1.5, 600, {0, 1287 - 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(singlePageScrollRange(c.page, c.zoom, c.viewHeight), c.range);
    }
}

TEST(SinglePagePagingTest, StepsPastAnEndTurnThePageKeysAtOnceWheelsAfterANotch) {
    // One flipper serves the whole test, and its wheel state carries over between calls, so the
    // order of the wheel steps below matters. The arguments are the scroll position, the step and
    // the two ends of the range. The result is 0 to scroll, or 1 or -1 to turn forwards or back.
    PageFlipper flipper;
    // Within the page: scroll.
    EXPECT_EQ(flipper.keyStep(500, 100, 0, 1000), 0);
    EXPECT_EQ(flipper.keyStep(500, -100, 0, 1000), 0);
    // At an end, pushing past it turns; pushing back into the page scrolls.
    EXPECT_EQ(flipper.keyStep(1000, 25, 0, 1000), 1);
    EXPECT_EQ(flipper.keyStep(0, -25, 0, 1000), -1);
    EXPECT_EQ(flipper.keyStep(1000, -25, 0, 1000), 0);
    // A page that fits is at both ends at once.
    EXPECT_EQ(flipper.keyStep(300, 1, 300, 300), 1);
    EXPECT_EQ(flipper.keyStep(300, -1, 300, 300), -1);

    // One notch (100 pixels) at the end turns at once; touchpad steps add up to one first.
    EXPECT_EQ(flipper.wheelStep(1000, 100, 0, 1000), 1);
    // Three steps of 40 are needed: 40 and 80 stay below the notch of 100, and 120 passes it.
    EXPECT_EQ(flipper.wheelStep(1000, 40, 0, 1000), 0);
    EXPECT_EQ(flipper.wheelStep(1000, 40, 0, 1000), 0);
    EXPECT_EQ(flipper.wheelStep(1000, 40, 0, 1000), 1);
    // What was pushed is forgotten after a turn, a step the other way or a scroll within the
    // page, so a flick that reaches the end does not also turn.
    EXPECT_EQ(flipper.wheelStep(1000, 60, 0, 1000), 0);
    // Pushing back drops the 60 gathered before. If it were kept, the next 60 would make at least
    // 110 and turn the page.
    EXPECT_EQ(flipper.wheelStep(1000, -10, 0, 1000), 0);
    EXPECT_EQ(flipper.wheelStep(1000, 60, 0, 1000), 0);
    // This step moves from 900 to 960 inside the page, so it scrolls and clears the 60 from the
    // line before.
    EXPECT_EQ(flipper.wheelStep(900, 60, 0, 1000), 0);
    EXPECT_EQ(flipper.wheelStep(1000, 60, 0, 1000), 0);
    // At the other end the sum starts afresh at -60 and ignores the 60 pushed at the bottom. The
    // second step reaches -120 and turns back.
    EXPECT_EQ(flipper.wheelStep(0, -60, 0, 1000), 0);
    EXPECT_EQ(flipper.wheelStep(0, -60, 0, 1000), -1);
}

TEST(FileLinkTest, RelativeFileTargetsAreTakenFromTheDocumentsFolder) {
    const QString doc = QStringLiteral("/books/tex/hyperref.pdf");
    // A page of 0 means that the link names no page number, which includes a named destination.
    // The first case has its file name where a URL would carry a host, and it is still read as a
    // relative path. Percent escapes are decoded and ".." is resolved against the document's
    // folder. Other schemes and a bare "file:" give no target.
    const struct {
        QString url;
        std::optional<QString> path;
        int page;
    } cases[] = {
        {"file://hyperref-doc.pdf#page=1", QStringLiteral("/books/tex/hyperref-doc.pdf"), 1},
        {"file:hyperref-doc.pdf#page=12", QStringLiteral("/books/tex/hyperref-doc.pdf"), 12},
        {"file:../other/paper.pdf", QStringLiteral("/books/other/paper.pdf"), 0},
        {"file:///abs/slides.pdf#page=3", QStringLiteral("/abs/slides.pdf"), 3},
        {"file:my%20notes.pdf#nameddest=intro", QStringLiteral("/books/tex/my notes.pdf"), 0},
        {"file:ChangeLog.txt", QStringLiteral("/books/tex/ChangeLog.txt"), 0},
        {"https://example.com/a.pdf", std::nullopt, 0},
        {"mailto:a@b.c", std::nullopt, 0},
        {"file:", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const std::optional<FileLinkTarget> target = resolveFileLink(c.url, doc);
        // Both optionals have to agree before either is read. A rejected link then skips the path
        // and page checks.
        ASSERT_EQ(target.has_value(), c.path.has_value()) << c.url.toStdString();
        if (!target)
            continue;
        EXPECT_EQ(target->path, *c.path) << c.url.toStdString();
        EXPECT_EQ(target->page, c.page) << c.url.toStdString();
    }
    // The suffix decides whether the target is a PDF, whatever its case.
    EXPECT_TRUE(resolveFileLink("file:a.PDF", doc)->isPdf());
    EXPECT_FALSE(resolveFileLink("file:ChangeLog.txt", doc)->isPdf());
}

TEST(SideViewModelTest, TogglesFollowTheChosenPanel) {
    SideViewModel side;
    // Counts over the whole test, so the 7 at the end stands for four left and three right toggles
    // with one signal each. A toggle that signalled twice, or not at all, would break it.
    QSignalSpy changed(&side, &SideViewModel::changed);
    side.toggleOutline(0);
    EXPECT_TRUE(side.leftPanelVisible());
    side.toggleOutline(0);
    EXPECT_FALSE(side.leftPanelVisible());
    side.toggleOutline(0);
    side.toggleOutline(3); // another panel switches without closing
    EXPECT_TRUE(side.leftPanelVisible());
    EXPECT_EQ(side.leftPanelIndex(), 3);

    side.toggleROutline(1);
    EXPECT_TRUE(side.rightPanelVisible());
    EXPECT_EQ(side.rightPanelIndex(), 1);
    side.toggleROutline(0);
    EXPECT_TRUE(side.rightPanelVisible());
    EXPECT_EQ(side.rightPanelIndex(), 0);
    // Toggling the panel that is already shown closes its side, whereas the call before, with
    // another index, only switched.
    side.toggleROutline(0);
    EXPECT_FALSE(side.rightPanelVisible());
    EXPECT_EQ(side.leftPanelIndex(), 3) << "the two sides are independent";
    EXPECT_EQ(changed.count(), 7);
}

TEST(OutlineViewModelTest, EntriesWithTheSameTitleAndDepthShareTheirState) {
    // The same node is a child of both chapters. Its key is title, underscore and depth, so
    // "Summary_1" stands for both places, while the top-level one is "Summary_0".
    PdfOutlineNode summaryA{QStringLiteral("Summary"), {}, {}, {}};
    PdfOutlineNode chapter1{QStringLiteral("Chapter 1"), PdfDestination{1, {}}, {}, {summaryA}};
    PdfOutlineNode chapter2{QStringLiteral("Chapter 2"), PdfDestination{5, {}}, {}, {summaryA}};
    PdfOutlineNode topSummary{QStringLiteral("Summary"), {}, {}, {}};
    OutlineViewModel outline;
    // Expanded before any outline is set, to show that setOutline() drops state kept from earlier.
    outline.toggleOutlineNode(QStringLiteral("Chapter 1_0"));
    outline.setOutline({chapter1, chapter2, topSummary});
    EXPECT_FALSE(outline.isExpanded(QStringLiteral("Chapter 1_0")))
        << "a new outline starts collapsed";

    outline.toggleOutlineNode(OutlineViewModel::keyOf(summaryA, 1));
    EXPECT_TRUE(outline.isExpanded(QStringLiteral("Summary_1")));
    EXPECT_FALSE(outline.isExpanded(QStringLiteral("Summary_0"))) << "depth is part of the key";
    outline.toggleOutlineNode(QStringLiteral("Summary_1"));
    EXPECT_FALSE(outline.isExpanded(QStringLiteral("Summary_1")));
    // Keys are not checked against the outline, so toggling an unknown one simply records it as
    // expanded.
    outline.toggleOutlineNode(QStringLiteral("never seen_4"));
    EXPECT_TRUE(outline.isExpanded(QStringLiteral("never seen_4")));
}

TEST(ReaderViewModelTest, SecondDocumentNameAndType) {
    ReaderViewModel reader(std::make_shared<Book>());
    EXPECT_EQ(reader.getSecondDocumentType(), SecondDocumentType::none);
    EXPECT_FALSE(reader.getSecondDocumentName());
    // The type comes from the file's suffix without regard to case. A file merely called "pdf" has
    // no suffix and is unsupported.
    const std::pair<const char*, SecondDocumentType> cases[] = {
        {"/tmp/Notes.MD", SecondDocumentType::markdown},
        {"/tmp/a.txt", SecondDocumentType::unsupported},
        {"/tmp/b.Pdf", SecondDocumentType::pdf},
        {"/tmp/pdf", SecondDocumentType::unsupported},
    };
    for (const auto& [path, type] : cases) {
        reader.setSecondDocument(QString::fromUtf8(path));
        EXPECT_EQ(reader.getSecondDocumentType(), type) << path;
    }
    // Relies on the last case of the loop, whose file name is "pdf".
    EXPECT_EQ(reader.getSecondDocumentName(), QStringLiteral("pdf"));
}

TEST(ReaderViewModelTest, FlagsNotifyOnlyOnChangeAndNavigationWaitsForTheDocument) {
    auto book = std::make_shared<Book>();
    book->lastReadPage = 7;
    ReaderViewModel reader(book);
    QSignalSpy changed(&reader, &ReaderViewModel::changed);
    // Double page mode starts off, so setting it to false changes nothing and must not signal.
    reader.setDoublePageMode(false);
    EXPECT_EQ(changed.count(), 0);
    reader.setDoublePageMode(true);
    EXPECT_EQ(changed.count(), 1);
    reader.goToNextPage(); // no document yet: nothing
    EXPECT_EQ(book->lastReadPage, 7);
    EXPECT_EQ(changed.count(), 1);
    // Unlike goToNextPage(), setting the page needs no document: the view reports its page this
    // way and the book takes it directly.
    reader.setCurrentPage(9);
    EXPECT_EQ(book->lastReadPage, 9);
    reader.toggleSearch(QString());
    EXPECT_FALSE(reader.isSearchActive());
    reader.toggleSplitViewMode();
    EXPECT_TRUE(reader.isSplitViewMode());
}

TEST(ReaderViewModelTest, OpeningAndTurningPagesMarkTheBookAsJustRead) {
    auto book = std::make_shared<Book>();
    book->lastReadPage = 4;
    // An old time makes any later update recognisable. Constructing the view model alone must
    // replace it.
    book->lastReadTime = *DateTime::parse(QStringLiteral("2020-01-01T00:00:00"));
    const qint64 before = DateTime::now().microsecondsSinceEpoch();
    ReaderViewModel reader(book);
    EXPECT_GE(book->lastReadTime.microsecondsSinceEpoch(), before) << "opened counts as read";
    QSignalSpy moved(&reader, &ReaderViewModel::readingPositionChanged);
    // The announcements are running totals, because the spy is not cleared between steps. Page 4
    // is where the book already is and the second 5 repeats the first, so neither adds to the
    // count.
    const struct {
        int page;
        int announcements;
    } steps[] = {{4, 0}, {5, 1}, {5, 1}, {1, 2}};
    for (const auto& step : steps) {
        book->lastReadTime = *DateTime::parse(QStringLiteral("2020-01-01T00:00:00"));
        // Has to be worked out before setCurrentPage(), which overwrites lastReadPage.
        const bool turns = step.page != book->lastReadPage;
        reader.setCurrentPage(step.page);
        EXPECT_EQ(book->lastReadPage, step.page);
        EXPECT_EQ(moved.count(), step.announcements) << step.page;
        EXPECT_EQ(book->lastReadTime.microsecondsSinceEpoch() >= before, turns) << step.page;
    }
}

} // namespace
