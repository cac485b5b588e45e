#include "ui/viewer/vm/page_anchor.h"

#include <algorithm>

PageAnchor anchorAt(const PageLayout& layout, QPointF point) {
    const QList<QRectF>& rects = layout.pageRects;
    if (rects.isEmpty())
        return {0, point};
    // Pages run top to bottom: the first whose bottom is at or below the point.
    auto it = std::lower_bound(rects.begin(), rects.end(), point.y(),
                               [](const QRectF& r, double y) { return r.bottom() < y; });
    if (it == rects.end())
        --it;
    return {int(it - rects.begin()), point - it->topLeft()};
}

QPointF pointOf(const PageLayout& layout, const PageAnchor& anchor) {
    if (anchor.pageIndex < 0 || anchor.pageIndex >= layout.pageRects.size())
        return anchor.offset;
    return layout.pageRects[anchor.pageIndex].topLeft() + anchor.offset;
}
