// SPDX-License-Identifier: GPL-3.0-or-later
// The five sound procedures: the commands and flags they send, in the order the game sends them,
// and what the multimedia layer makes of them with real files at awkward paths.
#include "support/SoundFixtures.h"

#include "sound/mci/MciError.h"
#include "sound/mci/MciRecorder.h"
#include "sound/Music.h"
#include "sound/SoundSettings.h"
#include "support/ProgramPaths.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace SoundFixtures;

QString besideProgram(const char *name)
{
    return QFileInfo(kProgramPath).dir().filePath(QString::fromLatin1(name));
}

class MusicProcedures : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Puts our music and hit sound in `folder` of the scratch folder and points the paths at them.
    void useFolder(const QString &folder)
    {
        settings.BgmPath = m_dir.filePath(folder + QStringLiteral("/bgm.mid"));
        settings.WavPath = m_dir.filePath(folder + QStringLiteral("/hit.wav"));
        writeFile(settings.BgmPath, readFile(besideProgram("bgm.mid")));
        writeFile(settings.WavPath, readFile(besideProgram("hit.wav")));
    }

    QString openCommand() const { return QStringLiteral("mciSendString: open \"") + settings.BgmPath + QStringLiteral("\" alias MIDI"); }

    QTemporaryDir m_dir;
    SoundStack sound;
    MciRecorder recorder{sound.mci()};
    SoundSettings settings;
    Music music{settings, recorder};
};

const QString kPlay = QStringLiteral("mciSendString: play MIDI notify");
const QString kClose = QStringLiteral("mciExecute: close MIDI");

TEST_F(MusicProcedures, SendTheirCommandsInTheGamesOrderAndPlayFromAnyFolder)
{
    const char *folders[] = {"plain", "with blanks in it", "音楽 の フォルダ", "alias MIDI"};
    for (const char *folder : folders) {
        SCOPED_TRACE(folder);
        useFolder(QString::fromUtf8(folder));
        const QString hit = QStringLiteral("sndPlaySound: ") + settings.WavPath + QStringLiteral(" 3");
        recorder.calls.clear();
        const MessageBoxRecorder &boxes = sound.boxes;

        music.OpenMusic();    // the game window loads
        music.PlayMusic();    // Start
        music.PlayHitSound(); // a hit
        music.RewindMusic();  // Stop
        music.PlayMusic();    // Start
        music.RewindMusic();  // the game ends
        music.RewindMusic();  // About
        music.CloseMusic();   // Option
        music.OpenMusic();    // the Options dialog's OK
        music.CloseMusic();   // the game window unloads

        const QStringList expected{openCommand(), kPlay, hit, kClose, openCommand(), kPlay, kClose, openCommand(),
            kClose, openCommand(), kClose, openCommand(), kClose};
        EXPECT_EQ(recorder.calls, expected);
        // Every close found the music open, so every open of that path succeeded.
        EXPECT_TRUE(boxes.boxes.isEmpty());
        EXPECT_EQ(sound.mci().mciSendString(QStringLiteral("close MIDI")), MciError::kInvalidDeviceName);
    }
}

TEST_F(MusicProcedures, WhileTheMusicCannotBeOpenedEachCloseReportsOnceAndTheRestIsSilent)
{
    settings.BgmPath = m_dir.filePath(QStringLiteral("missing.mid"));
    settings.WavPath = m_dir.filePath(QStringLiteral("missing.wav"));
    const MessageBoxRecorder &boxes = sound.boxes;

    music.OpenMusic();
    music.PlayMusic();
    music.PlayHitSound();
    EXPECT_TRUE(boxes.boxes.isEmpty());
    music.RewindMusic();
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(recorder.calls.mid(3), (QStringList{kClose, openCommand()})); // the open is still attempted
    music.CloseMusic();
    EXPECT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(boxes.boxes.last().text, MciError::boxText(QStringLiteral("close MIDI"), MciError::kInvalidDeviceName));
}

TEST_F(MusicProcedures, ARewindPicksUpAMusicPathThatChangedMeanwhile)
{
    useFolder(QStringLiteral("first"));
    music.OpenMusic();
    const QString first = settings.BgmPath;
    useFolder(QStringLiteral("second"));
    ASSERT_TRUE(QFile::remove(first));
    music.RewindMusic(); // the open reads the new path; the old file is gone
    music.CloseMusic();
    EXPECT_TRUE(sound.boxes.boxes.isEmpty());
}

}
