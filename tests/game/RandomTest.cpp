// SPDX-License-Identifier: GPL-3.0-or-later
// The game's random source: the fixed sequence it draws, and its range.
#include "game/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RandomGenerator, StartsFromTheSameFixedStateEveryTime)
{
    // x <- (x * 1140671485 + 12820163) mod 2^24 from 327680, divided by 2^24.
    const std::vector<float> expected = {11837123 / 16777216.0f, 8949370 / 16777216.0f, 9722709 / 16777216.0f,
                                         4858052 / 16777216.0f, 5065847 / 16777216.0f};
    RandomGenerator first;
    RandomGenerator second;
    for (float value : expected) {
        EXPECT_EQ(first.next(), value);
        EXPECT_EQ(second.next(), value);
    }
}

TEST(RandomGenerator, StaysInsideTheUnitInterval)
{
    RandomGenerator generator;
    for (int i = 0; i < 1 << 16; ++i) {
        const float value = generator.next();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
    }
}

}
