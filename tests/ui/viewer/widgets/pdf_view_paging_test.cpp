#include "ui/viewer/vm/pdf_view_controller.h"
#include "ui/viewer/widgets/pdf_view.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

// A view on a 516-page manual that shows one page at a time, opened at page 3. The view is
// taller than a fitted page, so that the pages beside it would show in the continuous layout.
class PdfViewPagingTest : public ::testing::Test {
protected:
    void SetUp() override {
        _view.resize(500, 900);
        _view.setBackground(QColor(0x10, 0x20, 0x30));
        _view.setSinglePageMode(true);
        _view.show();
        _view.openDocument(test_paths::corpus(QStringLiteral("real/hyperref.pdf")), 3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return _view.renderService() != nullptr; }, 15000));
        settle();
    }
    void settle() {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !_view.isNavigating() && _view.renderService()->pendingCount() == 0; },
            20000));
    }
    void wheel(int notches) {
        const QPointF at(250, 450);
        QWheelEvent event(at, _view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(_view.viewport(), &event);
    }
    // The page is shown whole, and nothing of the pages before and after it is.
    void expectShownAlone(int page) {
        EXPECT_EQ(_view.currentPage(), page);
        const QRectF view = _view.viewport()->rect();
        const QRectF rect = _view.pageRectInView(page);
        EXPECT_TRUE(view.adjusted(-1, -1, 1, 1).contains(rect)) << page;
        const QImage shown = _view.viewport()->grab().toImage();
        const QColor background(0x10, 0x20, 0x30);
        // Beyond the page's shadow.
        for (double y : {rect.top() - 20, rect.bottom() + 20}) {
            if (y < 0 || y >= shown.height())
                continue;
            EXPECT_EQ(shown.pixelColor(int(rect.center().x()), int(y)), background) << y;
            EXPECT_FALSE(_view.pageAt(QPointF(rect.center().x(), y)).has_value()) << y;
        }
    }

    PdfViewController _controller;
    PdfView _view{&_controller};
};

TEST_F(PdfViewPagingTest, OpensWithTheWholePageFittedAndAlone) {
    EXPECT_NEAR(_view.zoom(), _view.minZoom(), 1e-6);
    expectShownAlone(3);
    EXPECT_GT(_view.pageRectInView(3).top(), 100);
}

TEST_F(PdfViewPagingTest, KeysAndWheelTurnWholePages) {
    struct Step {
        const char* name;
        std::function<void()> act;
        int page;
    };
    const Step steps[] = {
        {"Page Down", [&] { QTest::keyClick(&_view, Qt::Key_PageDown); }, 4},
        {"Space", [&] { QTest::keyClick(&_view, Qt::Key_Space); }, 5},
        {"Down", [&] { QTest::keyClick(&_view, Qt::Key_Down); }, 6},
        {"Page Up", [&] { QTest::keyClick(&_view, Qt::Key_PageUp); }, 5},
        {"Shift+Space", [&] { QTest::keyClick(&_view, Qt::Key_Space, Qt::ShiftModifier); }, 4},
        {"wheel down", [&] { wheel(-1); }, 5},
        {"wheel up", [&] { wheel(1); }, 4},
        {"End", [&] { QTest::keyClick(&_view, Qt::Key_End); }, 516},
        {"Page Down on the last page", [&] { QTest::keyClick(&_view, Qt::Key_PageDown); }, 516},
        {"Home", [&] { QTest::keyClick(&_view, Qt::Key_Home); }, 1},
        {"Page Up on the first page", [&] { QTest::keyClick(&_view, Qt::Key_PageUp); }, 1},
        {"go to page", [&] { _view.goToPage(300); }, 300},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        settle();
        expectShownAlone(step.page);
    }
}

TEST_F(PdfViewPagingTest, ZoomedInAPageIsScrolledThroughBeforeItTurns) {
    _view.setZoom(_view.zoom() * 2.5, std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::abs(_view.zoom() - _view.minZoom() * 2.5) < 1e-6; }, 5000));
    settle();
    const double margin = 8 * _view.zoom();
    int presses = 0;
    while (_view.currentPage() == 3 && presses < 10) {
        // The page's bottom edge comes into view before the next page is turned to.
        EXPECT_GT(_view.pageRectInView(3).bottom(), _view.viewport()->height() - margin - 1);
        QTest::keyClick(&_view, Qt::Key_PageDown);
        settle();
        ++presses;
    }
    EXPECT_EQ(_view.currentPage(), 4);
    EXPECT_GE(presses, 2); // at 2.5 times the fitted size, a page is more than a screen
    // The next page starts at its top; going back shows the end of the page before.
    EXPECT_NEAR(_view.pageRectInView(4).top(), margin, 1.5);
    QTest::keyClick(&_view, Qt::Key_PageUp);
    settle();
    EXPECT_EQ(_view.currentPage(), 3);
    EXPECT_NEAR(_view.pageRectInView(3).bottom(), _view.viewport()->height() - margin, 1.5);
    // Nothing of page 4 is reachable by scrolling from here.
    QTest::keyClick(&_view, Qt::Key_Down);
    settle();
    EXPECT_EQ(_view.currentPage(), 4);
    EXPECT_NEAR(_view.pageRectInView(4).top(), margin, 1.5);
}

TEST_F(PdfViewPagingTest, TheContinuousLayoutComesBackAtTheSamePage) {
    _view.goToPage(40);
    settle();
    _view.setSinglePageMode(false);
    settle();
    EXPECT_EQ(_view.currentPage(), 40);
    EXPECT_NEAR(_view.pageRectInView(40).top(), 0, 1.0);
    // The whole document scrolls again, and Page Down moves by a screen, not a page.
    EXPECT_GT(_view.verticalScrollBar()->maximum(), _view.viewport()->height() * 100);
    const int before = _view.verticalScrollBar()->value();
    QTest::keyClick(&_view, Qt::Key_PageDown);
    settle();
    EXPECT_EQ(_view.verticalScrollBar()->value() - before, _view.viewport()->height() - 25);
}

TEST_F(PdfViewPagingTest, LeavingTwoPagesSideBySideShowsThePageAloneAndFittedAgain) {
    _view.goToPage(7);
    settle();
    _view.setDoublePageMode(true);
    settle();
    _view.setZoom(_view.zoom() * 2, std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !_view.isNavigating(); }, 5000));
    QTest::qWait(250); // a zoom animates for 200 ms
    _view.setDoublePageMode(false);
    settle();
    EXPECT_NEAR(_view.zoom(), _view.minZoom(), 1e-6);
    expectShownAlone(7);
}

} // namespace
