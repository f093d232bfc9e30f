// SPDX-License-Identifier: GPL-3.0-or-later
// The hit sound's cache: a file is read and checked once, and again only when it changes.
#include "sound/engine/WaveCache.h"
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

// reads() counts real reads of the file, so a result served from the cache adds nothing to it.
TEST(WaveCache, AFileIsReadOnceUntilItChanges)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("hit.wav"));
    const QByteArray first = wave(1, 44100, 16, 4410);
    writeFile(path, first);
    touch(path, 100);

    WaveCache cache;
    const MediaBytes played = cache.get(path);
    ASSERT_EQ(played.error, MediaError::None);
    for (int hit = 0; hit < 3; ++hit) {
        const MediaBytes again = cache.get(path);
        // Comparing data pointers, not contents, shows that the same buffer is handed out each
        // time.
        EXPECT_EQ(again.bytes.constData(), played.bytes.constData()) << "the bytes were copied or read again";
    }
    // Four gets of an unchanged file, one read.
    EXPECT_EQ(cache.reads(), 1);

    // Each change of the file at the same path is seen at the next hit, and only once.
    struct Change
    {
        const char *what;
        std::function<void()> make;
        MediaError expected;
    };
    // wave(2, …, 4410) and wave(1, …, 8820) have the same size.
    const QString beside = dir.filePath(QStringLiteral("new.wav"));
    const Change changes[] = {
        {"longer sound", [&] { writeFile(path, wave(2, 44100, 16, 4410)); touch(path, 60); }, MediaError::None},
        {"same size, other sound, other time", [&] { writeFile(path, wave(1, 44100, 16, 8820)); touch(path, 50); }, MediaError::None},
        {"another file renamed over it, same size and time", [&] {
             // The new file is given the old file's modification time and the same size, so
             // neither of these shows the change, yet the test still expects one new read.
             writeFile(beside, wave(2, 44100, 16, 4410));
             QFile file(beside);
             // An ASSERT here returns only from the lambda; the loop still calls get afterwards.
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(QFileInfo(path).lastModified(), QFileDevice::FileModificationTime));
             file.close();
             ASSERT_EQ(QFileInfo(beside).size(), QFileInfo(path).size());
             // QFile::rename refuses to overwrite an existing file, so if it fails the old file is
             // removed first and the rename is tried again.
             ASSERT_TRUE(QFile::rename(beside, path) || (QFile::remove(path) && QFile::rename(beside, path)));
         }, MediaError::None},
        {"not a wave any more", [&] { writeFile(path, "Not a sound.\n"); touch(path, 30); }, MediaError::Unusable},
        {"a wave again", [&] { writeFile(path, first); touch(path, 20); }, MediaError::None},
    };
    for (const Change &change : changes) {
        // Adds the change's description to any failure reported in this pass.
        SCOPED_TRACE(change.what);
        const int readsBefore = cache.reads();
        change.make();
        const MediaBytes now = cache.get(path);
        EXPECT_EQ(now.error, change.expected);
        // Exactly one read follows each change, and the second get must not read again, even when
        // the result is Unusable.
        EXPECT_EQ(cache.reads(), readsBefore + 1);
        cache.get(path);
        EXPECT_EQ(cache.reads(), readsBefore + 1);
    }
}

TEST(WaveCache, WhatIsNotAPlainFileIsRefusedWithoutBeingKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder named like a wave file stands for a path that exists but is not a plain file.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("folder.wav")));
    WaveCache cache;
    EXPECT_EQ(cache.get(dir.filePath(QStringLiteral("none.wav"))).error, MediaError::NotFound);
    EXPECT_EQ(cache.get(dir.filePath(QStringLiteral("folder.wav"))).error, MediaError::Unusable);
    EXPECT_EQ(cache.get(QString()).error, MediaError::NotFound);
    // None of the three refusals counts as a read.
    EXPECT_EQ(cache.reads(), 0);
    // A file that appears where there was none is read at the next hit.
    writeFile(dir.filePath(QStringLiteral("none.wav")), wave(1, 44100, 16, 441));
    // The earlier NotFound was not kept, so the new file is read at this get.
    EXPECT_EQ(cache.get(dir.filePath(QStringLiteral("none.wav"))).error, MediaError::None);
    EXPECT_EQ(cache.reads(), 1);
}

}
