// SPDX-License-Identifier: GPL-3.0-or-later
// Opens and reads sound files, refusing anything that is not a plain file.
#pragma once

#include "sound/engine/FileHandle.h"

#include <QByteArray>
#include <QString>

enum class MediaError {
    None,
    NotFound,   // nothing at that path
    Unusable,   // a folder, a device, unreadable, too large, or not a piece that can be played
};

// A file's bytes (or what a checker made of them), or why there are none.
struct MediaBytes
{
    MediaError error = MediaError::None;
    QByteArray bytes;

    static MediaBytes failed(MediaError error) { return {error, {}}; }
};

// A regular file opened for reading, or why it could not be.
struct OpenedFile
{
    MediaError error = MediaError::None;
    FileHandle file;
    qint64 size = 0; // when it was opened
};

namespace MediaFile {

// The regular file at `path` (a symbolic link to one is followed), opened for reading. Never
// blocks on a pipe or a device: those, folders and sockets are Unusable.
OpenedFile open(const QString &path);

// The whole file at `path` if it is a regular file of at most `maxBytes` bytes.
MediaBytes read(const QString &path, qint64 maxBytes);

}
