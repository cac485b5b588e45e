#include "ui/viewer/vm/page_flipper.h"

#include <cmath>

namespace {
// Room left around the page, in points, as between pages in the continuous layout.
constexpr double kMargin = 8;
// What one wheel notch scrolls, in pixels.
constexpr double kNotch = 100;
// A position this close to an edge is at it (scroll positions are whole pixels).
constexpr double kAtEdge = 1;

int edgeOf(double target, double dy, int min, int max) {
    if (dy > 0 && target >= max - kAtEdge)
        return 1;
    if (dy < 0 && target <= min + kAtEdge)
        return -1;
    return 0;
}
} // namespace

std::pair<int, int> singlePageScrollRange(const QRectF& pageRect, double zoom, int viewHeight) {
    const double top = pageRect.top() * zoom, bottom = pageRect.bottom() * zoom;
    const double margin = kMargin * zoom;
    if (bottom - top + 2 * margin <= viewHeight) {
        const int centred = int(std::lround((top + bottom - viewHeight) / 2));
        return {centred, centred};
    }
    return {int(std::floor(top - margin)), int(std::ceil(bottom + margin)) - viewHeight};
}

int PageFlipper::keyStep(double target, double dy, int min, int max) {
    _pushed = 0;
    return edgeOf(target, dy, min, max);
}

int PageFlipper::wheelStep(double target, double dy, int min, int max) {
    const int edge = edgeOf(target, dy, min, max);
    // Scrolling within the page, or pushing the other way, starts the count again.
    if (edge == 0 || (_pushed > 0) != (dy > 0))
        _pushed = 0;
    if (edge == 0)
        return 0;
    _pushed += dy;
    if (std::abs(_pushed) < kNotch)
        return 0;
    _pushed = 0;
    return edge;
}
