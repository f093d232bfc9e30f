// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a process: its sound opens from any program folder, and it still ends on Ctrl+C and on SIGTERM.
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

#include <sys/stat.h>
#include <unistd.h>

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

// The tests' twin of the program, which clicks Start as soon as its window has painted, in the
// folder `name` (bytes, which need not be text) inside `base`, with its audio module, music and
// hit sound beside it. Started through a link whose name is plain text; the program itself
// finds where it really is.
void startInFolder(QProcess &program, const QTemporaryDir &base, const QByteArray &name)
{
    const QByteArray folder = QFile::encodeName(base.path()) + '/' + name;
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QString names[] = {QStringLiteral("burrowix"), QFileInfo(kAudioModulePath).fileName(),
                             QStringLiteral("bgm.mid"), QStringLiteral("hit.wav")};
    const QString sources[] = {kScriptedProgramPath, kAudioModulePath, kSourceDir + QStringLiteral("/media/bgm.mid"),
                               kSourceDir + QStringLiteral("/media/hit.wav")};
    for (size_t i = 0; i < std::size(names); ++i) {
        const QString staged = base.filePath(names[i]);
        ASSERT_TRUE(QFile::copy(sources[i], staged));
        ASSERT_EQ(::rename(QFile::encodeName(staged).constData(), (folder + '/' + QFile::encodeName(names[i])).constData()), 0);
    }
    const QString link = base.filePath(QStringLiteral("run"));
    ASSERT_EQ(::symlink((folder + "/burrowix").constData(), QFile::encodeName(link).constData()), 0);

    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BURROWIX_SCRIPTED_RUN"), QStringLiteral("start"));
    program.setProcessEnvironment(environment);
    program.start(link, {});
    ASSERT_TRUE(program.waitForStarted());
}

TEST(ProgramWithSound, OpensItsSoundFromAFolderOfAnyName)
{
    const QByteArray folders[] = {"plain", "音楽 フォルダ", "not text \xff\xfe\x80"};
    for (const QByteArray &name : folders) {
        SCOPED_TRACE(name.toHex().toStdString());
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        QProcess program;
        startInFolder(program, base, name);
        EXPECT_TRUE(QTest::qWaitFor([&] { return audioThreadRuns(program.processId()); }, 20000))
            << "the program never opened its sound";
        program.kill();
        program.waitForFinished(30000);
        // Names that are not text are beyond QTemporaryDir.
        EXPECT_EQ(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), base.path()}), 0);
    }
}

TEST(ProgramWithSound, EndsOnInterruptAndTerminate)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        QProcess program;
        startInFolder(program, base, "program");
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
