// SPDX-License-Identifier: GPL-3.0-or-later
// Opens and reads sound files, refusing anything that is not a plain file.
#include "sound/engine/MediaFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace MediaFile {

OpenedFile open(const QString &path)
{
    OpenedFile opened;
    if (path.isEmpty()) {
        opened.error = MediaError::NotFound;
        return opened;
    }
    // Non-blocking, so that opening a pipe cannot wait for a writer; the type is checked on what
    // was opened, so nothing can swap the file in between.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        opened.error = errno == ENOENT || errno == ENOTDIR ? MediaError::NotFound : MediaError::Unusable;
        return opened;
    }
    opened.file = FileHandle(fd);
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        opened.error = MediaError::Unusable;
        opened.file = FileHandle();
        return opened;
    }
    opened.size = info.st_size;
    opened.stamp = FileStamp::of(info);
    return opened;
}

MediaBytes read(const QString &path, qint64 maxBytes)
{
    const OpenedFile opened = open(path);
    if (opened.error != MediaError::None)
        return MediaBytes::failed(opened.error);
    if (opened.size > maxBytes)
        return MediaBytes::failed(MediaError::Unusable);
    // Asks for one byte more than the file held, which tells a file that grew since it was looked
    // at; the buffer is only as large as the file.
    QByteArray bytes = opened.file.readAt(0, opened.size + 1);
    if (bytes.size() > maxBytes || bytes.size() < opened.size)
        return MediaBytes::failed(MediaError::Unusable);
    return {MediaError::None, std::move(bytes)};
}

}
