/*
 * Runs zoom commands and Ctrl+wheel events against a shown PDF view and checks which page scales
 * it asks for, which results it delivers and which point stays under the pointer. The fixture
 * collects the render service's signals into two lists of page and scale pairs. A case usually
 * calls forget(), starts a zoom, compares the controller's scale (where the zoom will end) with
 * the view's own (what is on screen now), and then calls settle() before it judges the end. Checks
 * on what is asked at the start have to come before settle(), because that turns the event loop.
 */
#include "ui/viewer/vm/page_layout.h"
#include "ui/viewer/vm/pdf_view_controller.h"
#include "ui/viewer/widgets/pdf_view.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <functional>

namespace {

struct Asked {
    int page;
    double scale;
};

// The tolerance is relative to `b`, which therefore has to be positive: at a scale of 2 the two
// may differ by 2e-9. Exact equality would be too strict where a test works out a scale by another
// sequence of multiplications than the view does.
bool sameScale(double a, double b) {
    return std::abs(a - b) <= 1e-9 * b;
}

// A view on a 516-page manual that records the requests its render service sends to the workers
// and the results it delivers to the view.
class PdfViewZoomTest : public ::testing::Test {
public: // the cases below drive the fixture through lambdas
    // The render service appears only some time after openDocument(), so the signals can be
    // connected only once it is there. The closing settle() makes sure that `_start` is read from
    // a view at rest.
    void SetUp() override {
        _view.resize(1000, 700);
        _view.show();
        // Starting at page 40 leaves pages above and below, so the start of the document does not
        // hold back a zoom that has to scroll.
        _view.openDocument(test_paths::corpus(QStringLiteral("real/hyperref.pdf")), 40);
        ASSERT_TRUE(QTest::qWaitFor([&] { return _view.renderService() != nullptr; }, 15000));
        QObject::connect(_view.renderService(), &PdfRenderService::queued,
                         [this](quint64, const PdfRenderRequest& r) {
                             _asked.append({r.pageNumber, r.scale});
                         });
        QObject::connect(_view.renderService(), &PdfRenderService::rendered,
                         [this](const PdfRenderResult& r) {
                             // The tag of a request carries the view's address. Results tagged for
                             // something else are left out here, while `_asked` takes every queued
                             // request.
                             if (r.request.tag == quintptr(&_view))
                                 _delivered.append({r.request.pageNumber, r.request.scale});
                         });
        settle();
        // Replaces the initial 1.0 with the scale the view opened at, from which the expected
        // scales below are worked out.
        _start = _view.zoom();
    }
    // The zoom under way reached the scale it reported, and its pages are in.
    void settle() {
        // All three conditions are needed: the animation has ended, the view's scale is exactly
        // the controller's, and no request is still waiting. After an animation alone, renders
        // could still be on their way and a look into the cache would come too early.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !_view.isNavigating() && _view.zoom() == _controller.zoom() &&
                       _view.renderService()->pendingCount() == 0;
            },
            20000));
    }
    // Forgets what was rendered and asked for, so that every page is asked for again.
    void forget() {
        // A page still in the cache would need no new request, and the checks on `_asked` would
        // then miss it.
        _view.renderService()->clearCache();
        _asked.clear();
        _delivered.clear();
    }
    void ctrlWheel(QPointF at, int notches) {
        // One notch is an angle delta of 120, so -4 notches give -480; positive values zoom in.
        // The pixel delta stays empty, which leaves the angle as the only measure of the step.
        QWheelEvent event(at, _view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        // sendEvent() returns after the event has been handled, so the caller can look at the new
        // target in its next statement.
        QApplication::sendEvent(_view.viewport(), &event);
    }
    QList<int> visiblePages() const { return _view.pagesIn(_view.viewport()->rect()); }
    // Collects into a set, so a page asked for several times at one scale counts once.
    QSet<int> askedAt(double scale) const {
        QSet<int> pages;
        for (const Asked& a : _asked)
            if (sameScale(a.scale, scale))
                pages.insert(a.page);
        return pages;
    }
    QPointF centre() const { return QRectF(_view.viewport()->rect()).center(); }

    PdfViewController _controller;
    PdfView _view{&_controller};
    QList<Asked> _asked;
    QList<Asked> _delivered;
    double _start = 1.0;
};

// A named zoom command. It takes the fixture as a parameter because the table below is built
// outside any test and has no instance to capture.
struct Step {
    const char* name;
    std::function<void(PdfViewZoomTest&)> run;
};

