// SPDX-License-Identifier: GPL-3.0-or-later
// The watched verdict on a sound file: kept while nothing happens to the file, given up at any change to it.
#include "sound/engine/FileWatch.h"
#include "support/SoundFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

using namespace SoundFixtures;

// A folder "music" with the watched file in it, a link to a file in a folder beside it, and that file.
class Folders
{
public:
    // link.mid is a symbolic link in music to elsewhere/target.mid. A watch through the link can
    // therefore be tested against a change to the link and against a change to its target in
    // another folder.
    Folders()
    {
        EXPECT_TRUE(m_dir.isValid());
        EXPECT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("music")));
        EXPECT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("elsewhere")));
        writeFile(path("music/bgm.mid"), "first");
        writeFile(path("elsewhere/target.mid"), "target");
        EXPECT_TRUE(QFile::link(path("elsewhere/target.mid"), path("music/link.mid")));
    }

    QString root() const { return m_dir.path(); }
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // native gives the path in the file system's encoding, for the POSIX calls chmod and rename.
    QByteArray native(const char *name) const { return QFile::encodeName(path(name)); }

private:
    QTemporaryDir m_dir;
};

// Watches `file` and checks it as the loader does.
void check(FileWatch &watch, const QString &file, MediaError verdict)
{
    // watch comes before checked, as in the loader. A change that falls between the two leaves no
    // verdict, as the second test shows.
    watch.watch(file);
    watch.checked(file, verdict);
}

TEST(FileWatch, AnyChangeToTheFileOrItsNameEndsTheVerdictAndNothingElseDoes)
{
    struct Case
    {
        const char *what;
        const char *watched; // the path the loader looked at
        std::function<void(const Folders &)> happen;
        bool changes;
    };
    const Case cases[] = {
        {"rewritten", "music/bgm.mid", [](const Folders &f) { writeFile(f.path("music/bgm.mid"), "second"); }, true},
        {"appended to", "music/bgm.mid", [](const Folders &f) {
             QFile file(f.path("music/bgm.mid"));
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("more");
         }, true},
        {"its time set", "music/bgm.mid", [](const Folders &f) { touch(f.path("music/bgm.mid"), 100); }, true},
        {"made unreadable", "music/bgm.mid", [](const Folders &f) { ASSERT_EQ(::chmod(f.native("music/bgm.mid").constData(), 0), 0); }, true},
        {"deleted", "music/bgm.mid", [](const Folders &f) { ASSERT_TRUE(QFile::remove(f.path("music/bgm.mid"))); }, true},
        {"renamed away", "music/bgm.mid", [](const Folders &f) { ASSERT_TRUE(QFile::rename(f.path("music/bgm.mid"), f.path("music/old.mid"))); }, true},
        {"another file renamed over it", "music/bgm.mid", [](const Folders &f) {
             // The new file has the same bytes as the old, "first", so only its being a different
             // file can end the verdict.
             writeFile(f.path("music/new.mid"), "first");
             ASSERT_EQ(::rename(f.native("music/new.mid").constData(), f.native("music/bgm.mid").constData()), 0);
         }, true},
        {"its folder renamed", "music/bgm.mid", [](const Folders &f) { ASSERT_TRUE(QDir(f.root()).rename(QStringLiteral("music"), QStringLiteral("moved"))); }, true},
        {"its folder removed", "music/bgm.mid", [](const Folders &f) { ASSERT_TRUE(QDir(f.path("music")).removeRecursively()); }, true},
        {"created where there was none", "music/none.mid", [](const Folders &f) { writeFile(f.path("music/none.mid"), "new"); }, true},
        {"a link to it pointed elsewhere", "music/link.mid", [](const Folders &f) {
             // The link is remade to point at bgm.mid. It keeps the same name but names a
             // different file.
             ASSERT_TRUE(QFile::remove(f.path("music/link.mid")));
             ASSERT_TRUE(QFile::link(f.path("music/bgm.mid"), f.path("music/link.mid")));
         }, true},
        {"the file a link names rewritten in its own folder", "music/link.mid", [](const Folders &f) { writeFile(f.path("elsewhere/target.mid"), "changed"); }, true},
        {"read", "music/bgm.mid", [](const Folders &f) { readFile(f.path("music/bgm.mid")); }, false},
        {"another file in its folder written and renamed", "music/bgm.mid", [](const Folders &f) {
             // A neighbour in the same folder is written and then renamed; the watch must not
             // count either step as a change to bgm.mid.
             writeFile(f.path("music/tokuten.txt"), "100");
             ASSERT_TRUE(QFile::rename(f.path("music/tokuten.txt"), f.path("music/score.txt")));
         }, false},
        {"a file of the same name elsewhere written", "music/bgm.mid", [](const Folders &f) { writeFile(f.path("elsewhere/bgm.mid"), "other"); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Folders folders;
        const QString watched = folders.path(c.watched);
        // The verdict is None for a file that exists, and NotFound for a path that names no file
        // yet, such as music/none.mid.
        const MediaError verdict = QFile::exists(watched) ? MediaError::None : MediaError::NotFound;
        FileWatch watch;
        check(watch, watched, verdict);
        ASSERT_EQ(watch.unchangedVerdict(watched), verdict) << "nothing has happened yet";
        c.happen(folders);
        // Only has_value is compared: a verdict must remain exactly when the case leaves the file
        // alone.
        EXPECT_EQ(watch.unchangedVerdict(watched).has_value(), !c.changes);
        // Looked at again, the file has a verdict that stands until the next change.
        if (c.changes && QDir(folders.path("music")).exists()) {
            check(watch, watched, MediaError::Unusable);
            EXPECT_EQ(watch.unchangedVerdict(watched), MediaError::Unusable);
        }
    }
}

TEST(FileWatch, OnlyTheFileLastWatchedHasAVerdictAndOnlyOnceItIsChecked)
{
    const Folders folders;
    FileWatch watch;
    const QString music = folders.path("music/bgm.mid");
    EXPECT_FALSE(watch.unchangedVerdict(music).has_value()) << "never looked at";
    watch.watch(music);
    EXPECT_FALSE(watch.unchangedVerdict(music).has_value()) << "watched, not checked yet";
    watch.checked(music, MediaError::None);
    EXPECT_EQ(watch.unchangedVerdict(music), MediaError::None);

    // A change between the watch and the end of the check leaves nothing to keep.
    const QString other = folders.path("elsewhere/target.mid");
    // Watching another path drops music's verdict, because only one file is tracked at a time.
    watch.watch(other);
    EXPECT_FALSE(watch.unchangedVerdict(music).has_value()) << "no longer the file watched";
    // The write falls between watch and checked, so the verdict given at checked is not kept.
    writeFile(other, "changed while it was checked");
    watch.checked(other, MediaError::None);
    EXPECT_FALSE(watch.unchangedVerdict(other).has_value());

    // Paths that name no file in a folder are never known unchanged.
    for (const QString &odd : {QString(), folders.path("music/"), folders.path("missing/bgm.mid")}) {
        SCOPED_TRACE(qPrintable(odd));
        check(watch, odd, MediaError::NotFound);
        EXPECT_FALSE(watch.unchangedVerdict(odd).has_value());
    }
}

}
