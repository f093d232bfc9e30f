// SPDX-License-Identifier: GPL-3.0-or-later
// Tells a music file's format from its contents and checks it before the mixer sees it.
#pragma once

#include "sound/engine/MediaFile.h"
#include "sound/engine/MusicSource.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace MusicFile {

// How much of a file's start sniff() looks at.
constexpr qint64 kSniffBytes = 4096;
// Tracker modules are read whole into memory by the mixer: larger ones are refused.
constexpr qint64 kMaxModuleBytes = 32 * 1024 * 1024;

// The format the bytes at the start of a file (up to kSniffBytes) belong to, from their
// signatures alone (the name of the file plays no part); nothing if none.
std::optional<MusicFormat> sniff(const QByteArray &start);

// What the mixer reads for the music file at `path`, or why there is none: NotFound if there
// is nothing at the path; Unusable for a folder, pipe or device, a file of no format the mixer
// plays, or one whose headers are not sane for its format. Cheap: only headers are read,
// except for MIDI and modules, which are read whole and checked in memory.
struct Opened
{
    MediaError error = MediaError::None;
    MusicSource source;
    // Why the file is Unusable, for the one line the sound layer writes about it.
    QByteArray reason;
};
Opened fromPath(const QString &path);

// The header checks of the streamed compressed formats and of modules, on bytes from the
// file's start (at least the first kSniffBytes, or the whole file if shorter; a module whole).
bool oggIsSane(const QByteArray &start);
bool flacIsSane(const QByteArray &start);
bool mp3IsSane(const QByteArray &start, qint64 fileSize);
bool moduleIsSane(const QByteArray &file);

}
