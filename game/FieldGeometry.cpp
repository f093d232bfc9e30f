// SPDX-License-Identifier: GPL-3.0-or-later
// The field's geometry: where each hole sits, and which hole a press on the field falls on.
#include "game/FieldGeometry.h"

#include "game/Class1.h"

namespace FieldGeometry {

int holeAt(std::int16_t clickX, std::int16_t clickY)
{
    if (clickX < 0 || clickY < 0)
        return -1;
    const int column = clickX / kPitch;
    const int row = clickY / kPitch;
    if (clickX - kPitch * column >= Class1::kSize || clickY - kPitch * row >= Class1::kSize)
        return -1;
    if (column >= kColumns || row >= kColumns)
        return -1;
    return row * kColumns + column;
}

}
