// SPDX-License-Identifier: GPL-3.0-or-later
// The hit sound's checked bytes, read and checked once per file and again only when the file changes.
#pragma once

#include "sound/engine/MediaFile.h"

#include <QString>

#include <optional>

// A hit costs one stat() of the file while the file stays as it was: the same size, modification
// time and file (device and inode, so that a file renamed over it counts as a change). One file is
// kept, the last one asked for; its bytes are shared with whoever plays them, never copied.
class WaveCache
{
public:
    // What WaveFile::fromPath(path) gives, from the cache while the file has not changed.
    MediaBytes get(const QString &path);
    // How many times a file has been read and checked.
    int reads() const { return m_reads; }

private:
    static std::optional<FileStamp> stampOf(const QString &path);

    QString m_path;
    std::optional<FileStamp> m_stamp;
    MediaBytes m_wave;
    int m_reads = 0;
};
