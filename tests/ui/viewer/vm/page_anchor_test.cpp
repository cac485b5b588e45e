#include "ui/viewer/vm/page_anchor.h"

#include <gtest/gtest.h>

namespace {

// Three pages, one per row, with 8 points around and between them.
PageLayout threePages(double height) {
    return layoutPages({{600, height}, {600, height}, {600, height}}, false);
}

} // namespace

TEST(PageAnchorTest, FindsThePageAtAPointAndItsPlaceOnIt) {
    const PageLayout layout = threePages(100); // pages at y 8, 116, 224; the end at 332
    struct Case {
        const char* name;
        QPointF point;
        PageAnchor expected;
    };
    const Case cases[] = {
        {"on page 1", {20, 50}, {0, {12, 42}}},
        {"on page 2's top edge", {8, 116}, {1, {0, 0}}},
        {"in the gap above page 3", {8, 220}, {2, {0, -4}}},
        {"above the first page", {0, 0}, {0, {-8, -8}}},
        {"below the end", {8, 400}, {2, {0, 176}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageAnchor anchor = anchorAt(layout, c.point);
        EXPECT_EQ(anchor.pageIndex, c.expected.pageIndex);
        EXPECT_EQ(anchor.offset, c.expected.offset);
        EXPECT_EQ(pointOf(layout, anchor), c.point);
    }
}

TEST(PageAnchorTest, KeepsTheSpotOnThePageWhenThePagesAboveChangeSize) {
    // Laid out first with stand-in sizes, then with the real ones: page 3 moves down.
    const PageLayout standIn = threePages(100);
    const PageLayout real = layoutPages({{600, 100}, {600, 300}, {600, 100}}, false);
    const PageAnchor anchor = anchorAt(standIn, {30, 254});
    EXPECT_EQ(anchor.pageIndex, 2);
    EXPECT_EQ(pointOf(real, anchor), QPointF(30, 454));
    EXPECT_EQ(anchorAt(real, pointOf(real, anchor)), anchor);
}
