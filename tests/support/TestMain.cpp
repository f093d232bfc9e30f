// Runs a test program's cases inside a headless QApplication whose home folders are scratch folders.
#include "platform/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
void setDefault(const char *name, const QByteArray &value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}
}

int main(int argc, char *argv[])
{
    // No test writes to the real home folder or to the real Windows-style folder.
    QTemporaryDir scratch;
    const QByteArray root = QFile::encodeName(scratch.path());
    QDir(scratch.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(scratch.path() + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("windir", root + "/windows");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("SDL_AUDIODRIVER", "dummy");

    QApplication app(argc, argv);
    Fonts::install();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
