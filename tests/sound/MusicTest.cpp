// SPDX-License-Identifier: GPL-3.0-or-later
// The five sound procedures: the commands and flags they send, in the order the game sends them,
// and what the multimedia layer makes of them with real files at awkward paths.
#include "support/SoundFixtures.h"

#include "sound/mci/MciError.h"
#include "support/MciRecorder.h"
#include "sound/Music.h"
#include "sound/SoundSettings.h"
#include "support/ProgramPaths.h"
#include "support/TestSupport.h"
#include "system/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <functional>
#include <iterator>

#include <unistd.h>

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
    SoundSettings settings{m_dir.path()};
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

// While alive, every system call of this process that opens, examines or reads one of the given
// files is held up for `delay` by strace, as on a slow network share or a failing disk.
class SlowStorage
{
public:
    SlowStorage(const QStringList &files, std::chrono::milliseconds delay)
    {
        const QString wait = QStringLiteral("delay_enter=%1").arg(std::chrono::microseconds(delay).count());
        m_arguments = QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                  QStringLiteral("-p"), QString::number(::getpid()),
                                  QStringLiteral("-e"), QStringLiteral("trace=openat,read,pread64,newfstatat,statx,fstat"),
                                  QStringLiteral("-e"), QStringLiteral("inject=openat,read,pread64,newfstatat,statx,fstat:") + wait};
        for (const QString &file : files)
            m_arguments << QStringLiteral("-P") << file;
        m_strace.start(QStringLiteral("strace"), m_arguments);
    }
    ~SlowStorage()
    {
        m_strace.terminate();
        m_strace.waitForFinished(30000);
    }

    // Waits until strace follows every thread of the process; false if it cannot. An attach can
    // fail while a thread of the process starts or ends (the sound's threads come and go): strace
    // is started again then, a few times.
    bool following()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt > 0) {
                m_strace.waitForFinished(30000);
                m_said += QString::fromLocal8Bit(m_strace.readAllStandardError());
                m_strace.start(QStringLiteral("strace"), m_arguments);
            }
            if (m_strace.waitForStarted() && QTest::qWaitFor([this] { return m_strace.state() != QProcess::Running || allTraced(); }, 20000)
                && m_strace.state() == QProcess::Running)
                return true;
        }
        return false;
    }

    // What strace said on its standard error.
    QString said() { return m_said + QString::fromLocal8Bit(m_strace.readAllStandardError()); }

private:
    static bool allTraced()
    {
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile status(tasks.filePath(task + QStringLiteral("/status")));
            if (!status.open(QIODevice::ReadOnly) || status.readAll().contains("TracerPid:\t0\n"))
                return false;
        }
        return true;
    }

    QStringList m_arguments;
    QProcess m_strace;
    QString m_said;
};

// The press on Start readies the hit sound too: the game's first hit with a hit-sound file it has
// not played yet is answered at once, even when the storage is slow to answer for it.
TEST_F(MusicProcedures, TheStartPressReadiesTheHitSoundForTheFirstHit)
{
    useFolder(QStringLiteral("new"));
    music.OpenMusic();
    const int prepared = sound.hitsPrepared();
    music.cueMusic();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sound.hitsPrepared() > prepared; }, 20000)) << "the hit sound was not readied";

    SlowStorage slow({settings.WavPath}, std::chrono::seconds(3));
    ASSERT_TRUE(slow.following()) << "strace cannot follow this process: " << qPrintable(slow.said());
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(sound.mci().sndPlaySound(settings.WavPath, SND_ASYNC | SND_NODEFAULT));
    EXPECT_LT(timer.elapsed(), AudioSession::kAnswerDeadline.count()) << "the first hit waited for a verdict";
}

// Stop, About, Option and the game's end reopen the music (Option checks both files too), and
// each hit looks at the hit sound: on slow storage every one of them still returns at once,
// answered from what was found before. Files that have not changed since are answered for
// without waiting for the storage's verdict at all.
TEST_F(MusicProcedures, StopAboutOptionAndHitsReturnAtOnceOnSlowStorage)
{
    useFolder(QStringLiteral("share"));
    SettingsStore::write(SoundSettings::kSoundSection, SoundSettings::kBgmKey, settings.BgmPath);
    SettingsStore::write(SoundSettings::kSoundSection, SoundSettings::kWavKey, settings.WavPath);
    const SoundSettings chosen = settings;
    music.OpenMusic();
    music.PlayMusic();
    music.PlayHitSound();
    constexpr std::chrono::seconds kDelay{3};
    SlowStorage slow({settings.BgmPath, settings.WavPath}, kDelay);
    ASSERT_TRUE(slow.following()) << "strace cannot follow this process: " << qPrintable(slow.said());

    struct Action
    {
        const char *name;
        std::function<void()> run;
        bool waitsForAVerdict; // the settings' own check of the files
    };
    const Action actions[] = {
        {"Stop", [this] { music.RewindMusic(); }, false},
        {"hit", [this] { music.PlayHitSound(); }, false},
        {"About", [this] { music.RewindMusic(); }, false},
        {"Option", [this] {
            music.CloseMusic();
            settings.LoadSoundSettings();
            music.OpenMusic();
        }, true},
        {"Start", [this] { music.PlayMusic(); }, false},
        {"hit", [this] { music.PlayHitSound(); }, false},
        {"hit", [this] { music.PlayHitSound(); }, false},
        {"game end", [this] { music.RewindMusic(); }, false},
    };
    // Measured against the waits themselves, not against how fast a busy machine runs the rest:
    // a wait for the storage costs the whole delay, a wait for a verdict the answer's deadline.
    // None waits for the storage, and only the settings' check of the files waits out the deadline.
    QElapsedTimer all;
    all.start();
    for (const Action &action : actions) {
        SCOPED_TRACE(action.name);
        QElapsedTimer timer;
        timer.start();
        action.run();
        EXPECT_LT(timer.elapsed(), std::chrono::milliseconds(kDelay).count()) << "the window waited for the storage";
        if (!action.waitsForAVerdict) {
            EXPECT_LT(timer.elapsed(), AudioSession::kAnswerDeadline.count()) << "the window waited for a verdict on a file that had not changed";
        }
    }
    EXPECT_LT(all.elapsed(), (int(std::size(actions)) * AudioSession::kAnswerDeadline).count())
        << "the window waited for the storage again and again";
    EXPECT_TRUE(sound.boxes.boxes.isEmpty()) << "a Stop took the slow music for a missing one";
    EXPECT_EQ(settings.BgmPath, chosen.BgmPath) << "a slow music file was taken for a missing one";
    EXPECT_EQ(settings.WavPath, chosen.WavPath);
    SettingsStore::write(SoundSettings::kSoundSection, SoundSettings::kBgmKey, QString());
    SettingsStore::write(SoundSettings::kSoundSection, SoundSettings::kWavKey, QString());
}

}
