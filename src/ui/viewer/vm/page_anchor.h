#pragma once

#include "ui/viewer/vm/page_layout.h"

#include <QPointF>

// A place in a document that outlives a new layout: a page and a point on it, in points from the
// page's top-left. What keeps the reader where it was when the pages change size under it.
struct PageAnchor {
    int pageIndex = 0; // 0 is page 1
    QPointF offset;
    friend bool operator==(const PageAnchor&, const PageAnchor&) = default;
};

// The page at a point of the layout (in points, as the layout's rects), or the next one below it
// when the point lies in a gap; the last page below the end.
PageAnchor anchorAt(const PageLayout& layout, QPointF point);
// Where the anchor lies in the layout, in points.
QPointF pointOf(const PageLayout& layout, const PageAnchor& anchor);
