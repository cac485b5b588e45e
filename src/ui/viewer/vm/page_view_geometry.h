#pragma once

#include "ui/viewer/vm/page_layout.h"

#include <QList>
#include <QPoint>
#include <QRectF>
#include <QSize>

#include <optional>

// Where a view's pages lie at one moment: the layout at `zoom`, scrolled to `scroll` in a viewport
// of `viewport` pixels, centred sideways while it is narrower than the view. With `paged`, pages
// are shown one at a time: only `currentPage` is in sight.
struct PageViewGeometry {
    const PageLayout& layout;
    double zoom = 1.0;
    QSize viewport;
    QPoint scroll;
    bool paged = false;
    std::optional<int> currentPage;

    // Where the layout's top-left corner lies, in viewport pixels.
    QPointF origin() const;
    // A page's rectangle in viewport pixels; empty for a page the layout does not have.
    QRectF pageRect(int pageNumber) const;
    // The pages that reach into `area` (viewport pixels), top to bottom.
    QList<int> pagesIn(const QRectF& area) const;
    // The page that shows the most of itself in the viewport.
    std::optional<int> mostVisiblePage() const;
    // The zoom at which the document fills the viewport's width (1 for an empty layout), and the
    // one at which the tallest page also fits its height.
    double fitWidth() const;
    double fitPage() const;
};
