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
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <functional>
#include <langinfo.h>
#include <sys/stat.h>

namespace {

// The result file's text of a round that scored hits times.
QString resultText(int hits)
{
    // The frame is raised to kUp before every hit because a hit leaves it at kHit, and a kHit
    // frame does not score; so 49 hits make 4900, which beats the author's record, and 0 hits make
    // 0, which does not.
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
    // These are the expected bytes for the 49-hit text; the array at 217 holds the expected bytes
    // for the 0-hit text, so both the beats-the-record and the below-the-record lines are covered.
    const QByteArray above("\x91\x4f\x89\xf1\x82\xcc\x8b\x4c\x98\x5e\x20\x3a\x20\x34\x39\x30\x30\x0d\x0a\x8d\xec\x8e\xd2\x88\xc8\x8f"
                           "\xe3\x82\xcc\x98\x72\x91\x4f\x82\xc5\x82\xb7\x81\x42\x82\xb7\x82\xb2\x82\xa2\x81\x42\x0d\x0a");
    const QByteArray below("\x91\x4f\x89\xf1\x82\xcc\x8b\x4c\x98\x5e\x20\x3a\x20\x30\x0d\x0a\x8d\xec\x8e\xd2\x88\xc8\x89\xba\x81"
                           "\x42\x82\xdc\x82\xbe\x82\xdc\x82\xbe\x82\xbe\x81\x42\x82\xaa\x82\xf1\x82\xce\x82\xea\x81\x42\x0d\x0a");
    // Both codeset names must give exactly the same bytes for this text, so encode is held to
    // treating them alike here.
    for (const char *codeset : {"SHIFT_JIS", "CP932"}) {
        EXPECT_EQ(AnsiCodePage::encode(resultText(49), codeset), above) << codeset;
        EXPECT_EQ(AnsiCodePage::encode(resultText(0), codeset), below) << codeset;
    }
}

TEST(ScoreFile, TextThatACharacterSetCannotHoldIsRefused)
{
    // A character set that lacks the text's characters and a set name that does not exist both
    // give an empty optional, not a partial encoding.
    EXPECT_FALSE(AnsiCodePage::encode(QStringLiteral("前回の記録"), "ISO-8859-1").has_value());
    EXPECT_FALSE(AnsiCodePage::encode(QStringLiteral("0"), "NO-SUCH-CHARSET").has_value());
}

// While alive, the process runs in a locale compiled into a scratch folder (no system-wide
// locale is needed); valid() is false when the locale could not be made.
class ScratchLocale
{
public:
    // The locale is named source.charset, for example en_US.ISO-8859-1, and is compiled by
    // localedef into the temporary folder. If localedef does not finish within 120 seconds, or
    // does not exit normally, the constructor returns early. It then leaves m_valid false and
    // m_previous empty, so the destructor calls no setlocale.
    ScratchLocale(const char *source, const char *charset)
    {
        const QString name = QStringLiteral("%1.%2").arg(QLatin1String(source), QLatin1String(charset));
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QLatin1String(source), QStringLiteral("-f"),
                                                      QLatin1String(charset), m_folder.filePath(name)});
        if (!localedef.waitForFinished(120000) || localedef.exitStatus() != QProcess::NormalExit)
            return;
        // With nullptr, setlocale only reports the current locale's name. That name is saved
        // before the switch so the destructor can restore it.
        m_previous = std::setlocale(LC_ALL, nullptr);
        // LOCPATH makes the C library look for locales in the scratch folder, so the setlocale
        // call that follows can find the locale just compiled there.
        qputenv("LOCPATH", QFile::encodeName(m_folder.path()));
        m_valid = std::setlocale(LC_ALL, qPrintable(name)) != nullptr;
    }
    // The destructor restores the saved locale only if one was saved. It unsets LOCPATH in every
    // case, so later tests look up locales in the usual places.
    ~ScratchLocale()
    {
        if (!m_previous.isEmpty())
            std::setlocale(LC_ALL, m_previous.constData());
        qunsetenv("LOCPATH");
    }
    // Copying is deleted because each copy's destructor would restore the locale and unset LOCPATH
    // once more.
    ScratchLocale(const ScratchLocale &) = delete;
    ScratchLocale &operator=(const ScratchLocale &) = delete;

    bool valid() const { return m_valid; }

private:
    // The folder is removed after the destructor body has run, so it is gone only once the process
    // has left the locale loaded from it.
    QTemporaryDir m_folder;
    QByteArray m_previous;
    bool m_valid = false;
};

