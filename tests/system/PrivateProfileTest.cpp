// SPDX-License-Identifier: GPL-3.0-or-later
// The private-profile writer on real files.
#include "system/PrivateProfile.h"
#include "widgets/PictureSamples.h"
#include "support/FileSystemTricks.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A missing file is made holding just the one section and entry, with LF line endings.
TEST(PrivateProfileTest, CreatesAMissingFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quillfen.ini"));
    EXPECT_TRUE(WritePrivateProfileString("Burrowix", "Path", "/opt/burrowix", path));
    EXPECT_EQ(readFile(path), QByteArray("[Burrowix]\nPath=/opt/burrowix\n"));
}

// before is written to the file, after is the exact byte content expected once Path is set.
struct EditCase
{
    const char *name;
    QByteArray before;
    QByteArray after;
};

// Each file gets Path=/new/place in [Burrowix]; only the bytes of that entry may change.
const EditCase kEdits[] = {
    {"replaces the value, keeping other sections, keys, comments and blank lines",
     "; written by several programs\n[Other]\nPath=/elsewhere\n\n[Burrowix]\n; where it was\nName=x\nPath=/old/place\nMore=1\n\n[Last]\nk=v\n",
     "; written by several programs\n[Other]\nPath=/elsewhere\n\n[Burrowix]\n; where it was\nName=x\nPath=/new/place\nMore=1\n\n[Last]\nk=v\n"},
    {"keeps CR LF line endings",
     "[Other]\r\nA=1\r\n\r\n[Burrowix]\r\nPath=C:\\old\r\n\r\n",
     "[Other]\r\nA=1\r\n\r\n[Burrowix]\r\nPath=/new/place\r\n\r\n"},
    {"matches section and key regardless of case and blanks, the first match counting",
     "  [ burrowix ]  \n  path = /old/place\nPATH=/second\n[Burrowix]\nPath=/third\n",
     "  [ burrowix ]  \nPath=/new/place\nPATH=/second\n[Burrowix]\nPath=/third\n"},
    {"a key only in a comment or in another section does not count",
     "[Burrowix]\n;Path=/commented\nName=x\n\n[Other]\nPath=/elsewhere\n",
     "[Burrowix]\n;Path=/commented\nName=x\nPath=/new/place\n\n[Other]\nPath=/elsewhere\n"},
    {"adds the key at the end of a section that ends the file without a line ending",
     "[Burrowix]",
     "[Burrowix]\nPath=/new/place\n"},
    {"adds the section after the last line, giving it a line ending",
     "[Other]\r\nA=1",
     "[Other]\r\nA=1\r\n\r\n[Burrowix]\r\nPath=/new/place\r\n"},
    {"adds the section to an empty file", "", "[Burrowix]\nPath=/new/place\n"},
    {"finds the section after a UTF-8 byte-order mark and keeps the mark",
     "\xEF\xBB\xBF[Burrowix]\r\nPath=C:\\old\r\n",
     "\xEF\xBB\xBF[Burrowix]\r\nPath=/new/place\r\n"},
    {"keeps lone CR line endings and adds lines with them",
     "[Other]\rA=1\r\r[Burrowix]\rName=x\rPath=/old\r",
     "[Other]\rA=1\r\r[Burrowix]\rName=x\rPath=/new/place\r"},
    {"a key added after the last key of a section with lone CRs",
     "[Burrowix]\rName=x\r\r[Other]\rA=1",
     "[Burrowix]\rName=x\rPath=/new/place\r\r[Other]\rA=1"},
};

// Every case reuses the same path; writing its own before bytes first means no case sees an
// earlier case's result. In the third case, for example, the first section, "[ burrowix ]",
// matches despite case and blanks, its "  path = /old/place" becomes "Path=/new/place", and the
// later PATH line and second [Burrowix] section are left as they were.
TEST(PrivateProfileTest, ChangesOnlyTheOneEntry)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quillfen.ini"));
    for (const EditCase &edit : kEdits) {
        SCOPED_TRACE(edit.name);
        writeBytes(path, edit.before);
        EXPECT_TRUE(WritePrivateProfileString("Burrowix", "Path", "/new/place", path));
        EXPECT_EQ(readFile(path), edit.after);
    }
}

// A second write replaces the entry the first one made instead of adding a second Path line.
TEST(PrivateProfileTest, TheLaterFolderReplacesTheEarlier)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quillfen.ini"));
    EXPECT_TRUE(WritePrivateProfileString("Burrowix", "Path", "/first/folder", path));
    EXPECT_TRUE(WritePrivateProfileString("Burrowix", "Path", "/second/folder", path));
    EXPECT_EQ(readFile(path), QByteArray("[Burrowix]\nPath=/second/folder\n"));
}

// Any CR or LF in section, key or value is refused; the first value, for instance, would otherwise
// put a new [Evil] section into the file.
TEST(PrivateProfileTest, RefusesLineBreaksAndLeavesTheFileAlone)
{
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("quillfen.ini"));
    const QByteArray before("[Burrowix]\nPath=/old/place\n");
    writeBytes(existing, before);
    const QString missing = folder.filePath(QStringLiteral("new.ini"));

    const struct
    {
        const char *section;
        const char *key;
        const char *value;
    } refused[] = {
        {"Burrowix", "Path", "/home/me/odd\n[Evil]\nRun=x"},
        {"Burrowix", "Path", "/home/me/odd\r"},
        {"Burrowix", "Path", "\r\n"},
        {"Burrowix", "Pa\nth", "/x"},
        {"Burr\r\nowix", "Path", "/x"},
    };
    for (const auto &r : refused) {
        // The label joins section, key and value so a failure names the case that let a line break
        // through.
        SCOPED_TRACE((QByteArray(r.section) + '/' + r.key + '=' + r.value).toStdString());
        // A refused write must leave an existing file byte for byte and must not create a missing
        // one.
        EXPECT_FALSE(WritePrivateProfileString(r.section, r.key, r.value, existing));
        EXPECT_EQ(readFile(existing), before);
        EXPECT_FALSE(WritePrivateProfileString(r.section, r.key, r.value, missing));
        EXPECT_FALSE(QFile::exists(missing));
    }
}

