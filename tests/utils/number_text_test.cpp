/*
 * Checks that digits are grouped by threes with spaces from five digits on, so 9999 stays whole,
 * and that a minus sign stays in front.
 */
#include "utils/number_text.h"

#include <gtest/gtest.h>

TEST(NumberTextTest, GroupsOfThreeFromFiveDigitsOn) {
    const struct {
        qint64 value;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {1321, "1321"},
        {9999, "9999"},
        {39011, "39 011"},
        {100000, "100 000"},
        {1234567, "1 234 567"},
        {-39011, "-39 011"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spacedNumber(c.value), QString::fromLatin1(c.shown)) << c.value;
}
