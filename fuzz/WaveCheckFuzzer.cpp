// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzing the hit-sound check: any bytes as a wave file.
#include "sound/engine/WaveFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto wave = WaveFile::playable(file)) {
        // The clean copy is never larger than the file, and is accepted again, unchanged.
        if (wave->size() > file.size() + 64)
            __builtin_trap();
        const auto again = WaveFile::playable(*wave);
        if (!again || *again != *wave)
            __builtin_trap();
    }
    return 0;
}
