// SPDX-License-Identifier: GPL-3.0-or-later
// The game's one random source: a fixed-start generator of single-precision values in [0, 1).
#include "game/Random.h"

namespace {
constexpr std::uint32_t kMultiplier = 1140671485u;
constexpr std::uint32_t kIncrement = 12820163u;
constexpr std::uint32_t kMask = (1u << 24) - 1;
constexpr float kScale = 1.0f / float(1u << 24);
}

float RandomGenerator::next()
{
    m_state = (m_state * kMultiplier + kIncrement) & kMask;
    return float(m_state) * kScale;
}

float Rnd()
{
    static RandomGenerator generator;
    return generator.next();
}
