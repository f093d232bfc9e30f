// Checks a hit-sound file before the wave loader sees it: only plain RIFF/WAVE sound passes.
#pragma once

#include "sound/engine/MediaFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

class WaveFile
{
public:
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
    static constexpr int kMaxChannels = 8;
    static constexpr quint32 kMinRate = 1000;
    static constexpr quint32 kMaxRate = 384000;
    // Longer sounds are refused, so that converting one can never need much memory.
    static constexpr quint32 kMaxSeconds = 120;

    // A clean copy of the wave file at `path`. NotFound if there is nothing at the path;
    // Unusable for anything else that is not a wave of integer PCM (8, 16, 24, 32 bits) or
    // 32-bit float with 1 to 8 channels at a sane rate and at least one whole frame of sound.
    static MediaBytes fromPath(const QString &path);

    // The same check on bytes in memory. A valid wave comes back rebuilt from what was checked:
    // a RIFF header, its "fmt " chunk and its "data" chunk, the sound cut to the whole frames
    // that the file really holds (a data length that claims more than that is not believed).
    static std::optional<QByteArray> playable(const QByteArray &file);
};
