#include "pdf/pdf_fixture.h"
#include "support/test_paths.h"

#include "pdf/pdf_render_service.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

PdfRenderRequest req(int page, double scale, double dpr = 1.0, QRect tile = {},
                     PdfRenderPriority priority = PdfRenderPriority::visible, quint64 tag = 0) {
    PdfRenderRequest r;
    r.pageNumber = page;
    r.scale = scale;
    r.devicePixelRatio = dpr;
    r.tile = tile;
    r.priority = priority;
    r.tag = tag;
    return r;
}

QList<PdfRenderResult> results(const QSignalSpy& spy) {
    QList<PdfRenderResult> out;
    for (const QList<QVariant>& args : spy)
        out.append(args[0].value<PdfRenderResult>());
    return out;
}

class PdfRenderServiceTest : public testing::Test {
protected:
    void SetUp() override {
        QList<pdf_fixture::Page> pages;
        for (int i = 1; i <= 6; ++i)
            pages.append(pdf_fixture::textPage({QString("Page %1").arg(i), "some more text"}));
        doc = PdfDocument::open(pdf_fixture::write(dir.filePath("r.pdf"), pages));
    }

    // Waits until `count` results arrived (or a few seconds passed).
    static bool waitFor(QSignalSpy& spy, int count) {
        for (int i = 0; i < 100 && spy.size() < count; ++i)
            spy.wait(50);
        return spy.size() >= count;
    }

    QTemporaryDir dir;
    std::shared_ptr<PdfDocument> doc;
};

} // namespace

class PdfRenderStrategyTest : public PdfRenderServiceTest,
                              public testing::WithParamInterface<PdfRenderStrategy> {};

TEST_P(PdfRenderStrategyTest, ImagesMatchTheSynchronousRenderer) {
    PdfRenderService service(doc, {2, 64 << 20, GetParam()});
    QSignalSpy spy(&service, &PdfRenderService::rendered);
    const quint64 whole = service.request(req(2, 1.5, 2.0));
    const quint64 tile = service.request(req(2, 1.5, 2.0, QRect(100, 200, 256, 256)));
    ASSERT_TRUE(waitFor(spy, 2));
    for (const PdfRenderResult& r : results(spy)) {
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(r.image.devicePixelRatio(), 2.0);
        ASSERT_TRUE(r.id == whole || r.id == tile);
        EXPECT_EQ(r.image, r.id == whole ? doc->renderPage(2, 1.5, 2.0)
                                         : doc->renderPage(2, 1.5, 2.0, QRect(100, 200, 256, 256)));
    }
}

INSTANTIATE_TEST_SUITE_P(PdfStrategies, PdfRenderStrategyTest,
                         testing::Values(PdfRenderStrategy::sharedDocument,
                                         PdfRenderStrategy::direct),
                         [](const auto& test) {
                             switch (test.param) {
                             case PdfRenderStrategy::sharedDocument:
                                 return "sharedDocument";
                             case PdfRenderStrategy::direct:
                                 return "direct";
                             }
                             return "unknown";
                         });

TEST_F(PdfRenderServiceTest, HigherPriorityRequestsAreTakenFirst) {
    PdfRenderService service(doc, {1, 64 << 20, PdfRenderStrategy::sharedDocument});
    QSignalSpy spy(&service, &PdfRenderService::rendered);
    // The one worker is busy with a big page while the others queue up.
    service.request(req(1, 4.0, 2.0));
    const quint64 prefetch = service.request(req(2, 1.0, 1.0, {}, PdfRenderPriority::prefetch));
    const quint64 thumb = service.request(req(3, 0.2, 1.0, {}, PdfRenderPriority::thumbnail));
    const quint64 visibleA = service.request(req(4, 1.0, 1.0, {}, PdfRenderPriority::visible));
    const quint64 visibleB = service.request(req(5, 1.0, 1.0, {}, PdfRenderPriority::visible));
    ASSERT_TRUE(waitFor(spy, 5));
    QList<quint64> order;
    for (const PdfRenderResult& r : results(spy))
        order.append(r.id);
    EXPECT_EQ(order.mid(1), (QList<quint64>{visibleA, visibleB, thumb, prefetch}));
    EXPECT_EQ(service.pendingCount(), 0);
}

