/*
 * Maps the page layout, in points, to viewport pixels through zoom and scroll, and back to find
 * pages and fitting zooms. origin() carries the offset that pageRect() and pagesIn() build on.
 */
#include "ui/viewer/vm/page_view_geometry.h"

#include <algorithm>

QPointF PageViewGeometry::origin() const {
    const double docWidth = layout.documentSize.width() * zoom;
    // A document narrower than the viewport is centred and ignores horizontal scroll: 300 points
    // at zoom 2 in 800 pixels start at 100.
    const double x =
        docWidth < viewport.width() ? (viewport.width() - docWidth) / 2 : -double(scroll.x());
    return {x, double(-scroll.y())};
}

QRectF PageViewGeometry::pageRect(int pageNumber) const {
    if (pageNumber < 1 || pageNumber > layout.pageRects.size())
        return {};
    const QRectF r = layout.pageRects[pageNumber - 1];
    return QRectF(origin() + r.topLeft() * zoom, r.size() * zoom);
}

QList<int> PageViewGeometry::pagesIn(const QRectF& area) const {
    QList<int> pages;
    // Pages are ordered top to bottom: a binary search finds the first that may reach the area.
    const double top = (area.top() - origin().y()) / zoom;
    const auto& rects = layout.pageRects;
    // The search starts 1000 points early, since bottoms within a double-page row can differ: for
    // a top of 5000, it takes the first page ending at 4000 or below.
    auto it = std::lower_bound(rects.begin(), rects.end(), top,
                               [](const QRectF& r, double y) { return r.bottom() < y - 1000; });
    for (int i = int(it - rects.begin()); i < rects.size(); ++i) {
        const QRectF r = pageRect(i + 1);
        if (r.top() > area.bottom())
            break;
        // One page at a time: its neighbours stay out of sight even where they would show.
        if (r.intersects(area) && (!paged || currentPage == i + 1))
            pages << i + 1;
    }
    return pages;
}

std::optional<int> PageViewGeometry::mostVisiblePage() const {
    std::optional<int> best;
    double bestArea = 0;
    const QRectF view(0, 0, viewport.width(), viewport.height());
    for (int page : pagesIn(view)) {
        const QRectF visible = pageRect(page).intersected(view);
        const double area = visible.width() * visible.height();
        // The half-pixel margin leaves near ties with the earlier page.
        if (area > bestArea + 0.5) {
            bestArea = area;
            best = page;
        }
    }
    return best;
}

double PageViewGeometry::fitWidth() const {
    // An empty document would otherwise divide by zero.
    if (layout.documentSize.isEmpty())
        return 1.0;
    return viewport.width() / layout.documentSize.width();
}

double PageViewGeometry::fitPage() const {
    double tallest = 0;
    for (const QRectF& r : layout.pageRects)
        tallest = std::max(tallest, r.height());
    // The 16 is the 8-point gap above and below: a 784-point page in 400 pixels gives 0.5, unless
    // the width allows less.
    return std::min(fitWidth(), viewport.height() / (tallest + 16));
}
