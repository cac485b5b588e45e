/*
 * Checks how a typed page selection such as "1,3,5-7" becomes a list of page numbers, and how such
 * a list is folded back into text. Each row of the case table runs as its own test and expects
 * either exact pages or an exact error message. The last test goes the other way and requires that
 * written text parses to the same pages again.
 */
#include "pdf/tools/page_selection.h"

#include <gtest/gtest.h>

namespace {

struct SelectionCase {
    const char* text;
    int pageCount;
    QList<int> pages;  // expected pages when valid
    const char* error; // expected error, or nullptr
};

class PageSelectionTest : public testing::TestWithParam<SelectionCase> {};

} // namespace

TEST_P(PageSelectionTest, ParsesAsTyped) {
    const SelectionCase& c = GetParam();
    const PageSelection selection = PageSelection::parse(QString::fromUtf8(c.text), c.pageCount);
    // The pages of a refused selection are not looked at; the empty lists in those rows are only
    // placeholders.
    if (c.error) {
        EXPECT_FALSE(selection.isValid());
        EXPECT_EQ(selection.error(), QString::fromUtf8(c.error));
    } else {
        EXPECT_TRUE(selection.isValid()) << qPrintable(selection.error());
        EXPECT_EQ(selection.pages(), c.pages);
    }
}

// "z" and "last", in capitals too, stand for the final page, so "z-8,1" of 10 pages gives 10, 9,
// 8, 1. An open end runs to the first or last page. A number outside the document is named in the
// error, whichever end of the range it is: 11 for "5-11", 12 for "12-3". 99999999999 does not fit
// an int and counts as unreadable, not as out of range.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageSelectionTest,
    testing::Values(
        SelectionCase{"1,3,5-7", 10, {1, 3, 5, 6, 7}, nullptr},
        SelectionCase{"8-", 10, {8, 9, 10}, nullptr}, SelectionCase{"-3", 10, {1, 2, 3}, nullptr},
        SelectionCase{" 2 , 4 - 5 ", 10, {2, 4, 5}, nullptr},
        SelectionCase{"3,1", 10, {3, 1}, nullptr},   // order as typed
        SelectionCase{"1，2", 10, {1, 2}, nullptr},  // full-width comma
        SelectionCase{"1,,2,", 10, {1, 2}, nullptr}, // empty parts ignored
        SelectionCase{"12", 10, {}, "页码超出范围: 12（共 10 页）"},
        SelectionCase{"0", 10, {}, "页码超出范围: 0（共 10 页）"},
        SelectionCase{"5-11", 10, {}, "页码超出范围: 11（共 10 页）"},
        SelectionCase{"3-a", 10, {}, "无法识别: 3-a"},
        SelectionCase{"7-3", 10, {7, 6, 5, 4, 3}, nullptr}, // reverse, as qpdf
        SelectionCase{"z", 10, {10}, nullptr}, SelectionCase{"LAST", 10, {10}, nullptr},
        SelectionCase{"z-8,1", 10, {10, 9, 8, 1}, nullptr},
        SelectionCase{"8-last", 10, {8, 9, 10}, nullptr},
        SelectionCase{"-z", 3, {1, 2, 3}, nullptr}, SelectionCase{"3-3", 10, {3}, nullptr},
        SelectionCase{"12-3", 10, {}, "页码超出范围: 12（共 10 页）"},
        SelectionCase{"zz", 10, {}, "无法识别: zz"}, SelectionCase{"-", 10, {}, "无法识别: -"},
        SelectionCase{"1-2-3", 10, {}, "无法识别: 1-2-3"},
        SelectionCase{"99999999999", 10, {}, "无法识别: 99999999999"},
        SelectionCase{"", 10, {}, "没有选择任何页面"},
        SelectionCase{" , ", 10, {}, "没有选择任何页面"}));

TEST(PageSelectionFormat, FoldsAndWritesRanges) {
    // Two neighbours are enough for a range: 7 and 8 become "7-8", while 5 stays alone.
    const QList<PageSelection::Range> ranges = PageSelection::rangesOf({1, 2, 3, 5, 7, 8});
    EXPECT_EQ(PageSelection::format(ranges), "1-3,5,7-8");
    EXPECT_EQ(PageSelection::format(PageSelection::rangesOf({})), "");
    // What the form writes back parses to the same pages.
    EXPECT_EQ(PageSelection::parse(PageSelection::format(ranges), 8).pages(),
              (QList<int>{1, 2, 3, 5, 7, 8}));
    // A reverse range is written as typed and reads back the same way.
    const PageSelection reverse = PageSelection::parse("z-3", 5);
    // "z" was resolved to page 5 when parsed, so the number is what gets written.
    EXPECT_EQ(PageSelection::format(reverse.ranges()), "5-3");
    EXPECT_EQ(PageSelection::parse("5-3", 5).pages(), (QList<int>{5, 4, 3}));
}