// With a worker free, work ahead still waits for the page in view, which gets the machine to
// itself; pages in view share the workers. Once the page in view is done, the two pieces of work
// ahead start together on the two workers and may end in either order (which starts first is
// what HigherPriorityRequestsAreTakenFirst checks, with one worker).
TEST_F(PdfRenderServiceTest, WorkAheadWaitsWhileAPageInViewIsDrawn) {
    PdfRenderService service(doc, {2, 256 << 20, PdfRenderStrategy::sharedDocument});
    QSignalSpy spy(&service, &PdfRenderService::rendered);
    const quint64 big = service.request(req(1, 4.0, 2.0));
    const quint64 prefetch = service.request(req(2, 0.2, 1.0, {}, PdfRenderPriority::prefetch));
    const quint64 thumb = service.request(req(3, 0.2, 1.0, {}, PdfRenderPriority::thumbnail));
    ASSERT_TRUE(waitFor(spy, 3));
    QList<quint64> order;
    for (const PdfRenderResult& r : results(spy))
        order.append(r.id);
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(order[0], big);
    QList<quint64> ahead = order.mid(1);
    std::sort(ahead.begin(), ahead.end());
    EXPECT_EQ(ahead, (QList<quint64>{prefetch, thumb}));

    spy.clear();
    const quint64 bigAgain = service.request(req(4, 4.0, 2.0));
    const quint64 small = service.request(req(5, 0.2));
    ASSERT_TRUE(waitFor(spy, 2));
    EXPECT_EQ(results(spy)[0].id, small);
    EXPECT_EQ(results(spy)[1].id, bigAgain);
}

TEST_F(PdfRenderServiceTest, CancelledRequestsNeverAnswer) {
    PdfRenderService service(doc, {1, 64 << 20, PdfRenderStrategy::sharedDocument});
    QSignalSpy spy(&service, &PdfRenderService::rendered);
    const quint64 running = service.request(req(1, 4.0, 2.0));
    const quint64 byId = service.request(req(2, 1.0));
    service.request(req(3, 1.0, 1.0, {}, PdfRenderPriority::visible, 7));
    service.request(req(4, 1.0, 1.0, {}, PdfRenderPriority::visible, 7));
    service.request(req(5, 1.0));
    service.request(req(5, 0.5));
    const quint64 kept = service.request(req(6, 1.0));
    service.cancel(running);
    service.cancel(byId);
    service.cancelTag(7);
    service.cancelPage(5);
    EXPECT_EQ(service.pendingCount(), 1);
    ASSERT_TRUE(waitFor(spy, 1));
    spy.wait(300); // anything cancelled that would still arrive, arrives now
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(results(spy)[0].id, kept);

    service.request(req(1, 1.0));
    service.request(req(2, 1.0));
    service.cancelAll();
    spy.wait(300);
    EXPECT_EQ(spy.size(), 1);
    EXPECT_EQ(service.pendingCount(), 0);
}

TEST_F(PdfRenderServiceTest, CacheAnswersRepeatsAndKeepsItsBudget) {
    const QImage page = doc->renderPage(1, 1.0);
    // Room for two such pages, not three.
    PdfRenderService service(doc, {1, page.sizeInBytes() * 5 / 2, PdfRenderStrategy::direct});
    QSignalSpy spy(&service, &PdfRenderService::rendered);
    service.request(req(1, 1.0));
    ASSERT_TRUE(waitFor(spy, 1));
    EXPECT_FALSE(results(spy)[0].fromCache);
    EXPECT_EQ(service.cachedImage(req(1, 1.0)), page);
    EXPECT_TRUE(service.cachedImage(req(1, 1.01)).isNull());

    service.request(req(1, 1.0));
    ASSERT_TRUE(waitFor(spy, 2));
    EXPECT_TRUE(results(spy)[1].fromCache);
    EXPECT_EQ(results(spy)[1].image, page);

    service.request(req(1, 0.5));
    service.request(req(2, 1.0));
    service.request(req(3, 1.0));
    ASSERT_TRUE(waitFor(spy, 5));
    EXPECT_LE(service.cacheBytes(), page.sizeInBytes() * 5 / 2);
    EXPECT_FALSE(service.cachedImage(req(2, 1.0)).isNull());
    // The page-1 image at zoom 1 was the least recently used: gone; the half-size one is left
    // as the best picture of page 1.
    EXPECT_TRUE(service.cachedImage(req(1, 1.0)).isNull());
    EXPECT_EQ(service.bestCachedImage(1).width(), page.width() / 2);
    service.clearCache();
    EXPECT_EQ(service.cacheBytes(), 0);
}

TEST_F(PdfRenderServiceTest, RejectsPagesOutsideTheDocument) {
    PdfRenderService service(doc);
    EXPECT_THROW(service.request(req(0, 1.0)), PdfError);
    EXPECT_THROW(service.request(req(7, 1.0)), PdfError);
    EXPECT_GE(service.workerCount(), 1);
}

