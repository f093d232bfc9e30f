// SPDX-License-Identifier: GPL-3.0-or-later
// The music file's cache: a file is checked once, and again only when it changes.
#include "sound/engine/MusicCache.h"
#include "support/SoundFixtures.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace SoundFixtures;

// No decoder check: MIDI and WAV are checked here alone.
const std::function<DecoderCheck::Function()> kNoDecoders;

TEST(MusicCache, AFileIsCheckedOnceUntilItChangesAndAStreamedPieceReadsItsNewOpen)
{
    // The count from checks() is taken as how often the file was really examined, so three more
    // gets after the first must leave it at 1.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bgm"));
    writeFile(path, notePiece(0.2, 0.3));
    touch(path, 100);

    MusicCache cache;
    const MusicFile::Opened first = cache.get(path, kNoDecoders);
    ASSERT_EQ(first.error, MediaError::None);
    for (int stop = 0; stop < 3; ++stop) {
        const MusicFile::Opened again = cache.get(path, kNoDecoders);
        EXPECT_EQ(again.error, MediaError::None);
        // Comparing data pointers, not contents, shows the cached piece is shared: equal bytes
        // read again into another buffer would fail here.
        EXPECT_EQ(again.source.head.constData(), first.source.head.constData()) << "the piece was copied or read again";
    }
    EXPECT_EQ(cache.checks(), 1);

    // Each change of the file at the same path is seen at the next open, and only once.
    struct Change
    {
        const char *what;
        std::function<void()> make;
        MediaError expected;
    };
    // Both waves hold 17640 sample bytes (2×4410×2 and 1×8820×2), so size alone cannot tell the
    // second change from the first.
    const QByteArray music = wave(2, 44100, 16, 4410);
    const QString beside = dir.filePath(QStringLiteral("new"));
    // Order matters: each change starts from the file the previous one left at the path.
    const Change changes[] = {
        {"a wave, streamed from the file", [&] { writeFile(path, music); touch(path, 60); }, MediaError::None},
        {"same size, other sound, other time", [&] { writeFile(path, wave(1, 44100, 16, 8820)); touch(path, 50); }, MediaError::None},
        {"another file renamed over it, same size and time", [&] {
             writeFile(beside, music);
             QFile file(beside);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // Copies the current file's modification time onto the replacement, so size and time
             // both match and only the renamed file itself differs.
             ASSERT_TRUE(file.setFileTime(QFileInfo(path).lastModified(), QFileDevice::FileModificationTime));
             file.close();
             ASSERT_TRUE(QFile::remove(path) && QFile::rename(beside, path));
         }, MediaError::None},
        {"no music any more", [&] { writeFile(path, "Not a sound.\n"); touch(path, 30); }, MediaError::Unusable},
        {"MIDI again", [&] { writeFile(path, notePiece(0.2, 0.3)); touch(path, 20); }, MediaError::None},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.what);
        // Each change must cost exactly one check at the first get after it, and none at the
        // repeat.
        const int checksBefore = cache.checks();
        change.make();
        const MusicFile::Opened now = cache.get(path, kNoDecoders);
        EXPECT_EQ(now.error, change.expected);
        EXPECT_EQ(cache.checks(), checksBefore + 1);
        const MusicFile::Opened again = cache.get(path, kNoDecoders);
        EXPECT_EQ(again.error, change.expected);
        EXPECT_EQ(cache.checks(), checksBefore + 1);
        // A piece that streams reads the sound through the open it came with.
        EXPECT_EQ(again.source.file.isOpen(), now.source.file.isOpen());
        if (again.source.file.isOpen()) {
            EXPECT_EQ(again.source.file.readAt(again.source.offset, again.source.length),
                      now.source.file.readAt(now.source.offset, now.source.length));
            EXPECT_EQ(again.source.head, now.source.head);
        }
    }
}

TEST(MusicCache, WhatCannotBeOpenedIsRefusedWithoutBeingKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder with a music name is found but cannot be read, so it gives Unusable rather than
    // NotFound.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("folder.mid")));
    MusicCache cache;
    EXPECT_EQ(cache.get(dir.filePath(QStringLiteral("none.mid")), kNoDecoders).error, MediaError::NotFound);
    EXPECT_EQ(cache.get(dir.filePath(QStringLiteral("folder.mid")), kNoDecoders).error, MediaError::Unusable);
    // Refused paths add no check, so a failure is not kept: the file written later at the same
    // path is checked and opens.
    EXPECT_EQ(cache.checks(), 0);
    writeFile(dir.filePath(QStringLiteral("none.mid")), notePiece(0.2, 0.3));
    EXPECT_EQ(cache.get(dir.filePath(QStringLiteral("none.mid")), kNoDecoders).error, MediaError::None);
    EXPECT_EQ(cache.checks(), 1);
}

}
