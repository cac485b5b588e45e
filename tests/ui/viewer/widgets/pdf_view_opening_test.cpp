#include "pdf/pdf_fixture.h"
#include "ui/viewer/vm/document_opening.h"
#include "ui/viewer/vm/page_size_loader.h"
#include "ui/viewer/vm/pdf_view_controller.h"
#include "ui/viewer/widgets/pdf_view.h"
#include "utils/work_pool.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <optional>

// Opening shows the saved page before every page's size is read, asks for it at once, and stays
// on it when the sizes arrive and move the pages above it.
TEST(PdfViewOpeningTest, TheSavedPageStaysInPlaceWhenTheOtherPageSizesArrive) {
    QTemporaryDir dir;
    // As wide as the other pages (a wider page would bring a horizontal scroll bar, which moves
    // the view on its own), but half as high.
    pdf_fixture::Page cover;
    cover.size = {612, 400};
    cover.texts = {{20, 300, 12, "Cover"}};
    QList<pdf_fixture::Page> pages{cover};
    for (int page = 2; page <= 12; ++page)
        pages << pdf_fixture::textPage({QStringLiteral("Page %1").arg(page)});
    const QString path = pdf_fixture::write(dir.filePath("mixed.pdf"), pages);

    PdfViewController controller;
    PdfView view(&controller);
    view.resize(800, 600);
    view.show();
    struct AtOpening {
        double secondPageHeight = 0;
        std::optional<int> page;
        double savedPageTop = 0;
        int pagesAsked = 0;
    };
    std::optional<AtOpening> atOpening;
    QObject::connect(&view, &PdfView::documentOpened, [&] {
        atOpening = AtOpening{view.pageRectInView(2).height() / view.zoom(), view.currentPage(),
                              view.pageRectInView(9).top(), view.renderService()->pendingCount()};
    });
    view.openDocument(path, 9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return atOpening.has_value(); }, 15000));
    // Laid out before the rest was read: page 2 stands in with the cover's size.
    EXPECT_DOUBLE_EQ(atOpening->secondPageHeight, 400);
    EXPECT_EQ(atOpening->page, 9);
    EXPECT_NEAR(atOpening->savedPageTop, 0, 1);
    // Its rendering is asked for at once, not after the view's first paint.
    EXPECT_GE(atOpening->pagesAsked, 1);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::abs(view.pageRectInView(2).height() / view.zoom() - 792) < 1e-6; },
        15000));
    EXPECT_EQ(view.currentPage(), 9);
    EXPECT_NEAR(view.pageRectInView(9).top(), 0, 1);
    EXPECT_NEAR(view.pageRectInView(9).height() / view.zoom(), 792, 1e-6);
}

// A fitted zoom is fitted again to the real sizes: one page at a time, opened at page 2 while a
// taller page further on is still unknown.
TEST(PdfViewOpeningTest, AFittedZoomFitsTheRealSizesWhenTheyArrive) {
    QTemporaryDir dir;
    QList<pdf_fixture::Page> pages;
    for (int page = 1; page <= 11; ++page)
        pages << pdf_fixture::textPage({QStringLiteral("Page %1").arg(page)});
    pdf_fixture::Page poster;
    poster.size = {612, 1200};
    poster.texts = {{20, 300, 12, "Poster"}};
    pages << poster;
    const QString path = pdf_fixture::write(dir.filePath("poster.pdf"), pages);

    PdfViewController controller;
    PdfView view(&controller);
    view.resize(800, 600);
    view.setSinglePageMode(true);
    view.show();
    std::optional<double> zoomAtOpening;
    QObject::connect(&view, &PdfView::documentOpened, [&] { zoomAtOpening = view.zoom(); });
    view.openDocument(path, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return zoomAtOpening.has_value(); }, 15000));
    EXPECT_NEAR(*zoomAtOpening, 600.0 / (792 + 16), 1e-6);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::abs(view.pageRectInView(12).height() / view.zoom() - 1200) < 1e-6; },
        15000));
    EXPECT_NEAR(view.zoom(), 600.0 / (1200 + 16), 1e-6);
    EXPECT_NEAR(controller.zoom(), view.zoom(), 1e-9);
    EXPECT_EQ(view.currentPage(), 2);
    EXPECT_TRUE(QRectF(view.viewport()->rect()).contains(view.pageRectInView(2)));
}

// Qt's painting borrows threads from its global pool and waits for them: the reader's own work
// (opening, every page size of a long manual) never takes those threads, or the window would
// freeze while it runs. (No widget here: Qt's own painting would use the pool too.)
TEST(PdfViewOpeningTest, TheReadersWorkLeavesQtsOwnThreadsFree) {
    const QString path = test_paths::corpus(QStringLiteral("real/pgfmanual.pdf"));
    if (!QFile::exists(path))
        GTEST_SKIP() << "corpus not found";
    int mostBorrowed = 0;
    auto borrowed = [&] {
        mostBorrowed = std::max(mostBorrowed, QThreadPool::globalInstance()->activeThreadCount());
    };
    PageSizeLoader sizes(openForReading(path, QString(), 600));
    borrowed();
    bool loaded = false;
    QObject::connect(&sizes, &PageSizeLoader::loaded, [&] { loaded = true; });
    sizes.load();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            borrowed();
            return loaded;
        },
        60000));
    EXPECT_EQ(mostBorrowed, 0);
}