// Each changes the zoom from where the one before left it.
const Step kSteps[] = {
    {"zoom in", [](PdfViewZoomTest& t) { t._controller.zoomUp(); }},
    {"Ctrl+wheel in",
     [](PdfViewZoomTest& t) {
         t.ctrlWheel({150, 600}, 3);
     }},
    {"zoom out", [](PdfViewZoomTest& t) { t._controller.zoomDown(); }},
    {"Ctrl+wheel out",
     [](PdfViewZoomTest& t) {
         t.ctrlWheel({900, 100}, -4);
     }},
    {"fit width", [](PdfViewZoomTest& t) { t._controller.fitWidth(); }},
};

// For each step, compares the requests made before the event loop turns with the pages that are
// visible once the zoom has ended.
TEST_F(PdfViewZoomTest, AZoomAsksForThePagesAtItsEndAtItsFinalScaleAsItStarts) {
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        forget();
        const double before = _view.zoom();
        step.run(*this);
        // The controller already holds the final scale here, while the view is still on its way to
        // it.
        const double target = _controller.zoom();
        // A step that left the scale as it was would make the checks below pass without a zoom
        // having run.
        ASSERT_FALSE(sameScale(target, before));
        // The zoom is under way, and what it ends on is already asked for.
        EXPECT_FALSE(sameScale(_view.zoom(), target));
        // Taken before settle(), so that pages asked for later cannot hide one that was missing at
        // the start.
        const QSet<int> askedAtStart = askedAt(target);
        const qsizetype askedBefore = _asked.size();
        ASSERT_GT(askedBefore, 0);
        settle();
        ASSERT_TRUE(sameScale(_view.zoom(), target));
        for (int page : visiblePages())
            EXPECT_TRUE(askedAtStart.contains(page)) << "page " << page;
        // Nothing at the scales passed on the way.
        for (const Asked& a : _asked)
            EXPECT_TRUE(sameScale(a.scale, target)) << "page " << a.page << " at " << a.scale;
        // It ends on the sharp pages.
        for (int page : visiblePages())
            EXPECT_FALSE(
                _view.renderService()->cachedImage(PdfRenderRequest{page, target}).isNull())
                << "page " << page;
    }
}

