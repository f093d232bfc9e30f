// SPDX-License-Identifier: GPL-3.0-or-later
// The program, once a game has opened its sound, still ends on Ctrl+C and on SIGTERM.
#include "support/ProgramPaths.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// True once one of the process's threads is SDL's audio thread.
bool audioThreadRuns(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("SDLAudio"))
            return true;
    }
    return false;
}

TEST(ProgramWithSound, EndsOnInterruptAndTerminate)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The tests' twin of the program, which clicks Start as soon as its window has painted,
        // with its audio module, music and hit sound beside it.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFile::copy(kScriptedProgramPath, folder.filePath(QStringLiteral("burrowix"))));
        ASSERT_TRUE(QFile::copy(kAudioModulePath, folder.filePath(QFileInfo(kAudioModulePath).fileName())));
        for (const char *media : {"bgm.mid", "hit.wav"})
            ASSERT_TRUE(QFile::copy(kSourceDir + QStringLiteral("/media/") + QLatin1String(media), folder.filePath(QLatin1String(media))));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BURROWIX_SCRIPTED_RUN"), QStringLiteral("start"));
        program.setProcessEnvironment(environment);
        program.start(folder.filePath(QStringLiteral("burrowix")), {});
        ASSERT_TRUE(program.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return audioThreadRuns(program.processId()); }, 20000))
            << "the program never opened its sound";
        ::kill(pid_t(program.processId()), signal);
        const bool ended = program.waitForFinished(30000);
        if (!ended)
            program.kill();
        ASSERT_TRUE(ended) << "the signal was swallowed";
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    }
}

}
