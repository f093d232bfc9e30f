// SPDX-License-Identifier: GPL-3.0-or-later
// Tells a music file's format from its contents and checks it before the mixer sees it.
#pragma once

#include "sound/engine/DecoderCheck.h"
#include "sound/engine/MediaFile.h"
#include "sound/engine/MusicSource.h"

#include <QByteArray>
#include <QString>

#include <functional>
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
// plays, or one that the checks of MIDI, WAV and AIFF here or the audio module's check refuse.
// `decoders` gives that check (null to skip it); it is asked only for a format that needs it, so
// MIDI, WAV and AIFF never load the module. Cheap: the decoders read little more than the headers, MIDI
// and modules are read whole and checked in memory.
struct Opened
{
    MediaError error = MediaError::None;
    MusicSource source;
    // Why the file is Unusable, for the one line the sound layer writes about it; on success,
    // what the decoders left out of the piece, if anything (a line worth writing too).
    QByteArray reason;
};
Opened fromPath(const QString &path, const std::function<DecoderCheck::Function()> &decoders);
// The same for a file already opened with MediaFile::open().
Opened fromFile(OpenedFile opened, const std::function<DecoderCheck::Function()> &decoders);

}
