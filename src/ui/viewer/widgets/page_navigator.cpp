#include "ui/viewer/widgets/page_navigator.h"

#include "ui/viewer/widgets/pdf_view.h"
#include "ui/viewer/widgets/smooth_scroller.h"

#include <QScrollBar>

#include <cmath>

namespace {

// A move to a place more than this many view heights away jumps instead of sliding.
constexpr double kLongJumpScreens = 3.0;

} // namespace

void PageNavigator::goToPage(int pageNumber, bool animated) {
    if (!_view.document())
        return;
    // Where a page lies depends on the zoom: a zoom still under way ends first.
    _view._finishZoom();
    const int page = std::clamp(pageNumber, 1, _view.document()->pageCount());
    const QRectF r = _view._layout.pageRects[page - 1];
    double y = r.top() * _view._zoom;
    if (page == _view.document()->pageCount())
        y = r.bottom() * _view._zoom - _view.viewport()->height();
    if (_view._paged()) {
        // The page is the whole scroll range: it is shown from its top, without a slide.
        _view._currentPage = page;
        _view._updateScrollBars();
        y = _view.verticalScrollBar()->minimum();
        animated = false;
    }
    // Sideways only as far as needed to show the page (the right one of a row of two).
    double x = _view.horizontalScrollBar()->value();
    const double left = (r.left() - 8) * _view._zoom, right = (r.right() + 8) * _view._zoom;
    if (right - x > _view.viewport()->width())
        x = right - _view.viewport()->width();
    if (left < x)
        x = left;
    _view._currentPage = page;
    _view._controller->reportCurrentPage(page);
    if (animated)
        _view._navigationTarget = page;
    _scrollTo(QPointF(x, y), animated);
    _view._viewChanged();
}

void PageNavigator::goToDestination(const PdfDestination& destination) {
    if (!_view.document())
        return;
    _view._finishZoom();
    const int page = std::clamp(destination.pageNumber, 1, _view.document()->pageCount());
    if (!destination.hasY()) {
        _view.goToPage(page);
        return;
    }
    const QRectF r = _view._layout.pageRects[page - 1];
    _view._currentPage = page;
    _view._controller->reportCurrentPage(page);
    // A page shown alone is its own scroll range, and is not slid to.
    const bool paged = _view._paged();
    if (paged)
        _view._updateScrollBars();
    else
        _view._navigationTarget = page;
    const double x = destination.hasX() ? (r.left() + destination.point.x()) * _view._zoom - 8
                                        : _view.horizontalScrollBar()->value();
    _scrollTo(QPointF(x, (r.top() + destination.point.y()) * _view._zoom), !paged);
    if (paged)
        _view._viewChanged();
}

std::optional<PdfDestination> PageNavigator::position() const {
    if (!_view.document() || !_view._currentPage)
        return std::nullopt;
    const double top = _view.verticalScrollBar()->value() / _view._zoom;
    return PdfDestination{
        *_view._currentPage,
        QPointF(std::nan(""), top - _view._layout.pageRects[*_view._currentPage - 1].top())};
}

void PageNavigator::_scrollTo(QPointF target, bool animated) {
    // A long jump lands at once: a slide through the pages between would only delay the page
    // the user asked for.
    const double distance = std::abs(target.y() - _view.verticalScrollBar()->value());
    if (animated && distance <= kLongJumpScreens * _view.viewport()->height()) {
        _view._scroller->scrollTo(target, true);
        return;
    }
    _view._navigationTarget.reset();
    _view._scroller->scrollTo(target, false);
}
void PageNavigator::scrollVertically(double dy, bool animated, bool wheel) {
    if (_view._paged() && _view._currentPage) {
        const QScrollBar* bar = _view.verticalScrollBar();
        const double target = _view._scroller->target().y();
        const int turn = wheel ? _flipper.wheelStep(target, dy, bar->minimum(), bar->maximum())
                               : _flipper.keyStep(target, dy, bar->minimum(), bar->maximum());
        if (turn != 0) {
            _turnPage(turn);
            return;
        }
    }
    _view._scroller->scrollBy(QPointF(0, dy), animated);
}

void PageNavigator::_turnPage(int step) {
    const int page = *_view._currentPage + step;
    if (page < 1 || page > _view.document()->pageCount())
        return;
    _view.goToPage(page);
    // A page gone back to is read on from its end.
    if (step < 0)
        _view.verticalScrollBar()->setValue(_view.verticalScrollBar()->maximum());
}
