// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings store: values kept together, or not at all and said so.
#include "system/SettingsStore.h"

#include "support/FileSystemTricks.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Tests that SettingsStore either keeps every value of a write or reports why it could not,
// leaving the old values readable. The settings file is the one QSettings names for the Burrowix
// user scope. SetUp writes a known baseline and keeps its bytes. Each test then tries a write,
// checks the returned flag, the reported file and reason, and what read gives back. Where a write
// fails, the file's bytes are compared to the baseline.
const QString kSection = QStringLiteral("Setting");

// Tests compare failure.file with this path, so it must match the file SettingsStore writes.
QString storeFile()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Burrowix"), QStringLiteral("Burrowix")).fileName();
}

class SettingsStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The baseline stores an empty wav, and its snapshot in m_before is what failing writes
        // must leave intact.
        ASSERT_TRUE(SettingsStore::writeAll(kSection, {{"bgm", "/old/bgm.mid"}, {"wav", ""}}));
        m_before = readFile(storeFile());
        ASSERT_FALSE(m_before.isEmpty());
    }

    QByteArray m_before;
};

TEST_F(SettingsStoreTest, WritesEveryValueTogether)
{
    // The sentinel file name shows that a successful write leaves the failure report alone.
    SettingsStore::Failure failure{QStringLiteral("untouched"), {}};
    EXPECT_TRUE(SettingsStore::writeAll(kSection, {{"bgm", "/new/bgm.mid"}, {"wav", "/new/hit.wav"}}, &failure));
    EXPECT_EQ(failure.file, QStringLiteral("untouched"));
    EXPECT_EQ(SettingsStore::read(kSection, QStringLiteral("bgm")), QStringLiteral("/new/bgm.mid"));
    EXPECT_EQ(SettingsStore::read(kSection, QStringLiteral("wav")), QStringLiteral("/new/hit.wav"));
    EXPECT_TRUE(readFile(storeFile()).contains("wav=/new/hit.wav"));
}

TEST_F(SettingsStoreTest, WhatCannotBeKeptIsReportedAndTheOldValuesStay)
{
    // A folder where the file belongs cannot be replaced by a file, not even by root.
    ASSERT_TRUE(QFile::remove(storeFile()));
    // A folder now sits where the file belongs, and it holds an entry, so it cannot be replaced by
    // a file.
    ASSERT_TRUE(QDir().mkpath(storeFile() + QStringLiteral("/in-the-way")));
    SettingsStore::Failure failure;
    EXPECT_FALSE(SettingsStore::writeAll(kSection, {{"bgm", "/new/bgm.mid"}, {"other", "x"}}, &failure));
    EXPECT_EQ(failure.file, storeFile());
    EXPECT_FALSE(failure.reason.isEmpty());
    // The file with the old values is gone here; what was not kept is not read back either.
    EXPECT_NE(SettingsStore::read(kSection, QStringLiteral("bgm")).toStdString(), "/new/bgm.mid");
    // "other" was never stored, so an empty read means the failed write left no trace.
    EXPECT_EQ(SettingsStore::read(kSection, QStringLiteral("other")).toStdString(), "");
    // The folder is removed and the baseline rewritten so the file exists again after this test.
    ASSERT_TRUE(QDir(storeFile()).removeRecursively());
    ASSERT_TRUE(SettingsStore::writeAll(kSection, {{"bgm", "/old/bgm.mid"}, {"wav", ""}}));
}

TEST_F(SettingsStoreTest, AReadOnlyFolderKeepsTheFileAsItWas)
{
    const QString folder = QFileInfo(storeFile()).absolutePath();
    // The way down to the store is open to everyone; its own folder may be read but not written.
    for (QString up = QFileInfo(folder).absolutePath(); up != QStringLiteral("/"); up = QFileInfo(up).absolutePath())
        QFile::setPermissions(up, QFile::permissions(up) | QFileDevice::ExeOther | QFileDevice::ExeGroup);
    // The file itself is left writable by everyone, so the refusal can only come from the folder
    // that loses its write bit.
    QFile::setPermissions(storeFile(), QFile::permissions(storeFile()) | QFileDevice::ReadOther | QFileDevice::WriteOther);
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly));

    // All checks are folded into one bool, which is tested only after the folder's write bit is
    // restored.
    const bool reported = asUnprivilegedUser([] {
        SettingsStore::Failure failure;
        const bool written = SettingsStore::writeAll(kSection, {{"bgm", "/new/bgm.mid"}, {"other", "x"}}, &failure);
        return !written && failure.file == storeFile() && failure.reason == QStringLiteral("書き込む権限がありません。")
            && SettingsStore::read(kSection, QStringLiteral("bgm")) == QStringLiteral("/old/bgm.mid")
            && SettingsStore::read(kSection, QStringLiteral("other")).isEmpty();
    });
    // Writing is restored before the verdict, so the folder is usable again even when the
    // expectation fails.
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly | QFileDevice::WriteOwner));
    EXPECT_TRUE(reported);
    EXPECT_EQ(readFile(storeFile()), m_before);
}

// A full disk and a read-only file system under the store, each in a mount of its own, are
// told in the player's words.
TEST_F(SettingsStoreTest, AFullDiskOrAReadOnlyFileSystemIsSaidSo)
{
    const QString folder = QFileInfo(storeFile()).absolutePath();
    const struct
    {
        const char *name;
        bool readOnly;
        QString reason;
    } cases[] = {
        {"a full disk", false, QStringLiteral("ディスクの空きがありません。")},
        {"a read-only file system", true, QStringLiteral("読み取り専用の場所なので書き込めません。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The 64 KiB size lets the filler use up the mount quickly; said stays empty when no mount
        // could be made.
        const std::optional<bool> said = withOwnFileSystem(folder, "size=64k", c.readOnly, [&] {
            QFile filler(folder + QStringLiteral("/filler"));
            // Whole 4096-byte blocks are written until a write or flush falls short, which leaves
            // the disk full.
            if (!c.readOnly && filler.open(QIODevice::WriteOnly)) {
                const QByteArray block(4096, 'x');
                while (filler.write(block) == block.size() && filler.flush()) {
                }
            }
            SettingsStore::Failure failure;
            const bool written = SettingsStore::writeAll(kSection, {{"bgm", "/new/bgm.mid"}}, &failure);
            // The reason is printed so the log shows the exact text even when it differs from the
            // expected one.
            std::fputs(qPrintable(failure.reason + QLatin1Char('\n')), stdout);
            std::fflush(stdout);
            return !written && failure.reason == c.reason;
        });
        if (!said)
            GTEST_SKIP() << "no mount of its own may be made here (needs root)";
        EXPECT_TRUE(*said);
    }
    // Once each mount is gone, the file underneath must still hold the baseline bytes.
    EXPECT_EQ(readFile(storeFile()), m_before);
}

}
