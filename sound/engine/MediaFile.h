// Reads a sound file whole, within a size limit, refusing anything that is not a plain file.
#pragma once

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

class MediaFile
{
public:
    // The whole file at `path` if it is a regular file (a symbolic link to one is followed) of
    // at most `maxBytes` bytes. Never blocks on a pipe or a device: those are Unusable.
    static MediaBytes read(const QString &path, qint64 maxBytes);
};
