// The five sound procedures: the commands and flags they send, in the order the game sends them,
// and what the multimedia layer makes of them with real files at awkward paths.
#include "support/SoundFixtures.h"

#include "sound/mci/Mci.h"
#include "sound/mci/MciError.h"
#include "widgets/MessageBox.h"
#include "sound/mci/SoundSystem.h"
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
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SoundSystem::shutdown();
    }
    void TearDown() override
    {
        SoundSystem::shutdown();
        BgmPath = m_bgm;
        WavPath = m_wav;
    }

    // Puts our music and hit sound in `folder` of the scratch folder and points the paths at them.
    void useFolder(const QString &folder)
    {
        BgmPath = m_dir.filePath(folder + QStringLiteral("/bgm.mid"));
        WavPath = m_dir.filePath(folder + QStringLiteral("/hit.wav"));
        writeFile(BgmPath, readFile(besideProgram("bgm.mid")));
        writeFile(WavPath, readFile(besideProgram("hit.wav")));
    }

    QString openCommand() const { return QStringLiteral("mciSendString: open \"") + BgmPath + QStringLiteral("\" alias MIDI"); }

    QTemporaryDir m_dir;
    const QString m_bgm = BgmPath;
    const QString m_wav = WavPath;
};

const QString kPlay = QStringLiteral("mciSendString: play MIDI notify");
const QString kClose = QStringLiteral("mciExecute: close MIDI");

TEST_F(MusicProcedures, SendTheirCommandsInTheGamesOrderAndPlayFromAnyFolder)
{
    const char *folders[] = {"plain", "with blanks in it", "音楽 の フォルダ", "alias MIDI"};
    for (const char *folder : folders) {
        SCOPED_TRACE(folder);
        useFolder(QString::fromUtf8(folder));
        const QString hit = QStringLiteral("sndPlaySound: ") + WavPath + QStringLiteral(" 3");
        MciRecorder recorder;
        MessageBoxRecorder boxes;

        OpenMusic();    // the game window loads
        PlayMusic();    // Start
        PlayHitSound(); // a hit
        RewindMusic();  // Stop
        PlayMusic();    // Start
        RewindMusic();  // the game ends
        RewindMusic();  // About
        CloseMusic();   // Option
        OpenMusic();    // the Options dialog's OK
        CloseMusic();   // the game window unloads

        const QStringList expected{openCommand(), kPlay, hit, kClose, openCommand(), kPlay, kClose, openCommand(),
            kClose, openCommand(), kClose, openCommand(), kClose};
        EXPECT_EQ(recorder.calls, expected);
        // Every close found the music open, so every open of that path succeeded.
        EXPECT_TRUE(boxes.boxes.isEmpty());
        EXPECT_EQ(mciSendString(QStringLiteral("close MIDI")), MciError::kInvalidDeviceName);
    }
}

TEST_F(MusicProcedures, WhileTheMusicCannotBeOpenedEachCloseReportsOnceAndTheRestIsSilent)
{
    BgmPath = m_dir.filePath(QStringLiteral("missing.mid"));
    WavPath = m_dir.filePath(QStringLiteral("missing.wav"));
    MciRecorder recorder;
    MessageBoxRecorder boxes;

    OpenMusic();
    PlayMusic();
    PlayHitSound();
    EXPECT_TRUE(boxes.boxes.isEmpty());
    RewindMusic();
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(recorder.calls.mid(3), (QStringList{kClose, openCommand()})); // the open is still attempted
    CloseMusic();
    EXPECT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(boxes.boxes.last().text, MciError::boxText(QStringLiteral("close MIDI"), MciError::kInvalidDeviceName));
}

TEST_F(MusicProcedures, ARewindPicksUpAMusicPathThatChangedMeanwhile)
{
    useFolder(QStringLiteral("first"));
    MessageBoxRecorder boxes;
    OpenMusic();
    const QString first = BgmPath;
    useFolder(QStringLiteral("second"));
    ASSERT_TRUE(QFile::remove(first));
    RewindMusic(); // the open reads the new path; the old file is gone
    CloseMusic();
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

}
