// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file only when it is a regular file of a sane size, never blocking on anything else.
#include "system/RegularFile.h"

#include "system/FileDescriptor.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {
Status openFailure(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return Status::Missing;
    case EISDIR:
    case ENXIO: // a socket, or a device with nothing behind it
        return Status::NotRegular;
    default:
        return Status::Unreadable;
    }
}

// Opens path for reading without blocking and checks that it is a regular file; on success
// *size holds its size.
Status openRegular(const QString &path, FileDescriptor &out, qint64 *size)
{
    if (path.isEmpty())
        return Status::Missing;
    const QByteArray name = QFile::encodeName(path);
    // A device is not even opened: opening some (a tape, a modem) does something of its own.
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0)
        return openFailure(errno);
    if (!S_ISREG(info.st_mode))
        return Status::NotRegular;
    // The file may be swapped between the look and the open, so the open file is looked at again.
    // O_NONBLOCK: opening a FIFO without a writer, or some devices, would otherwise wait for good.
    // O_NOCTTY: a terminal named here must not become the program's controlling terminal.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return openFailure(errno);
    out.reset(fd);
    if (::fstat(fd, &info) != 0)
        return Status::Unreadable;
    if (!S_ISREG(info.st_mode))
        return Status::NotRegular;
    *size = qint64(info.st_size);
    return Status::Ok;
}
}

Contents read(const QString &path, qint64 maxBytes)
{
    FileDescriptor fd;
    qint64 size = 0;
    if (const Status status = openRegular(path, fd, &size); status != Status::Ok)
        return {status, {}};
    if (size > maxBytes)
        return {Status::TooLarge, {}};

    // One byte more than the file held is asked for, which tells a file that grew meanwhile.
    QByteArray bytes(size + 1, Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = ::read(fd.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return {Status::Unreadable, {}};
        if (count == 0)
            break;
        filled += count;
    }
    // A file that grew while it was read is being written by someone: it is not taken half done.
    if (filled > size)
        return {Status::Unreadable, {}};
    bytes.truncate(filled);
    return {Status::Ok, bytes};
}

bool opensForReading(const QString &path)
{
    FileDescriptor fd;
    qint64 size = 0;
    return openRegular(path, fd, &size) == Status::Ok;
}

}
