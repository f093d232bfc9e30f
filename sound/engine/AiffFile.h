// SPDX-License-Identifier: GPL-3.0-or-later
// Checks an AIFF or AIFF-C music file before the mixer sees it, streaming its sound from the file.
#pragma once

#include "sound/engine/MusicSource.h"

#include <optional>

namespace AiffFile {

// Music from an open AIFF file of `size` bytes: uncompressed big-endian PCM of 8, 16, 24 or 32
// bits (AIFF-C: "NONE", little-endian "sowt", or 32-bit float "fl32"), 1 to 8 channels at a
// sane rate, with at least one whole frame present. What the mixer reads is a clean header made
// here followed by the frames the file really holds. Nothing if the file is not such a sound.
std::optional<MusicSource> music(FileHandle file, qint64 size);

}
