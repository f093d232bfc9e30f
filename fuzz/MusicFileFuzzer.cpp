// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzing the music file's own checks: any bytes as a music file, told by content, then checked
// as MIDI, WAV or AIFF (the compressed formats are left to their decoders).
#include "sound/engine/MusicFile.h"

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // One file in memory, rewritten for every input, opened by its name as any music file is.
    static const int fd = memfd_create("music", MFD_CLOEXEC);
    static const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        __builtin_trap();
    const MusicFile::Opened opened = MusicFile::fromPath(path, {});
    if (opened.error != MediaError::None)
        return 0;
    // What reaches the mixer is never empty and never reaches past the file.
    const MusicSource &source = opened.source;
    if (source.size() <= 0 || source.offset < 0 || source.length < 0
        || (source.file.isOpen() && source.offset + source.length > qint64(size)))
        __builtin_trap();
    return 0;
}