TEST(PrivateProfileTest, FailsWhereTheFileCannotBeWritten)
{
    QTemporaryDir folder;
    // A missing parent folder gives false, not a created folder.
    EXPECT_FALSE(WritePrivateProfileString("Burrowix", "Path", "/x", folder.filePath(QStringLiteral("no/such/folder.ini"))));
    // A folder where the file should be is neither read nor replaced.
    EXPECT_FALSE(WritePrivateProfileString("Burrowix", "Path", "/x", folder.path()));
}

// What other programs keep in the file, which a failed write must not cost them.
const QByteArray kSharedFile("[Other]\nPath=/elsewhere/with/a/long/path/that/is/not/cut\n\n[Burrowix]\nPath=/old/place\n");

// System is included so sockets, pipes and links show up too; names come in QDir's default name
// order, which the expected lists below are written in.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
}

// Five targets must all be refused untouched: a pipe that would block, a link to the endless
// /dev/zero, a file over the size limit, and UTF-16 text in both byte orders.
TEST(PrivateProfileTest, AnythingButARegularFileOfSaneSizeIsLeftAlone)
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("pipe.ini"));
    ASSERT_TRUE(makeFifo(fifo));
    const QString zero = folder.filePath(QStringLiteral("zero.ini"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString huge = folder.filePath(QStringLiteral("huge.ini"));
    // The 21-byte section and entry put the file 21 bytes over kMaxProfileBytes, whatever that
    // limit is.
    const QByteArray hugeText = "[Burrowix]\nPath=/old\n" + QByteArray(kMaxProfileBytes, ';');
    writeBytes(huge, hugeText);
    // UTF-16, either byte order: lines of single bytes added to it would be garbage to its readers.
    const QString wide = folder.filePath(QStringLiteral("wide.ini"));
    const QString wideBig = folder.filePath(QStringLiteral("wide-be.ini"));
    // The length is given because the text holds zero bytes: a little-endian mark FF FE, then
    // "[B]" CR LF, each character followed by a zero byte, 12 bytes in all.
    const QByteArray wideText("\xFF\xFE[\0B\0]\0\r\0\n\0", 12);
    // The big-endian mark FE FF, then each character preceded by its zero byte, also 12 bytes.
    const QByteArray wideBigText("\xFE\xFF\0[\0B\0]\0\r\0\n", 12);
    writeBytes(wide, wideText);
    writeBytes(wideBig, wideBigText);

    for (const QString &path : {fifo, zero, huge, wide, wideBig}) {
        SCOPED_TRACE(path.toStdString());
        bool written = true;
        // Every target is written inside the pipe guard, not only the pipe itself.
        EXPECT_TRUE(returnsWithoutWaitingOn(fifo, [&] { written = WritePrivateProfileString("Burrowix", "Path", "/x", path); }))
            << "the writer waited on the pipe";
        EXPECT_FALSE(written);
    }
    // Each target is then checked unchanged, and the listing shows no new or temporary file was
    // left in the folder.
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile()) << "the pipe is still a pipe";
    EXPECT_EQ(QFileInfo(zero).symLinkTarget(), QStringLiteral("/dev/zero"));
    EXPECT_EQ(readFile(huge), hugeText);
    EXPECT_EQ(readFile(wide), wideText);
    EXPECT_EQ(readFile(wideBig), wideBigText);
    EXPECT_EQ(entries(folder.path()), (QStringList{"huge.ini", "pipe.ini", "wide-be.ini", "wide.ini", "zero.ini"}));
}

TEST(PrivateProfileTest, AWriteThatFailsOnAFullDiskKeepsTheOldFileByteForByte)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quillfen.ini"));
    // The file holds other programs' entries, so losing them on a failed write would cost more
    // than this program's one path.
    writeBytes(path, kSharedFile);
    bool written = true;
    {
        // The braces end the limit before the file is read back and the folder is listed.
        const FileSizeLimit fullDisk(16); // the new file cannot grow past 16 bytes
        written = WritePrivateProfileString("Burrowix", "Path", "/new/place", path);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(path), kSharedFile);
    // Only the original name may remain; a partly written replacement file would show up here.
    EXPECT_EQ(entries(folder.path()), QStringList{"quillfen.ini"}) << "no half-written file is left behind";
}

TEST(PrivateProfileTest, AFileInAReadOnlyFolderIsNotRewrittenInPlace)
{
    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QStringLiteral("windows"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/quillfen.ini");
    writeBytes(path, kSharedFile);
    // The file may be written by anyone, its folder by no one: it cannot be replaced as a whole.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    const auto readAndEnter = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder, readAndEnter));
    // The scratch folder keeps owner write so the temporary folder can still be removed.
    ASSERT_TRUE(QFile::setPermissions(scratch.path(), readAndEnter | QFileDevice::WriteOwner));

    // The write is tried through asUnprivilegedUser and must report failure.
    EXPECT_TRUE(asUnprivilegedUser([&] { return !WritePrivateProfileString("Burrowix", "Path", "/new/place", path); }));
    EXPECT_EQ(readFile(path), kSharedFile);
    // Owner write is given back to the folder so the temporary folder and the file in it can be
    // removed.
    QFile::setPermissions(folder, readAndEnter | QFileDevice::WriteOwner);
}

}
