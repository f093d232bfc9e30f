// SPDX-License-Identifier: GPL-3.0-or-later
// Checks wave files before the mixer sees them: the hit sound whole in memory, music streamed from its file.
#pragma once

#include "sound/engine/MediaFile.h"
#include "sound/engine/MusicSource.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace WaveFile {

constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
constexpr int kMaxChannels = 8;
constexpr quint32 kMinRate = 1000;
constexpr quint32 kMaxRate = 384000;
// Longer hit sounds are refused, so that converting one can never need much memory.
constexpr quint32 kMaxSeconds = 120;

// A clean copy of the hit-sound file at `path`. NotFound if there is nothing at the path;
// Unusable for anything else that is not a wave of integer PCM (8, 16, 24, 32 bits) or
// 32-bit float with 1 to 8 channels at a sane rate and at least one whole frame of sound.
MediaBytes fromPath(const QString &path);

// The same check on bytes in memory. A valid wave comes back rebuilt from what was checked:
// a RIFF header, its "fmt " chunk and its "data" chunk, the sound cut to the whole frames
// that the file really holds (a data length that claims more than that is not believed).
std::optional<QByteArray> playable(const QByteArray &file);

// Music from an open wave file of `size` bytes, of any length a RIFF file can have: the same
// formats as a hit sound, and 8-bit A-law and mu-law. What the mixer reads is a clean header
// made here (a plain "fmt " chunk and the "data" chunk's header) followed by the whole frames
// of the file's sound data, read from the file as it plays; no other chunk of the file reaches
// the mixer. Nothing if the file is not such a wave.
std::optional<MusicSource> music(FileHandle file, qint64 size);

}