// Starts a second zoom while the first is running and checks that both add up, and that no page
// arrives at the scale only the first would have ended on.
TEST_F(PdfViewZoomTest, AStepDuringAZoomMovesItsTargetAndDropsTheOvertakenScale) {
    struct Case {
        const char* name;
        std::function<void(PdfViewZoomTest&)> first, second;
        // The scale both steps should reach together, worked out from `_start` and not from the
        // view's scale partway. One notch and then two give 1.1^3 = 1.331 times the start.
        std::function<double(PdfViewZoomTest&)> combined;
    };
    const Case cases[] = {
        {"Ctrl+wheel twice",
         [](PdfViewZoomTest& t) {
             t.ctrlWheel({300, 200}, 1);
         },
         [](PdfViewZoomTest& t) {
             t.ctrlWheel({300, 200}, 2);
         },
         [](PdfViewZoomTest& t) { return t._start * std::pow(1.1, 3); }},
        {"zoom in twice", [](PdfViewZoomTest& t) { t._controller.zoomUp(); },
         [](PdfViewZoomTest& t) { t._controller.zoomUp(); },
         [](PdfViewZoomTest& t) {
             const QList<double> stops = t._view.zoomStops();
             // Two steps up mean the stop after the next stop, so the second step has to count
             // from the target of the first and not from the scale on screen.
             return nextZoomStop(stops, nextZoomStop(stops, t._start));
         }},
        {"in, then Ctrl+wheel out", [](PdfViewZoomTest& t) { t._controller.zoomUp(); },
         [](PdfViewZoomTest& t) {
             t.ctrlWheel({700, 500}, -1);
         },
         [](PdfViewZoomTest& t) { return nextZoomStop(t._view.zoomStops(), t._start) / 1.1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins at the same scale, since the expected results are worked out from
        // `_start`.
        _view.setZoom(_start, std::nullopt);
        settle();
        forget();
        c.first(*this);
        // Read before the second step, which moves the controller on to another target.
        const double overtaken = _controller.zoom();
        // Shows that the first scale really was asked for; otherwise its absence from `_delivered`
        // at the end would prove nothing.
        ASSERT_FALSE(askedAt(overtaken).isEmpty());
        // No turn of the event loop between the steps: nothing of the first could be delivered.
        c.second(*this);
        const double combined = c.combined(*this);
        EXPECT_TRUE(sameScale(_controller.zoom(), combined));
        EXPECT_FALSE(askedAt(combined).isEmpty());
        settle();
        EXPECT_TRUE(sameScale(_view.zoom(), combined)) << _view.zoom() << " for " << combined;
        for (const Asked& d : _delivered)
            EXPECT_FALSE(sameScale(d.scale, overtaken)) << "page " << d.page;
        for (int page : visiblePages())
            EXPECT_FALSE(
                _view.renderService()->cachedImage(PdfRenderRequest{page, combined}).isNull())
                << "page " << page;
    }
}

// With page turning set to none, the view reaches the new scale before the command returns, so its
// scale is compared with the controller's without waiting.
TEST_F(PdfViewZoomTest, WithoutAnimationAZoomIsFinalAtOnce) {
    _view.setPageTurn(PdfView::PageTurn::none);
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        forget();
        const double before = _view.zoom();
        step.run(*this);
        EXPECT_FALSE(sameScale(_view.zoom(), before));
        EXPECT_EQ(_view.zoom(), _controller.zoom());
        // The scale has to be there at once, but the requests for its pages are given one turn of
        // the event loop.
        QApplication::processEvents();
        EXPECT_FALSE(askedAt(_view.zoom()).isEmpty());
        settle();
    }
}

// Notes which page point lies under the anchor before a zoom and looks up the same viewport
// position afterwards. Both have to name the same page and, within a pixel, the same point on it.
TEST_F(PdfViewZoomTest, ThePointUnderTheAnchorStaysPut) {
    struct Case {
        const char* name;
        std::optional<QPointF> anchor; // the view's centre when none
        std::function<void(PdfViewZoomTest&, QPointF)> run;
    };
    const Case cases[] = {
        {"Ctrl+wheel in", QPointF(200, 150),
         [](PdfViewZoomTest& t, QPointF at) { t.ctrlWheel(at, 1); }},
        {"Ctrl+wheel out", QPointF(800, 500),
         [](PdfViewZoomTest& t, QPointF at) { t.ctrlWheel(at, -2); }},
        {"Ctrl+wheel joined", QPointF(650, 90),
         [](PdfViewZoomTest& t, QPointF at) {
             const double from = t._view.zoom();
             t.ctrlWheel(at, 2);
             // Waits until the view has left its first scale, so that the last notch joins a zoom
             // partway and has to keep the same anchor.
             ASSERT_TRUE(QTest::qWaitFor([&] { return t._view.zoom() != from; }, 5000));
             t.ctrlWheel(at, 1);
         }},
        {"zoom in about the centre", std::nullopt,
         [](PdfViewZoomTest& t, QPointF) { t._controller.zoomUp(); }},
        {"zoom out about the centre", std::nullopt,
         [](PdfViewZoomTest& t, QPointF) { t._controller.zoomDown(); }},
        {"zoom about a point", QPointF(100, 650),
         [](PdfViewZoomTest& t, QPointF at) { t._view.setZoom(t._start * 2.7, at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wide enough that the anchor need not move sideways, in the middle of the document.
        _view.setPageTurn(PdfView::PageTurn::none);
        // The setup runs without animation, so the scale and the scroll positions set next take
        // effect directly and are not overtaken by a running move.
        _view.setZoom(_start * 2, std::nullopt);
        _view.goToPage(40);
        _view.horizontalScrollBar()->setValue(_view.horizontalScrollBar()->maximum() / 2);
        _view.verticalScrollBar()->setValue(_view.verticalScrollBar()->value() + 300);
        _view.setPageTurn(PdfView::PageTurn::slide);
        // The horizontal scroll bar the zoom brought takes its place (the viewport shrinks).
        QApplication::processEvents();
        settle();
        // Worked out only after the viewport has its final size; a centre taken earlier could
        // belong to a larger viewport.
        const QPointF anchor = c.anchor.value_or(centre());
        const auto under = _view.pageAt(anchor);
        ASSERT_TRUE(under.has_value());
        c.run(*this, anchor);
        settle();
        ASSERT_FALSE(sameScale(_view.zoom(), _start * 2));
        const auto after = _view.pageAt(anchor);
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(after->first, under->first);
        // Within the scroll position's rounding.
        const QPointF moved = (after->second - under->second) * _view.zoom();
        EXPECT_LE(std::abs(moved.x()), 1.0) << moved.x();
        EXPECT_LE(std::abs(moved.y()), 1.0) << moved.y();
    }
}

} // namespace
