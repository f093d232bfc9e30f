// SPDX-License-Identifier: GPL-3.0-or-later
// Opens and reads sound files, refusing anything that is not a plain file.
#pragma once

#include "sound/engine/FileHandle.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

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

// What tells one state of a file from another: which file it is (device and inode, so that a
// file renamed over it counts as a change), its size and its modification time.
struct FileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;

    static FileStamp of(const struct stat &status)
    {
        return {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec};
    }
    bool operator==(const FileStamp &) const = default;
};

// A regular file opened for reading, or why it could not be.
struct OpenedFile
{
    MediaError error = MediaError::None;
    FileHandle file;
    qint64 size = 0; // when it was opened
    FileStamp stamp; // the same
};

namespace MediaFile {

// The regular file at `path` (a symbolic link to one is followed), opened for reading. Never
// blocks on a pipe or a device: those, folders and sockets are Unusable.
OpenedFile open(const QString &path);

// The whole file at `path` if it is a regular file of at most `maxBytes` bytes.
MediaBytes read(const QString &path, qint64 maxBytes);

}