// In an 8-bit locale of another language the Japanese text has no place in the character set:
// the result is written all the same, in UTF-8.
TEST(ScoreFile, ALocaleWhoseCharacterSetCannotHoldTheTextGetsUtf8)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tokuten.txt"));
    // Neither 8-bit set has Japanese characters. Each pass makes and enters its own locale, and
    // leaves it when locale goes out of scope at the end of that pass.
    for (const auto &[source, charset] : {std::pair{"en_US", "ISO-8859-1"}, std::pair{"ru_RU", "KOI8-R"}}) {
        SCOPED_TRACE(charset);
        const ScratchLocale locale(source, charset);
        ASSERT_TRUE(locale.valid()) << "localedef could not make the locale (package locales)";
        // The codeset the C library now reports is checked, so the write below really runs in the
        // 8-bit set and not in a default set.
        ASSERT_EQ(QByteArray(nl_langinfo(CODESET)), QByteArray(charset));
        QString error;
        EXPECT_TRUE(ScoreFile::write(path, resultText(49), &error)) << qPrintable(error);
        // When the locale's set cannot hold the text, the file must hold exactly the text's UTF-8
        // bytes.
        EXPECT_EQ(readFile(path), resultText(49).toUtf8());
    }
}

TEST(ScoreFile, WriteReplacesThePreviousResult)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tokuten.txt"));
    QString error;
    ASSERT_TRUE(ScoreFile::write(path, resultText(49), &error)) << qPrintable(error);
    // The second write, for 3 hits (300), goes to the same path as the 4900 result and must
    // replace it.
    ASSERT_TRUE(ScoreFile::write(path, resultText(3), &error)) << qPrintable(error);
    // With no codeset named, encode gives the text in the current locale's character set, and the
    // file must hold exactly those bytes.
    EXPECT_EQ(readFile(path), *AnsiCodePage::encode(resultText(3)));
    // Only the one file may remain in the folder, so no other file made during the writes is left
    // behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("tokuten.txt")});
}

