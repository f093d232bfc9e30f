// SPDX-License-Identifier: GPL-3.0-or-later
// The hit sound's checked bytes, read and checked once per file and again only when the file changes.
#include "sound/engine/WaveCache.h"

#include "sound/engine/WaveFile.h"

#include <QFile>


std::optional<FileStamp> WaveCache::stampOf(const QString &path)
{
    struct stat status {};
    // Follows a symbolic link, as reading the file does; never blocks, whatever the file is.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp::of(status);
}

MediaBytes WaveCache::get(const QString &path)
{
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp)
        return WaveFile::fromPath(path); // missing or not a plain file: answered without reading
    if (path == m_path && stamp == m_stamp)
        return m_wave;
    // Stamped before reading: a change while it is read shows at the next hit.
    ++m_reads;
    m_path = path;
    m_stamp = stamp;
    m_wave = WaveFile::fromPath(path);
    return m_wave;
}
