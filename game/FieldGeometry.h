// SPDX-License-Identifier: GPL-3.0-or-later
// The field's geometry: where each hole sits, and which hole a press on the field falls on.
#pragma once

#include <cstdint>

namespace FieldGeometry {
// Left and top edge of hole 0, and the distance from one hole to the next, in pixels.
constexpr std::int16_t kFieldOrigin = 30;
constexpr std::int16_t kPitch = 60;
constexpr std::int16_t kColumns = 3;
constexpr std::int16_t kHoleCount = 9;

// The top-left corner of hole index's square on the window.
constexpr std::int16_t holeX(int index) { return std::int16_t(kFieldOrigin + kPitch * (index % kColumns)); }
constexpr std::int16_t holeY(int index) { return std::int16_t(kFieldOrigin + kPitch * (index / kColumns)); }

// The index of the hole whose 32 x 32 square holds the point (clickX, clickY), given relative
// to hole 0's top-left corner; -1 when the point lies in a gap, a margin or outside the field.
int holeAt(std::int16_t clickX, std::int16_t clickY);
}
