// SPDX-License-Identifier: GPL-3.0-or-later
// Where a hole paints its frame: the game window in the program, a recorder in tests.
#pragma once

#include <cstdint>

class HoleCanvas
{
public:
    virtual ~HoleCanvas() = default;

    // Copies the 32 x 32 square at (sourceX, 0) of the sprite sheet to (x, y), unscaled and opaque.
    virtual void copySprite(std::int16_t sourceX, std::int16_t x, std::int16_t y) = 0;
};
