// SPDX-License-Identifier: GPL-3.0-or-later
// One hole of the field: where it sits, the frame it shows, and its random rise and fall.
#include "game/Class1.h"

#include "game/HoleCanvas.h"
#include "game/Random.h"

namespace {
constexpr float kRiseChance = 0.2f; // empty to peeking, and peeking to fully up
constexpr float kSinkChance = 0.4f; // peeking or fully up back to empty
}

Class1::Class1(HoleCanvas *canvas, RandomSource random)
    : m_canvas(canvas)
    , m_random(random ? std::move(random) : RandomSource(Rnd))
{
}

void Class1::Task()
{
    switch (frame) {
    case kEmpty:
        if (m_random() < kRiseChance)
            frame = kPeeking;
        break;
    case kPeeking:
        if (m_random() < kRiseChance)
            frame = kUp;
        else if (m_random() < kSinkChance)
            frame = kEmpty;
        break;
    case kUp:
        if (m_random() < kSinkChance)
            frame = kEmpty;
        break;
    case kHit:
        if (m_countdown == 0) {
            m_countdown = kHitSteps;
        } else if (--m_countdown == 0) {
            frame = kEmpty;
        }
        break;
    }
    Draw();
}

void Class1::Draw()
{
    if (m_canvas)
        m_canvas->copySprite(std::int16_t(frame * kSize), X, Y);
}
