// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzing the music check: any bytes as a MIDI or RMID file.
#include "sound/engine/MidiFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto midi = MidiFile::standardMidi(file)) {
        // What the check gives back is a piece it accepts again, unchanged.
        const auto again = MidiFile::standardMidi(*midi);
        if (!again || *again != *midi)
            __builtin_trap();
    }
    return 0;
}
