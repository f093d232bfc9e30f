// SPDX-License-Identifier: GPL-3.0-or-later
// Why a file could not be written, told in the player's words.
#include "system/WriteFailure.h"

#include "system/FileDescriptor.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WriteFailure {

// Each listed errno gets a fixed sentence, with EACCES and EPERM sharing one; kNotAFile is -1,
// outside the errno range, so it cannot collide with a real value.
QString reason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("ディスクの空きがありません。");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量が上限（クォータ）に達しています。");
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込む権限がありません。");
    case EROFS:
        return QStringLiteral("読み取り専用の場所なので書き込めません。");
    case EILSEQ:
        return QStringLiteral("この環境の文字コードでは表せない文字が含まれています。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダがあります。");
    case ENOTDIR:
        return QStringLiteral("フォルダがあるべき所にファイルがあります。");
    case kNotAFile:
        return QStringLiteral("同じ名前で、ファイルではないものがあります。");
    default:
        return qt_error_string(error);
    }
}

int probe(const QString &folder, qint64 bytes)
{
    QByteArray where = QFile::encodeName(QFileInfo(folder).absoluteFilePath());
    struct stat info = {};
    // Climbs one component per ENOENT: for "/home/p/new/deeper" with only "/home/p" present, it
    // stats that path, then "/home/p/new", then "/home/p". If no slash is left beyond index 0, it
    // returns ENOENT.
    while (::stat(where.constData(), &info) != 0) {
        if (errno != ENOENT)
            return errno;
        const qsizetype slash = where.lastIndexOf('/');
        if (slash <= 0)
            return ENOENT;
        where.truncate(slash);
    }
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;

    // With O_EXCL and a random hex suffix, an existing file is never opened; a name collision
    // returns EEXIST instead.
    const QByteArray name = where + "/.write-check-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
    FileDescriptor fd(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        return errno;
    const QByteArray block(4096, '\n');
    int error = 0;
    // At least one byte is written even when bytes is zero or negative; short writes continue, and
    // EINTR retries the write.
    for (qint64 left = qMax<qint64>(bytes, 1); left > 0 && !error;) {
        const ssize_t written = ::write(fd.get(), block.constData(), size_t(qMin<qint64>(left, block.size())));
        if (written < 0 && errno != EINTR)
            error = errno;
        else if (written > 0)
            left -= written;
    }
    if (!error && ::fsync(fd.get()) != 0)
        error = errno;
    // A close error counts only if nothing failed before, so the first failing step's errno is
    // returned; unlink runs either way.
    if (!fd.close() && !error)
        error = errno;
    ::unlink(name.constData());
    return error;
}

}
