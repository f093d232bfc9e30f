// SPDX-License-Identifier: GPL-3.0-or-later
// The result file's bytes in the locale's character set, and a write that fails safely.
#include "game/Class1.h"
#include "game/Round.h"
#include "game/ScoreFile.h"
#include "system/AnsiCodePage.h"

#include "support/FileSystemTricks.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The result file's text of a round that scored hits times.
QString resultText(int hits)
{
    Round round;
    Class1 hole;
    for (int i = 0; i < hits; ++i) {
        hole.frame = Class1::kUp;
        round.hit(hole);
    }
    return round.scoreFileText();
}

TEST(ScoreFile, ShiftJisBytesAreTheTwoLinesAndNothingElse)
{
    const QByteArray above("\x91\x4f\x89\xf1\x82\xcc\x8b\x4c\x98\x5e\x20\x3a\x20\x34\x39\x30\x30\x0d\x0a\x8d\xec\x8e\xd2\x88\xc8\x8f"
                           "\xe3\x82\xcc\x98\x72\x91\x4f\x82\xc5\x82\xb7\x81\x42\x82\xb7\x82\xb2\x82\xa2\x81\x42\x0d\x0a");
    const QByteArray below("\x91\x4f\x89\xf1\x82\xcc\x8b\x4c\x98\x5e\x20\x3a\x20\x30\x0d\x0a\x8d\xec\x8e\xd2\x88\xc8\x89\xba\x81"
                           "\x42\x82\xdc\x82\xbe\x82\xdc\x82\xbe\x82\xbe\x81\x42\x82\xaa\x82\xf1\x82\xce\x82\xea\x81\x42\x0d\x0a");
    for (const char *codeset : {"SHIFT_JIS", "CP932"}) {
        EXPECT_EQ(AnsiCodePage::encode(resultText(49), codeset), above) << codeset;
        EXPECT_EQ(AnsiCodePage::encode(resultText(0), codeset), below) << codeset;
    }
}

TEST(ScoreFile, TextThatACharacterSetCannotHoldIsRefused)
{
    EXPECT_FALSE(AnsiCodePage::encode(QStringLiteral("前回の記録"), "ISO-8859-1").has_value());
    EXPECT_FALSE(AnsiCodePage::encode(QStringLiteral("0"), "NO-SUCH-CHARSET").has_value());
}

TEST(ScoreFile, WriteReplacesThePreviousResult)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tokuten.txt"));
    QString error;
    ASSERT_TRUE(ScoreFile::write(path, resultText(49), &error)) << qPrintable(error);
    ASSERT_TRUE(ScoreFile::write(path, resultText(3), &error)) << qPrintable(error);
    EXPECT_EQ(readFile(path), *AnsiCodePage::encode(resultText(3)));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("tokuten.txt")});
}

TEST(ScoreFile, AFailedWriteSaysWhyAndLeavesWhatWasThere)
{
    QTemporaryDir folder;
    // Even root cannot replace a folder that holds files with a file, or create one under a file.
    const QString blocked = folder.filePath(QStringLiteral("tokuten.txt"));
    QDir().mkpath(blocked);
    QFile old(blocked + QStringLiteral("/old"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old result") > 0);
    old.close();

    for (const QString &path : {blocked, blocked + QStringLiteral("/old/tokuten.txt")}) {
        QString error;
        EXPECT_FALSE(ScoreFile::write(path, resultText(1), &error)) << qPrintable(path);
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(readFile(blocked + QStringLiteral("/old")), QByteArray("old result"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("tokuten.txt")})
        << "no half-written file is left behind";
}

TEST(ScoreFile, AWriteThatFailsOnAFullDiskKeepsTheOldResultByteForByte)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tokuten.txt"));
    QString error;
    ASSERT_TRUE(ScoreFile::write(path, QStringLiteral("前回の記録 : 4900\r\n作者以上の腕前です。すごい。\r\n"), &error)) << qPrintable(error);
    const QByteArray before = readFile(path);
    bool written = true;
    {
        const FileSizeLimit fullDisk(8); // the new file cannot grow past 8 bytes
        written = ScoreFile::write(path, QStringLiteral("前回の記録 : 300\r\n作者以下。まだまだだ。がんばれ。\r\n"), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("tokuten.txt")})
        << "no half-written file is left behind";
}

}