TEST_F(PdfRenderServiceTest, DestroyingWithWorkQueuedStopsPromptly) {
    const QString path = test_paths::corpus("real/pgfmanual.pdf");
    if (!QFile::exists(path))
        GTEST_SKIP() << "corpus not found";
    const auto manual = PdfDocument::open(path);
    {
        PdfRenderService service(manual, {2, 64 << 20, PdfRenderStrategy::sharedDocument});
        for (int page = 1; page <= 200; ++page)
            service.request(req(page, 3.0));
        QSignalSpy spy(&service, &PdfRenderService::rendered);
        spy.wait(100);
        // 200 pages at three times their size cannot all be drawn by now: the service goes with
        // work still queued, which its destructor must drop rather than finish.
        ASSERT_GT(service.pendingCount(), 0);
    }
    // The workers are gone and have let go of the document: a new service draws at once.
    PdfRenderService again(manual, {1, 64 << 20, PdfRenderStrategy::sharedDocument});
    QSignalSpy spy(&again, &PdfRenderService::rendered);
    again.request(req(1, 1.0));
    ASSERT_TRUE(spy.wait(30000));
    EXPECT_FALSE(spy.first().first().value<PdfRenderResult>().image.isNull());
}

TEST_F(PdfRenderServiceTest, ResultsOfABrokenPageCarryAnError) {
    const QString path = test_paths::corpus("broken/PDFBOX-3148-2-fuzzed.pdf");
    if (!QFile::exists(path))
        GTEST_SKIP() << "corpus not found";
    const auto broken = PdfDocument::open(path);
    PdfRenderService service(broken);
    QSignalSpy spy(&service, &PdfRenderService::rendered);
    service.request(req(1, 1.0));
    ASSERT_TRUE(waitFor(spy, 1));
    const PdfRenderResult r = results(spy)[0];
    // Either MuPDF draws what it can or it says why not; never both nothing and no reason.
    EXPECT_TRUE(!r.image.isNull() || !r.error.isEmpty());
}

// A reader paging through a long manual: the images held never exceed the budget, also when the
// budget is lowered half-way, which drops the oldest images at once.
TEST_F(PdfRenderServiceTest, BytesHeldStayWithinTheBudgetUnderAPageSweep) {
    const QString path = test_paths::corpus("real/pgfmanual.pdf");
    if (!QFile::exists(path))
        GTEST_SKIP() << "corpus not found";
    const auto manual = PdfDocument::open(path);
    const qint64 page = qint64(std::ceil(manual->pageSize(1).width())) *
                        qint64(std::ceil(manual->pageSize(1).height())) * 4;
    qint64 budget = page * 5 / 2;
    PdfRenderService service(manual, {2, budget, PdfRenderStrategy::sharedDocument});
    EXPECT_EQ(service.cacheBudgetBytes(), budget);
    qint64 mostHeld = 0;
    int delivered = 0;
    QObject::connect(&service, &PdfRenderService::rendered, [&](const PdfRenderResult& r) {
        ++delivered;
        EXPECT_FALSE(r.image.isNull()) << r.request.pageNumber;
        mostHeld = std::max(mostHeld, service.cacheBytes());
        EXPECT_LE(service.cacheBytes(), service.cacheBudgetBytes()) << r.request.pageNumber;
    });
    for (int first = 1; first <= 40; first += 2) {
        if (first == 21) {
            budget = page * 3 / 2;
            service.setCacheBudgetBytes(budget);
            EXPECT_LE(service.cacheBytes(), budget);
            EXPECT_EQ(service.cacheBudgetBytes(), budget);
        }
        // Two pages in view and one ahead, as a view asks.
        service.request(req(first, 1.0));
        service.request(req(first + 1, 1.0));
        service.request(req(first + 2, 1.0, 1.0, {}, PdfRenderPriority::prefetch));
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.pendingCount() == 0; }, 20000));
    }
    EXPECT_EQ(delivered, 60);
    EXPECT_GT(mostHeld, page) << "the cache was used at all";
    EXPECT_LE(service.cacheBytes(), budget);
}

TEST_F(PdfRenderServiceTest, PrefetchCountIsStoredAndAnnouncedOnlyWhenItChanges) {
    PdfRenderService service(doc);
    EXPECT_EQ(service.prefetchPages(), 3);
    QSignalSpy spy(&service, &PdfRenderService::prefetchPagesChanged);
    service.setPrefetchPages(5);
    service.setPrefetchPages(5);
    service.setPrefetchPages(-2);
    EXPECT_EQ(service.prefetchPages(), 0);
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[0][0].toInt(), 5);
}
