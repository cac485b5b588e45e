#include "ui/viewer/vm/page_render_planner.h"

#include "pdf/pdf_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 30;
const QSizeF kPage(612, 792);
constexpr double kGap = 10;
const QRectF kView(0, 0, 800, 1000);

struct Asked {
    int page;
    PdfRenderPriority priority;
    QRect tile = {}; // null: the whole page
    friend bool operator==(const Asked&, const Asked&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Asked& a) {
        out << "page " << a.page
            << (a.priority == PdfRenderPriority::visible ? " visible" : " ahead");
        if (!a.tile.isNull())
            out << " tile " << a.tile.x() << "," << a.tile.y() << " " << a.tile.width() << "x"
                << a.tile.height();
        return out;
    }
};

constexpr auto visible = PdfRenderPriority::visible;
constexpr auto ahead = PdfRenderPriority::prefetch;

// Where the view stands: the page at its top edge (plus `offset` pixels), and the page a move
// under way ends at, if any.
struct Step {
    double zoom = 1.0;
    int top = 1;
    std::optional<int> landing = std::nullopt;
    double offset = 0;
    double dpr = 1.0;
};

// The pages one below the other, `kGap` apart, as the view lays them out at `step`'s zoom.
PageRenderPlanner::Frame frameAt(const Step& step, int readAhead) {
    const double pitch = kPage.height() * step.zoom + kGap;
    const double top = (step.top - 1) * pitch + step.offset;
    PageRenderPlanner::Frame frame;
    frame.zoom = step.zoom;
    frame.devicePixelRatio = step.dpr;
    frame.readAhead = readAhead;
    frame.pageRect = [=](int page) {
        return QRectF(QPointF(0, (page - 1) * pitch - top), kPage * step.zoom);
    };
    auto pagesIn = [&](const QRectF& area) {
        QList<int> pages;
        for (int page = 1; page <= kPages; ++page)
            if (frame.pageRect(page).intersects(area))
                pages << page;
        return pages;
    };
    frame.view = kView;
    frame.visible = pagesIn(kView);
    frame.landing = step.landing ? kView.translated(0, (*step.landing - 1) * pitch - top) : kView;
    frame.destination = pagesIn(frame.landing);
    return frame;
}

QRect tile(int x, int y) {
    return QRect(x, y, 1024, 1024);
}

} // namespace

// Each case plans its steps one after the other on a fresh render service of a 30-page document,
// then checks what the last step asked for, in order, and which results arrive once all is done:
// a request cancelled on the way never answers.
TEST(PageRenderPlannerTest, AsksForWhatIsSeenFirstAndCancelsWhatIsNoLongerSeen) {
    struct Case {
        const char* name;
        QList<Step> steps;
        int readAhead = 0;
        QList<int> cached = {}; // whole pages in the cache before, at the first step's zoom
        QList<int> failed = {}; // pages whose rendering failed before
        QList<Asked> asked = {};
        QList<int> answered = {}; // the pages of the results that arrive, one entry per result
        bool waiting = true;      // a page in view still waits after the last step
    };
    const Case cases[] = {
        {"a jump asks for the destination, then the pages in view, then the pages around it",
         {{.landing = 20}},
         2,
         {},
         {},
         {{20, visible},
          {21, visible},
          {1, visible},
          {2, visible},
          {22, ahead},
          {19, ahead},
          {23, ahead},
          {18, ahead},
          {30, ahead}},
         {1, 2, 18, 19, 20, 21, 22, 23, 30}},
        {"a page too big to render whole is asked for only in the tiles in view, never ahead",
         {{.zoom = 2.5, .offset = 250, .dpr = 2.0}},
         2,
         {},
         {},
         {{1, visible, tile(0, 0)},
          {1, visible, tile(1024, 0)},
          {1, visible, tile(0, 1024)},
          {1, visible, tile(1024, 1024)},
          {1, visible, tile(0, 2048)},
          {1, visible, tile(1024, 2048)}},
         {1, 1, 1, 1, 1, 1}},
        {"pages that left the view are cancelled",
         {{.top = 1}, {.top = 20}},
         1,
         {},
         {},
         {{20, visible}, {21, visible}, {22, ahead}, {19, ahead}},
         {1, 19, 20, 21, 22, 30}},
        {"a page asked for ahead and now in view is asked for again at the front",
         {{.top = 1}, {.top = 2}},
         1,
         {},
         {},
         {{3, visible}, {4, ahead}},
         {1, 2, 3, 4, 30}},
        {"a new zoom cancels everything asked for at the old one",
         {{.zoom = 1.0}, {.zoom = 1.5}},
         0,
         {},
         {},
         {{1, visible}},
         {1}},
        {"a page in the cache is not asked for",
         {{}},
         1,
         {2},
         {},
         {{1, visible}, {3, ahead}, {30, ahead}},
         {1, 3, 30}},
        {"with the pages in view all cached nothing in view waits",
         {{}},
         1,
         {1, 2},
         {},
         {{3, ahead}, {30, ahead}},
         {3, 30},
         false},
        {"a page that failed is not asked for again",
         {{}},
         1,
         {},
         {1},
         {{2, visible}, {3, ahead}, {30, ahead}},
         {2, 3, 30}},
    };

    QTemporaryDir dir;
    QList<pdf_fixture::Page> pages;
    for (int i = 1; i <= kPages; ++i)
        pages << pdf_fixture::textPage({QStringLiteral("Page %1").arg(i)});
    const auto document = PdfDocument::open(pdf_fixture::write(dir.filePath("p.pdf"), pages));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfRenderService service(document);
        PageRenderPlanner planner(7);
        planner.setService(&service);
        for (int page : c.cached)
            service.request(planner.requestFor(page, QRect(), c.steps.first().zoom, 1.0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.pendingCount() == 0; }, 10000));
        for (int page : c.failed) {
            PdfRenderResult failure;
            failure.request = planner.requestFor(page, QRect(), c.steps.first().zoom, 1.0);
            failure.error = QStringLiteral("damaged");
            planner.rendered(failure);
        }
        QList<Asked> asked;
        QObject::connect(&service, &PdfRenderService::queued,
                         [&](quint64, const PdfRenderRequest& r) {
                             asked.append({r.pageNumber, r.priority, r.tile});
                             EXPECT_EQ(r.tag, 7u);
                         });
        QList<int> answered;
        QObject::connect(&service, &PdfRenderService::rendered, [&](const PdfRenderResult& r) {
            planner.rendered(r);
            answered << r.request.pageNumber;
            EXPECT_EQ(r.request.scale, c.steps.last().zoom);
            EXPECT_FALSE(r.image.isNull());
        });

        bool waiting = false;
        for (const Step& step : c.steps) {
            asked.clear();
            waiting = planner.plan(frameAt(step, c.readAhead));
        }
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(waiting, c.waiting);
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.pendingCount() == 0; }, 20000));
        std::sort(answered.begin(), answered.end());
        EXPECT_EQ(answered, c.answered);
        EXPECT_EQ(planner.failedPages(), QSet<int>(c.failed.begin(), c.failed.end()));
    }
}

