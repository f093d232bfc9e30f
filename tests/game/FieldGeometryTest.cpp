// SPDX-License-Identifier: GPL-3.0-or-later
// Which hole a press falls on.
#include "game/FieldGeometry.h"

#include <gtest/gtest.h>

namespace {

// Each hole's square must cover exactly 32 by 32 pixels: its top-left and bottom-right pixels map
// to its own index, while one pixel past the right edge or below the bottom edge maps to -1, so
// neighbouring holes never touch.
TEST(FieldGeometry, EachHoleSquareAndNothingElse)
{
    for (int index = 0; index < FieldGeometry::kHoleCount; ++index) {
        // Relative to hole 0's top-left corner, as the window passes presses.
        const std::int16_t left = std::int16_t(FieldGeometry::holeX(index) - 30);
        const std::int16_t top = std::int16_t(FieldGeometry::holeY(index) - 30);
        SCOPED_TRACE(index);
        EXPECT_EQ(FieldGeometry::holeAt(left, top), index) << "top-left pixel";
        EXPECT_EQ(FieldGeometry::holeAt(left + 31, top + 31), index) << "bottom-right pixel";
        EXPECT_EQ(FieldGeometry::holeAt(left + 32, top), -1) << "the gap to the right";
        EXPECT_EQ(FieldGeometry::holeAt(left, top + 32), -1) << "the gap below";
    }
}

TEST(FieldGeometry, MarginsAndOutsideTheFieldHitNothing)
{
    const struct
    {
        std::int16_t x, y;
    } misses[] = {{-1, 0}, {0, -1}, {-30, -30}, {180, 0}, {0, 180}, {152, 152}, {193, 10}, {10, 340}, {32767, 32767}};
    for (const auto &miss : misses)
        EXPECT_EQ(FieldGeometry::holeAt(miss.x, miss.y), -1) << miss.x << "," << miss.y;
}

}
