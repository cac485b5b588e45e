/*
 * Checks how a layout, zoom, viewport and scroll position combine into where pages land on screen.
 * Each table row builds a geometry and compares its origin, one page's rectangle, the pages in
 * view and the most visible page. A last geometry covers page numbers out of range and the fit
 * zooms.
 */
#include "ui/viewer/vm/page_view_geometry.h"

#include <gtest/gtest.h>

// Three 600 x 800 pages, one per row: at y 8, 816 and 1624, the document 616 wide.
TEST(PageViewGeometryTest, PlacesThePagesInTheViewport) {
    const PageLayout layout = layoutPages({{600, 800}, {600, 800}, {600, 800}}, false);
    struct Case {
        const char* name;
        double zoom;
        QSize viewport;
        QPoint scroll;
        bool paged;
        std::optional<int> currentPage;
        QPointF origin;
        QList<int> inView;
        std::optional<int> mostVisible;
    };
    // Pages 1 and 2 meet at document y 808 to 816. Scrolled to 700, the 600-high view shows 108
    // pixels of page 1 and 484 of page 2, so page 2 wins; scrolled to 500 it is 308 against 284
    // and page 1 wins.
    const Case cases[] = {
        // 616 wide in a 1000-wide view: centred, the sideways scroll does not count.
        {"narrower than the view", 1.0, {1000, 600}, {50, 700}, false, {}, {192, -700}, {1, 2}, 2},
        {"wider than the view", 2.0, {1000, 600}, {50, 700}, false, {}, {-50, -700}, {1}, 1},
        {"between pages 1 and 2", 1.0, {1000, 600}, {0, 500}, false, {}, {192, -500}, {1, 2}, 1},
        {"one page at a time", 1.0, {1000, 600}, {0, 700}, true, 1, {192, -700}, {1}, 1},
        {"one page at a time, none current",
         1.0,
         {1000, 600},
         {0, 700},
         true,
         {},
         {192, -700},
         {},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageViewGeometry geometry{layout,   c.zoom,  c.viewport,
                                        c.scroll, c.paged, c.currentPage};
        EXPECT_EQ(geometry.origin(), c.origin);
        EXPECT_EQ(geometry.pageRect(2),
                  QRectF(c.origin + QPointF(8, 816) * c.zoom, QSizeF(600, 800) * c.zoom));
        EXPECT_EQ(geometry.pagesIn(QRectF(QPointF(), QSizeF(c.viewport))), c.inView);
        EXPECT_EQ(geometry.mostVisiblePage(), c.mostVisible);
    }
    const PageViewGeometry geometry{layout, 1.0, {1232, 408}, {}, false, {}};
    EXPECT_TRUE(geometry.pageRect(0).isEmpty());
    EXPECT_TRUE(geometry.pageRect(4).isEmpty());
    // 1232 / 616, the document's full width with its margins.
    EXPECT_DOUBLE_EQ(geometry.fitWidth(), 2.0);
    EXPECT_DOUBLE_EQ(geometry.fitPage(), 0.5); // 408 / (800 + 16)
}
