// SPDX-License-Identifier: GPL-3.0-or-later
// Where the result file goes: beside a program whose folder takes files, else in the user's data folder.
#include "system/ScoreLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <unistd.h>

namespace {

// Sets an environment variable (or unsets it for nullopt) and restores it when it goes.
class VariableOverride
{
public:
    VariableOverride(const char *name, const std::optional<QByteArray> &value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_previous(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~VariableOverride()
    {
        if (m_wasSet)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    VariableOverride(const VariableOverride &) = delete;
    VariableOverride &operator=(const VariableOverride &) = delete;

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_previous;
};

class ScoreLocationTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_scratch.isValid()); }

    QString scratch(const QString &name) const { return m_scratch.filePath(name); }

    QTemporaryDir m_scratch;
};

TEST_F(ScoreLocationTest, BesideTheProgramWhenItsFolderTakesFilesElseInTheUsersDataFolder)
{
    const QString program = scratch(QStringLiteral("opt/burrowix"));
    ASSERT_TRUE(QDir().mkpath(program));
    const QByteArray home = QFile::encodeName(scratch(QStringLiteral("home")));
    const VariableOverride homeVariable("HOME", home);
    const QByteArray data = QFile::encodeName(scratch(QStringLiteral("data")));

    const struct
    {
        const char *name;
        bool writable;
        std::optional<QByteArray> dataHome;
        QString expected;
    } cases[] = {
        {"a folder that takes files (the build tree, a portable copy)", true, data, program + QStringLiteral("/tokuten.txt")},
        {"a read-only folder with XDG_DATA_HOME set", false, data, scratch(QStringLiteral("data/Burrowix/tokuten.txt"))},
        {"a read-only folder, XDG_DATA_HOME unset", false, std::nullopt, scratch(QStringLiteral("home/.local/share/Burrowix/tokuten.txt"))},
        {"a read-only folder, XDG_DATA_HOME empty", false, QByteArray(), scratch(QStringLiteral("home/.local/share/Burrowix/tokuten.txt"))},
        {"a read-only folder, XDG_DATA_HOME relative (ignored)", false, QByteArray("rel/data"), scratch(QStringLiteral("home/.local/share/Burrowix/tokuten.txt"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(scratch(QStringLiteral("data"))).removeRecursively();
        QDir(scratch(QStringLiteral("home"))).removeRecursively();
        const VariableOverride dataVariable("XDG_DATA_HOME", c.dataHome);
        QString asked;
        const QString path = ScoreLocation::path(program, QStringLiteral("tokuten.txt"), [&](const QString &folder) {
            asked = folder;
            return c.writable;
        });
        EXPECT_EQ(asked, program);
        EXPECT_EQ(path, c.expected);
        // The user's folder is made ready for the write; nothing is made for a file beside the program.
        EXPECT_EQ(QFileInfo(QFileInfo(path).path()).isDir(), true);
        EXPECT_EQ(QFileInfo::exists(scratch(QStringLiteral("home"))) || QFileInfo::exists(scratch(QStringLiteral("data"))), !c.writable);
    }
}

TEST_F(ScoreLocationTest, AFolderTakesFilesOnlyWhenAFileCanReallyBeMadeThere)
{
    const QString writable = scratch(QStringLiteral("writable"));
    ASSERT_TRUE(QDir().mkpath(writable));
    const QString plainFile = scratch(QStringLiteral("plain"));
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_TRUE(ScoreLocation::acceptsNewFiles(writable));
    EXPECT_EQ(QDir(writable).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList()) << "the probe is removed";
    EXPECT_FALSE(ScoreLocation::acceptsNewFiles(scratch(QStringLiteral("missing"))));
    EXPECT_FALSE(ScoreLocation::acceptsNewFiles(plainFile));
    EXPECT_FALSE(ScoreLocation::acceptsNewFiles(QString()));
}

// The permission bits stop an ordinary user; they do not stop root, for whom access() says yes
// everywhere on a read-write file system. Only making a file tells.
TEST_F(ScoreLocationTest, AFolderThatRefusesNewFilesIsNotUsed)
{
    if (geteuid() != 0) {
        const QString readOnly = scratch(QStringLiteral("read-only"));
        ASSERT_TRUE(QDir().mkpath(readOnly));
        ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                        | QFile::ReadOther | QFile::ExeOther));
        EXPECT_FALSE(ScoreLocation::acceptsNewFiles(readOnly));
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return;
    }
    // sysfs makes no regular files, not even for root, although access() grants root writing.
    const QString kernelFolder = QStringLiteral("/sys/kernel");
    if (!QFileInfo(kernelFolder).isDir())
        GTEST_SKIP() << "no sysfs to try as root";
    EXPECT_FALSE(ScoreLocation::acceptsNewFiles(kernelFolder));
}

}
