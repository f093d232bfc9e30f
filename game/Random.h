// SPDX-License-Identifier: GPL-3.0-or-later
// The game's one random source: a fixed-start generator of single-precision values in [0, 1).
#pragma once

#include <cstdint>

// A 24-bit linear congruential generator: x <- (x * 1140671485 + 12820163) mod 2^24, starting at
// 327680; each value is x / 2^24. It is never reseeded, so every run draws the same sequence.
class RandomGenerator
{
public:
    static constexpr std::uint32_t kStart = 327680;

    // The next value of the sequence, in [0, 1).
    float next();

private:
    std::uint32_t m_state = kStart;
};

// The next value of the process-wide generator shared by every hole.
float Rnd();
