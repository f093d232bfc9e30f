// Checks a music file before the synthesiser sees it, and gives its Standard MIDI data.
#pragma once

#include "sound/engine/MediaFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

class MidiFile
{
public:
    // Larger files are refused; real pieces are a small fraction of this.
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

    // The Standard MIDI data of the file at `path`: a .mid file, or a RIFF "RMID" file with its
    // "data" chunk unwrapped. NotFound if there is nothing at the path; Unusable for a folder,
    // an empty, text, truncated or otherwise malformed file.
    static MediaBytes fromPath(const QString &path);

    // The same check on bytes in memory. A valid piece comes back rebuilt from what was checked:
    // a six-byte header followed by its "MTrk" chunks only, nothing else.
    static std::optional<QByteArray> standardMidi(const QByteArray &file);
};
