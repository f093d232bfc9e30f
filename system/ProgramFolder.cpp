// SPDX-License-Identifier: GPL-3.0-or-later
// The folder that holds the program file, and the files that sit beside the program.
#include "system/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace ProgramFolder {

namespace {

// The program file as the file system names it, in bytes; empty if the kernel does not say.
QByteArray programFileBytes()
{
    QByteArray target(4096, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", target.data(), size_t(target.size()));
        if (length < 0)
            return {};
        if (length < target.size()) {
            target.truncate(length);
            return target;
        }
        target.resize(target.size() * 2);
    }
}

struct Found
{
    QString path;
    bool isItsName = true;
};

Found findFolder(const QByteArray &programFile)
{
    const qsizetype slash = programFile.lastIndexOf('/');
    if (slash < 0)
        return {};
    const QByteArray folder = slash == 0 ? QByteArray("/") : programFile.left(slash);
    const QString name = QFile::decodeName(folder);
    if (QFile::encodeName(name) == folder)
        return {QDir::toNativeSeparators(name), true};

    // Bytes that no text holds (a name that is not valid in the locale's encoding): the folder is
    // reached through a descriptor kept open for the life of the program, whose path is plain
    // text and leads to the same folder.
    const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    return {QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(fd), false};
}

// The program's folder, found once.
const Found &programFolder()
{
    static const Found folder = [] {
        Found found = findFolder(programFileBytes());
        if (found.path.isEmpty())
            found = {QDir::toNativeSeparators(QCoreApplication::applicationDirPath()), true};
        return found;
    }();
    return folder;
}
}

QByteArray bytes()
{
    const QByteArray programFile = programFileBytes();
    return programFile.left(qMax<qsizetype>(programFile.lastIndexOf('/'), 0));
}

QString folderOf(const QByteArray &programFile)
{
    return findFolder(programFile).path;
}

bool pathIsItsName()
{
    return programFolder().isItsName;
}

QString path()
{
    return programFolder().path;
}

}
