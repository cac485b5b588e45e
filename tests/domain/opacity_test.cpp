/*
 * Checks that an opacity is scaled to an alpha from 0 to 255, clamped outside 0 to 1 and opaque
 * for NaN, and that setting it keeps the colour.
 */
#include "domain/models/opacity.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Opacity, BecomesAlphaRoundedHalfAwayFromZero) {
    // Halves go up: 0.5 gives 127.5 and so 128.
    const struct {
        double opacity;
        int alpha;
    } cases[] = {
        {0.5, 128}, {0.3, 77},
        {0.7, 179}, {0.1, 26},
        {0.9, 230}, {0.0, 0},
        {1.0, 255}, {0.2, 51},
        {0.4, 102}, {0.6, 153},
        {0.8, 204}, {-0.5, 0},
        {1.5, 255}, {std::numeric_limits<double>::quiet_NaN(), 255},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(alphaFromOpacity(c.opacity), c.alpha) << c.opacity;
        EXPECT_EQ(qAlpha(withOpacity(0x12345678, c.opacity)), c.alpha) << c.opacity;
        EXPECT_EQ(withOpacity(0x12345678, c.opacity) & 0x00FFFFFFu, 0x345678u) << c.opacity;
    }
}

} // namespace
