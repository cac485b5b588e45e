#pragma once

#include <QRectF>

#include <utility>

// One page at a time: the vertical scroll positions (view pixels) that show only the page laid
// out at `pageRect` (points) at `zoom` in a view `viewHeight` high. From the page's top margin to
// its bottom margin when it is taller than the view; the one position that centres it otherwise.
std::pair<int, int> singlePageScrollRange(const QRectF& pageRect, double zoom, int viewHeight);

// Turns scroll steps that push past the shown page's top or bottom into page turns. A key step
// at an edge turns at once; wheel and touchpad steps at an edge add up to one wheel notch first,
// so that a flick which reaches the end of a page does not also turn it.
class PageFlipper {
public:
    // The view is at (or going to) `target` within [`min`, `max`] and is asked to move by `dy`.
    // Returns 1 or -1 to turn to the next or previous page, 0 to scroll.
    int keyStep(double target, double dy, int min, int max);
    int wheelStep(double target, double dy, int min, int max);

private:
    double _pushed = 0; // wheel pixels pushed past the edge since the last turn
};
