// SPDX-License-Identifier: GPL-3.0-or-later
// Where the result file goes: beside the program when its folder takes new files, else in the user's data folder.
#include "system/ScoreLocation.h"

#include "system/Environment.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace ScoreLocation {

namespace {
const QString kApplicationFolder = QStringLiteral("Burrowix");
}

bool acceptsNewFiles(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Made and removed again at once; the dot keeps it out of a file list meanwhile.
    QTemporaryFile probe(folder + QStringLiteral("/.burrowix-probe-XXXXXX"));
    probe.setAutoRemove(true);
    return probe.open();
}

QString userDataFolder()
{
    QString base = Environment::variable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QLatin1Char('/') + kApplicationFolder);
}

QString path(const QString &programFolder, const QString &fileName, const FolderCheck &canWrite)
{
    if (canWrite(programFolder))
        return programFolder + QDir::separator() + fileName;
    const QString folder = userDataFolder();
    QDir().mkpath(folder);
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + fileName);
}

}
