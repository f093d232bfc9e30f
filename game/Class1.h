// SPDX-License-Identifier: GPL-3.0-or-later
// One hole of the field: where it sits, the frame it shows, and its random rise and fall.
#pragma once

#include <cstdint>
#include <functional>

class HoleCanvas;

class Class1
{
public:
    // The sprite frames, which are also the hole's states.
    static constexpr std::int16_t kEmpty = 0;
    static constexpr std::int16_t kPeeking = 1;
    static constexpr std::int16_t kUp = 2;
    static constexpr std::int16_t kHit = 3;
    // Width and height of a frame in the sprite sheet and of a hole on the window.
    static constexpr std::int16_t kSize = 32;

    using RandomSource = std::function<float()>;

    // A hole at (0, 0), empty, painting onto canvas (none: paints nothing) and drawing its
    // random values from random (by default the process-wide generator).
    explicit Class1(HoleCanvas *canvas = nullptr, RandomSource random = {});

    std::int16_t X = 0;     // left edge of the hole's square on the window
    std::int16_t Y = 0;     // top edge of that square
    std::int16_t frame = 0; // kEmpty, kPeeking, kUp or kHit

    // One random step of the hole, then Draw.
    void Task();
    // Paints the current frame at (X, Y).
    void Draw();

private:
    // Steps of a hit that take the knocked-out face away again.
    static constexpr std::int16_t kHitSteps = 5;

    HoleCanvas *m_canvas = nullptr;
    RandomSource m_random;
    // Steps left in the hit state; 0 when no countdown runs. Only Task touches it, so a hole
    // emptied from outside while hit keeps the value for its next hit.
    std::int16_t m_countdown = 0;
};
