// SPDX-License-Identifier: GPL-3.0-or-later
// Scratch home folders for a process that runs the game's code outside a session: the tests and the benchmarks.
#include "support/ScratchHome.h"

#include <QDir>
#include <QFile>

namespace {
void setDefault(const char *name, const QByteArray &value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}
}

ScratchHome::ScratchHome()
{
    const QByteArray root = QFile::encodeName(m_folder.path());
    QDir(m_folder.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(m_folder.path() + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("windir", root + "/windows");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("SDL_AUDIODRIVER", "dummy");
}
