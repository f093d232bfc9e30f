// SPDX-License-Identifier: GPL-3.0-or-later
// The argument text the program was started with.
#include "system/CommandLine.h"

#include <QByteArrayList>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace CommandLine {

namespace {
QByteArray kept;
}

void keep(int argc, const char *const *argv)
{
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    kept = arguments.join(' ');
}

QString text()
{
    return QFile::decodeName(kept);
}

QString fileName()
{
    const QString name = text();
    if (QFile::encodeName(name) == kept)
        return name;
    // The descriptor is kept open for the life of the program; O_PATH opens nothing of the file
    // itself, so a pipe or a device named here neither blocks nor acts, and the reader's own
    // checks still apply to what it opens through this path.
    const int fd = ::open(kept.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return name;
    return QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(fd);
}

}
