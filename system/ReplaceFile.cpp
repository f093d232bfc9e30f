// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file's contents at once: a new file is written beside it and renamed over it.
#include "system/ReplaceFile.h"

#include "system/FileDescriptor.h"
#include "system/WriteFailure.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ReplaceFile {

namespace {
// Writes all of bytes; 0 or the errno value.
int writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        done += written;
    }
    return 0;
}
}

int write(const QString &path, const QByteArray &bytes)
{
    QByteArray target = QFile::encodeName(path);
    struct stat info = {};
    bool exists = ::stat(target.constData(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode))
        return EISDIR;
    if (exists && !S_ISREG(info.st_mode))
        return WriteFailure::kNotAFile;
    const QFileInfo link(path);
    if (link.isSymLink() && exists)
        target = QFile::encodeName(link.canonicalFilePath());

    FileDescriptor fd;
    QByteArray temporary;
    for (int attempt = 0; fd.get() < 0; ++attempt) {
        temporary = target + ".new-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        fd.reset(::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() < 0 && (errno != EEXIST || attempt == 10))
            return errno;
    }
    int error = writeAll(fd.get(), bytes);
    if (!error && exists && ::fchmod(fd.get(), info.st_mode & 07777) != 0)
        error = errno;
    // The data must be on the disk before the name points at it, or a crash could leave an
    // empty result where the old one was; a full disk or quota may show only here.
    if (!error && ::fsync(fd.get()) != 0)
        error = errno;
    if (!fd.close() && !error)
        error = errno;
    if (!error && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error)
        ::unlink(temporary.constData());
    return error;
}

}
