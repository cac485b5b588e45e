#include "data/app_settings.h"
#include "ui/viewer/vm/pdf_view_controller.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/pdf_view.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "utils/preferences.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace {

struct Asked {
    int page;
    PdfRenderPriority priority;
};

// A view on a 516-page manual that records every request its render service sends to the
// workers.
class PdfViewJumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        _view.resize(1000, 700);
        _view.show();
        _view.openDocument(test_paths::corpus(QStringLiteral("real/hyperref.pdf")), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return _view.renderService() != nullptr; }, 15000));
        QObject::connect(_view.renderService(), &PdfRenderService::queued,
                         [this](quint64, const PdfRenderRequest& r) {
                             _asked.append({r.pageNumber, r.priority});
                         });
        settle();
    }
    void settle() {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !_view.isNavigating() && _view.renderService()->pendingCount() == 0; },
            20000));
    }
    QList<int> visiblePages() const {
        QList<int> pages;
        for (int page = 1; page <= _view.document()->pageCount(); ++page)
            if (_view.pageRectInView(page).intersects(_view.viewport()->rect()))
                pages << page;
        return pages;
    }

    PdfViewController _controller;
    PdfView _view{&_controller};
    QList<Asked> _asked;
};

TEST_F(PdfViewJumpTest, JumpsAskForTheDestinationFirstAndLongOnesLandAtOnce) {
    struct Case {
        const char* name;
        std::function<void(PdfView&)> jump;
        bool lands; // at once, without sliding through the pages between
        int page;
    };
    const Case cases[] = {
        {"End", [](PdfView& v) { QTest::keyClick(&v, Qt::Key_End); }, true, 516},
        {"Home", [](PdfView& v) { QTest::keyClick(&v, Qt::Key_Home); }, true, 1},
        {"go to page", [](PdfView& v) { v.goToPage(300); }, true, 300},
        {"link destination",
         [](PdfView& v) {
             v.goToDestination({120, QPointF(0, 300)});
         },
         true, 120},
        {"next page", [](PdfView& v) { v.goToPage(121); }, false, 121},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _view.renderService()->clearCache();
        _asked.clear();
        c.jump(_view);
        EXPECT_EQ(_view.isNavigating(), !c.lands);
        QApplication::processEvents(); // the requests of this turn
        ASSERT_FALSE(_asked.isEmpty());
        const Asked first = _asked.first();
        settle();
        EXPECT_EQ(_view.currentPage(), c.page);
        const QList<int> destination = visiblePages();
        ASSERT_TRUE(destination.contains(c.page));
        // Before anything else: the destination's pages, at the highest priority.
        EXPECT_TRUE(destination.contains(first.page)) << first.page;
        EXPECT_EQ(first.priority, PdfRenderPriority::visible);
        bool prefetchSeen = false;
        for (const Asked& a : std::as_const(_asked)) {
            if (a.priority == PdfRenderPriority::prefetch) {
                prefetchSeen = true;
            } else if (destination.contains(a.page)) {
                EXPECT_FALSE(prefetchSeen) << "page " << a.page << " asked for after a prefetch";
            }
            // A landing jump renders nothing between where it started and where it ended; the
            // first and last pages are read ahead wherever the view is.
            const bool endPage = a.page == 1 || a.page == _view.document()->pageCount();
            if (c.lands && !endPage) {
                EXPECT_LE(std::abs(a.page - c.page), 3 + destination.size()) << a.page;
            }
        }
        EXPECT_TRUE(prefetchSeen);
    }
}

TEST_F(PdfViewJumpTest, PrefetchCoversTheSetNumberOfPagesAroundTheViewAndFollowsAChange) {
    _view.goToPage(200);
    settle();
    const QList<int> shown = visiblePages();
    for (int pages : {1, 4, 0}) {
        SCOPED_TRACE(pages);
        _view.renderService()->clearCache();
        _asked.clear();
        // A change of the count alone asks again; the view itself does not move.
        _view.setPrefetchPages(pages);
        _view.setRenderCacheBytes(64 << 20);
        QApplication::processEvents();
        settle();
        QSet<int> ahead;
        for (const Asked& a : std::as_const(_asked))
            if (a.priority == PdfRenderPriority::prefetch)
                ahead.insert(a.page);
        QSet<int> expected;
        for (int step = 1; step <= pages; ++step)
            expected << shown.first() - step << shown.last() + step;
        // With any read-ahead, the pages Home and End go to wait ready too.
        if (pages > 0)
            expected << 1 << _view.document()->pageCount();
        EXPECT_EQ(ahead, expected);
        EXPECT_EQ(_view.renderService()->cacheBudgetBytes(), 64 << 20);
    }
}

// The reader applies the stored page cache and read-ahead when it opens a document, and again
// when the settings are saved while it is open.
TEST(ReaderRenderSettingsTest, TheReaderUsesTheStoredCacheAndPrefetch) {
    AppSettings stored;
    stored.pageCacheMiB = 256;
    stored.preloadPages = 5;
    ASSERT_EQ(stored.save(), std::nullopt);
    auto book = std::make_shared<Book>();
    book->path = test_paths::corpus(QStringLiteral("real/hyperref.pdf"));
    book->name = QStringLiteral("hyperref.pdf");
    book->lastReadPage = 1;
    {
        ReaderScreen screen(book);
        screen.resize(1000, 700);
        screen.show();
        PdfView* view = screen.pdfViewer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->renderService() != nullptr; }, 15000));
        EXPECT_EQ(view->renderService()->cacheBudgetBytes(), 256LL << 20);
        EXPECT_EQ(view->renderService()->prefetchPages(), 5);

        stored.pageCacheMiB = 64;
        stored.preloadPages = 1;
        ASSERT_EQ(stored.save(), std::nullopt);
        Q_EMIT AppSettings::notifier()->saved();
        EXPECT_EQ(view->renderService()->cacheBudgetBytes(), 64LL << 20);
        EXPECT_EQ(view->renderService()->prefetchPages(), 1);
    }
    openPreferences()->clear();
}

} // namespace