TEST(ScoreFile, AFailedWriteSaysWhyAndLeavesWhatWasThere)
{
    QTemporaryDir folder;
    // Even root cannot replace a folder that holds files with a file, or create one under a file.
    const QString blocked = folder.filePath(QStringLiteral("tokuten.txt"));
    // mkpath turns tokuten.txt into a folder, and the file written into it keeps that folder from
    // being empty.
    QDir().mkpath(blocked);
    QFile old(blocked + QStringLiteral("/old"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old result") > 0);
    old.close();

    // The first path is the folder itself. The second path puts tokuten.txt under old, which is a
    // file, so old would have to be a folder.
    for (const QString &path : {blocked, blocked + QStringLiteral("/old/tokuten.txt")}) {
        QString error;
        EXPECT_FALSE(ScoreFile::write(path, resultText(1), &error)) << qPrintable(path);
        EXPECT_FALSE(error.isEmpty());
    }
    // Neither failed write may touch the content that was already there.
    EXPECT_EQ(readFile(blocked + QStringLiteral("/old")), QByteArray("old result"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("tokuten.txt")})
        << "no half-written file is left behind";
}

TEST(ScoreFile, AWriteThatFailsOnAFullDiskKeepsTheOldResultByteForByte)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tokuten.txt"));
    QString error;
    // A first write must succeed; its bytes are then kept so they can be compared after the failed
    // write.
    ASSERT_TRUE(ScoreFile::write(path, QStringLiteral("前回の記録 : 4900\r\n作者以上の腕前です。すごい。\r\n"), &error)) << qPrintable(error);
    const QByteArray before = readFile(path);
    bool written = true;
    {
        // The limit holds only inside this block, so the checks after it read the file without it.
        // The new text needs more than 8 bytes, so the write cannot finish.
        const FileSizeLimit fullDisk(8); // the new file cannot grow past 8 bytes
        written = ScoreFile::write(path, QStringLiteral("前回の記録 : 300\r\n作者以下。まだまだだ。がんばれ。\r\n"), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    // The file must be byte for byte what it was before, so the failed write replaced nothing.
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("tokuten.txt")})
        << "no half-written file is left behind";
}

// Each reason a player can meet is told in Japanese; others in the system's words.
TEST(ScoreFile, AFailedWriteSaysWhyInThePlayersWords)
{
    struct Case
    {
        const char *name;
        // Makes the failure in folder and tries the write there; returns the reason given.
        std::function<QString(const QString &folder)> attempt;
        QString reason;
    };
    // error starts as "(written)", which equals no expected reason, so a write that sets no reason
    // fails the comparison. The bool that write returns is ignored here.
    const auto writeIn = [](const QString &folder) {
        QString error = QStringLiteral("(written)");
        ScoreFile::write(folder + QStringLiteral("/tokuten.txt"), resultText(2), &error);
        return error;
    };
    // In the last case the name is 300 x's, longer than the file system takes. Its expected reason
    // is the system's own text for ENAMETOOLONG, not Japanese words.
    const Case cases[] = {
        {"a folder of that name",
         [&](const QString &folder) {
             // Making inside under tokuten.txt leaves a folder that is not empty at the file's
             // path.
             QDir().mkpath(folder + QStringLiteral("/tokuten.txt/inside"));
             return writeIn(folder);
         },
         QStringLiteral("同じ名前のフォルダがあります。")},
        {"a pipe of that name",
         [&](const QString &folder) {
             // makeFifo puts a named pipe at the file's path: something with that name that is
             // neither a regular file nor a folder.
             makeFifo(folder + QStringLiteral("/tokuten.txt"));
             return writeIn(folder);
         },
         QStringLiteral("同じ名前で、ファイルではないものがあります。")},
        {"a file where the folder belongs",
         [&](const QString &folder) {
             // sub is made a plain file, and the write is then aimed at sub/tokuten.txt, beneath
             // it.
             QFile file(folder + QStringLiteral("/sub"));
             (void)(file.open(QIODevice::WriteOnly) && file.write("a file"));
             file.close();
             return writeIn(folder + QStringLiteral("/sub"));
         },
         QStringLiteral("フォルダがあるべき所にファイルがあります。")},
        {"a folder the player may not write",
         [&](const QString &folder) {
             // The folder is set to mode 0555 and the write runs through asUnprivilegedUser,
             // because a root process could still write there. The child prints its reason to the
             // output, and only a bool comes back from it.
             const QString noPermission = QStringLiteral("書き込む権限がありません。");
             ::chmod(QFile::encodeName(folder).constData(), 0555);
             // As another user: root may write anywhere. The child prints what it was told.
             const bool told = asUnprivilegedUser([&] {
                 const QString reason = writeIn(folder);
                 std::fputs(qPrintable(reason + QLatin1Char('\n')), stdout);
                 std::fflush(stdout);
                 return reason == noPermission;
             });
             ::chmod(QFile::encodeName(folder).constData(), 0755);
             // Mode 0755 is restored first so the temporary folder can be removed. The expected
             // reason is returned only when the child said exactly that.
             return told ? noPermission : QStringLiteral("(another reason, printed above)");
         },
         QStringLiteral("書き込む権限がありません。")},
        {"a name longer than the file system takes",
         [&](const QString &folder) { return writeIn(folder + QLatin1Char('/') + QString(300, QLatin1Char('x'))); },
         qt_error_string(ENAMETOOLONG)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, set to 0755 so that every case starts from the same
        // permissions.
        QTemporaryDir folder;
        ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
        EXPECT_EQ(c.attempt(folder.path()), c.reason);
    }
}

// A full disk and a read-only file system, made for the test in a mount of its own.
TEST(ScoreFile, AFullDiskOrAReadOnlyFileSystemIsSaidSo)
{
    const struct
    {
        const char *name;
        const char *options;
        bool readOnly;
        QString reason;
    } cases[] = {
        {"a full disk", "size=64k", false, QStringLiteral("ディスクの空きがありません。")},
        {"a read-only file system", "size=64k", true, QStringLiteral("読み取り専用の場所なので書き込めません。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        // withOwnFileSystem gives an empty optional when no mount can be made, and the case is
        // then skipped; otherwise it gives the lambda's bool.
        const std::optional<bool> said = withOwnFileSystem(folder.path(), c.options, c.readOnly, [&] {
            // Whatever fits is taken first, then the result has no room.
            QFile filler(folder.filePath(QStringLiteral("filler")));
            // Only in the full-disk case are 4096-byte blocks written, until a write or a flush
            // falls short, so the 64k mount is full before the result is written.
            if (!c.readOnly && filler.open(QIODevice::WriteOnly)) {
                const QByteArray block(4096, 'x');
                while (filler.write(block) == block.size() && filler.flush()) {
                }
            }
            QString error;
            const bool written = ScoreFile::write(folder.filePath(QStringLiteral("tokuten.txt")), resultText(2), &error);
            // The reason is printed so that an unexpected one can be seen in the output.
            std::fputs(qPrintable(error + QLatin1Char('\n')), stdout);
            std::fflush(stdout);
            return !written && error == c.reason;
        });
        if (!said)
            GTEST_SKIP() << "no mount of its own may be made here (needs root)";
        EXPECT_TRUE(*said);
    }
}

}
