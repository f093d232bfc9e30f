// SPDX-License-Identifier: GPL-3.0-or-later
// The music file's check, made once per file and again only when the file changes.
#pragma once

#include "sound/engine/MusicFile.h"

#include <optional>

// Every Stop closes the music and opens it again: while the file stays as it was (the same file,
// size and modification time, as its open descriptor says), the open costs one open() and
// fstat(), and the last check's verdict and checked bytes are used again. One file is kept, the
// last one asked for; its bytes are shared with the pieces loaded from them, never copied.
class MusicCache
{
public:
    // What MusicFile::fromPath(path, decoders) gives, from the last check while the file has not
    // changed (a streamed piece reads through the new open of the file).
    MusicFile::Opened get(const QString &path, const std::function<DecoderCheck::Function()> &decoders);
    // How many times a file has been checked.
    int checks() const { return m_checks; }

private:
    QString m_path;
    FileStamp m_stamp;
    // The last check, without its open file.
    std::optional<MusicFile::Opened> m_checked;
    bool m_streamed = false; // the checked piece reads from its file
    int m_checks = 0;
};
