/*
 * Checks that PageMap lists its pages in the order they were added and still finds each one after
 * changes. Every case starts from pages 1, 5, 3, 7, applies its steps, and then both the map and a
 * copy of it are compared with the expected order.
 */
#include "domain/models/page_map.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Map = PageMap<int>;

std::shared_ptr<int> item(int value) {
    return std::make_shared<int>(value);
}

// Every page is found where the map's order says it is, and no other page is found.
void expectConsistent(const Map& map, const QList<int>& pages) {
    EXPECT_EQ(map.pages(), pages);
    for (const auto& [page, items] : map) {
        ASSERT_TRUE(map.contains(page)) << page;
        // Compares addresses: the lookup must lead to the very list that iteration yields, so a
        // position left stale by a removal shows up.
        EXPECT_EQ(map.list(page), &items) << page;
    }
    for (int page = 0; page < 10; ++page)
        EXPECT_EQ(map.contains(page), pages.contains(page)) << page;
}

struct PageMapCase {
    const char* name;
    std::function<void(Map&)> steps; // on a map holding pages 1, 5, 3, 7 in this order
    QList<int> pages;
};

const PageMapCase kCases[] = {
    {"AppendToAKnownPageKeepsItsPlace", [](Map& m) { m.append(5, item(0)); }, {1, 5, 3, 7}},
    {"NewPageGoesLast", [](Map& m) { m.append(2, item(0)); }, {1, 5, 3, 7, 2}},
    {"RemovingAMiddlePageMovesTheLaterOnesUp", [](Map& m) { m.removePage(5); }, {1, 3, 7}},
    {"TakingAPagesLastItemDropsIt", [](Map& m) { m.take(3, m.list(3)->first()); }, {1, 5, 7}},
    {"RemovedPageComesBackLast",
     [](Map& m) {
         // Removal forgets the old place, so page 1 returns behind 7.
         m.removePage(1);
         m.append(1, item(0));
     },
     {5, 3, 7, 1}},
    {"RemovingEveryPage",
     [](Map& m) {
         // This order differs from the order of insertion, so pages still in the map change
         // position between removals.
         for (int page : {3, 1, 7, 5})
             m.removePage(page);
     },
     {}},
    {"PutReplacesInPlace",
     [](Map& m) {
         m.put(3, {item(1), item(2)});
     },
     {1, 5, 3, 7}},
};

class PageMapOrder : public ::testing::TestWithParam<PageMapCase> {};

TEST_P(PageMapOrder, FindsEveryPageAfterEachChange) {
    Map map;
    for (int page : {1, 5, 3, 7})
        map.append(page, item(page));
    GetParam().steps(map);
    expectConsistent(map, GetParam().pages);
    // A copy finds its own lists, not the original's.
    const Map copy = map;
    expectConsistent(copy, GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(PageMap, PageMapOrder, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