// The cache keeps for the view what it can need soon, whatever room the budget leaves: each case
// plans its steps on a fresh service, each step's images all in before the next, and then lists
// the whole pages the cache holds as "page@zoom".
TEST(PageRenderPlannerTest, TheCacheKeepsWhatTheViewCanNeedSoon) {
    struct Case {
        const char* name;
        QList<Step> steps;
        int readAhead = 0;
        double budgetPages = 0; // the page-cache setting, in pages at zoom 1; 0: the default
        std::vector<std::string> held = {};
        bool waiting = true; // a page in view waits for its image after the last plan
    };
    const Case cases[] = {
        {"pages far from the view go once it moved on",
         {{.top = 1}, {.top = 20}},
         1,
         0,
         {"1@1", "19@1", "20@1", "21@1", "22@1", "30@1"}},
        {"a jump back within the read-ahead finds its pages there",
         {{.top = 10}, {.top = 12}, {.top = 10}},
         2,
         0,
         {"1@1", "8@1", "9@1", "10@1", "11@1", "12@1", "13@1", "30@1"},
         false},
        {"the old zoom's bitmaps go once the new zoom's are in",
         {{.zoom = 1.0}, {.zoom = 1.5}},
         1,
         0,
         {"1@1.5", "2@1.5", "30@1.5"}},
        {"the page-cache setting caps what is held and the pages in view stay",
         {{.top = 5}},
         3,
         2.5,
         {"5@1", "6@1"}},
    };

    QTemporaryDir dir;
    QList<pdf_fixture::Page> pages;
    for (int i = 1; i <= kPages; ++i)
        pages << pdf_fixture::textPage({QStringLiteral("Page %1").arg(i)});
    const auto document = PdfDocument::open(pdf_fixture::write(dir.filePath("p.pdf"), pages));
    const qint64 pageBytes = qint64(kPage.width()) * qint64(kPage.height()) * 4;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfRenderService::Options options;
        if (c.budgetPages > 0)
            options.cacheBytes = qint64(pageBytes * c.budgetPages);
        PdfRenderService service(document, options);
        PageRenderPlanner planner(7);
        planner.setService(&service);
        QObject::connect(&service, &PdfRenderService::rendered,
                         [&](const PdfRenderResult& r) { planner.rendered(r); });
        bool waiting = false;
        for (const Step& step : c.steps) {
            const PageRenderPlanner::Frame frame = frameAt(step, c.readAhead);
            waiting = planner.plan(frame);
            // Until its image at this zoom is in, a page in view shows the one it had.
            if (step.zoom != c.steps.first().zoom) {
                for (int page : frame.visible)
                    EXPECT_FALSE(service.bestCachedImage(page).isNull()) << "page " << page;
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return service.pendingCount() == 0; }, 20000));
        }
        EXPECT_EQ(waiting, c.waiting);
        std::vector<std::string> held;
        for (int page = 1; page <= kPages; ++page)
            for (double zoom : {1.0, 1.5}) {
                if (!service.cachedImage(planner.requestFor(page, QRect(), zoom, 1.0)).isNull())
                    held.push_back(QStringLiteral("%1@%2").arg(page).arg(zoom).toStdString());
            }
        EXPECT_EQ(held, c.held);
        EXPECT_LE(service.cacheBytes(), service.cacheBudgetBytes());
    }
}
