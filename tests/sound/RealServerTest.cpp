// SPDX-License-Identifier: GPL-3.0-or-later
// Sound through a real sound server (PulseAudio, and PipeWire with its PulseAudio service): the
// music and the hit sound heard in the recording of a null sink, as SDL chooses its own driver;
// the music's fade at Stop; no server at first; the server dying in the middle of a game.
#include "support/SoundFixtures.h"
#include "support/StandardErrorCapture.h"

#include "sound/Music.h"
#include "sound/SoundSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <mutex>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

using namespace SoundFixtures;

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kMusicLevel = 4000;  // the music: a steady sine about 18 dB below full scale
constexpr int kHeard = 1000;       // louder than this the music is playing
constexpr int kHitHeard = 14000;   // louder than this only the hit sound (a square wave at 24576)
constexpr int kQuiet = 30;         // quieter than this a sample counts as silence
// Generous: the machine may be busy, and a server takes a while to start there.
constexpr int kDeadlineMs = 60000;

// A WAV file of a steady 440 Hz sine, as the music.
QByteArray sineWave(double seconds)
{
    const int frames = int(seconds * kRate);
    QByteArray data(frames * kChannels * 2, Qt::Uninitialized);
    auto *samples = reinterpret_cast<qint16 *>(data.data());
    for (int frame = 0; frame < frames; ++frame) {
        const auto value = qint16(std::lround(kMusicLevel * std::sin(2 * M_PI * 440.0 * frame / kRate)));
        samples[frame * kChannels] = value;
        samples[frame * kChannels + 1] = value;
    }
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    const QByteArray format = le16(1) + le16(kChannels) + le32(kRate) + le32(kRate * kChannels * 2) + le16(kChannels * 2) + le16(16);
    const QByteArray body = "WAVE" + QByteArray("fmt ") + le32(quint32(format.size())) + format + "data" + le32(quint32(data.size())) + data;
    return "RIFF" + le32(quint32(body.size())) + body;
}

// The sounds of a game in `dir`: `musicSeconds` of the sine as the music, a loud square as the hit.
SoundSettings gameSounds(const QTemporaryDir &dir, double musicSeconds)
{
    SoundSettings settings{dir.path()};
    settings.BgmPath = dir.filePath(QStringLiteral("music.wav"));
    settings.WavPath = dir.filePath(QStringLiteral("hit.wav"));
    writeFile(settings.BgmPath, sineWave(musicSeconds));
    writeFile(settings.WavPath, wave(2, kRate, 16, kRate / 5));
    return settings;
}

// Polls `done` while the event loop runs, until it holds or the deadline passes.
bool waitUntil(const std::function<bool()> &done, int deadlineMs = kDeadlineMs)
{
    const QDeadlineTimer deadline(deadlineMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// The recording of the null sink's monitor, as the server script writes it.
class Recording
{
public:
    explicit Recording(QString path) : m_path(std::move(path)) {}

    // Samples recorded so far (left and right counted separately).
    qint64 position() const { return QFileInfo(m_path).size() / 2; }
    std::vector<qint16> samples() const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        if (bytes.size() < 2)
            return {};
        std::vector<qint16> samples(size_t(bytes.size() / 2));
        std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
        return samples;
    }
    // Index of the first sample at or after `from` louder than `threshold`, waiting for it; -1
    // if none came before the deadline.
    qint64 waitForSound(qint64 from, int threshold) const
    {
        qint64 found = -1;
        waitUntil([&] {
            found = firstSound(samples(), size_t(from), threshold);
            return found >= 0;
        });
        return found;
    }
    // Index of the first of `length` samples in a row, at or after `from`, all quieter than
    // `threshold`, waiting for them; -1 if they did not come before the deadline.
    qint64 waitForSilence(qint64 from, qint64 length, int threshold) const
    {
        qint64 found = -1;
        waitUntil([&] {
            const std::vector<qint16> recorded = samples();
            qint64 run = 0;
            for (qint64 i = from; i < qint64(recorded.size()); ++i) {
                run = std::abs(recorded[size_t(i)]) < threshold ? run + 1 : 0;
                if (run == length) {
                    found = i - length + 1;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

private:
    QString m_path;
};

// A sound server with a null sink, its monitor recorded (tests/sound/sound-server.sh), in a
// process group of its own that is killed whole when the object goes, whatever happened.
class SoundServer
{
public:
    SoundServer(const QString &kind, const QString &recording)
        : m_recording(recording)
    {
        m_process.setProgram(QStringLiteral(BURROWIX_SOUND_SERVER_SCRIPT));
        m_process.setArguments({kind, recording, QString::number(::getpid())});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setChildProcessModifier([] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM); // the script ends what it started
        });
        m_process.start();
    }
    ~SoundServer() { kill(); }
    SoundServer(const SoundServer &) = delete;
    SoundServer &operator=(const SoundServer &) = delete;

    // Waits until the sink takes sound and its monitor is being recorded.
    bool waitReady()
    {
        return waitUntil([this] {
            m_output += m_process.readAllStandardOutput();
            return m_output.contains("ready") || m_process.state() == QProcess::NotRunning;
        }) && m_output.contains("ready");
    }
    // Kills the server and everything beside it at once, as a crash would.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(-pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(kDeadlineMs);
    }
    const Recording &recording() const { return m_recording; }

private:
    QProcess m_process;
    Recording m_recording;
    QByteArray m_output;
};

// The playback streams the server has now, one line each (empty when our output is closed).
QByteArray serverStreams()
{
    QProcess list;
    list.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    if (!list.waitForFinished(kDeadlineMs) || list.exitCode() != 0)
        return QByteArrayLiteral("?");
    return list.readAllStandardOutput().trimmed();
}

// What the sound wing says through its logging category while the object lives.
class SoundLog
{
public:
    SoundLog()
    {
        s_self = this;
        m_previous = qInstallMessageHandler(&SoundLog::handle);
    }
    ~SoundLog()
    {
        qInstallMessageHandler(m_previous);
        s_self = nullptr;
    }
    SoundLog(const SoundLog &) = delete;
    SoundLog &operator=(const SoundLog &) = delete;

    QStringList lines() const
    {
        const std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Written first and noted after: a test that has seen the line finds it written too.
        if (s_self && s_self->m_previous)
            s_self->m_previous(type, context, message);
        if (s_self && context.category && qstrcmp(context.category, "burrowix.sound") == 0) {
            const std::lock_guard lock(s_self->m_mutex);
            s_self->m_lines += message;
        }
    }

    static inline SoundLog *s_self = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

class RealServer : public testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        for (const char *program : {"pactl", "parec", "pacat", GetParam()}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                GTEST_SKIP() << program << " is not installed";
        }
        ASSERT_TRUE(m_dir.isValid());
        // A runtime folder of our own, with no server in it until a test starts one; SDL chooses
        // its driver itself, as for a player.
        m_runtime = m_dir.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkdir(m_runtime));
        QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime));
        qputenv("PULSE_COOKIE", QFile::encodeName(m_dir.filePath(QStringLiteral("cookie"))));
        qunsetenv("PULSE_SERVER");
        qunsetenv("PULSE_LATENCY_MSEC"); // the program's own request is what is tried
        qunsetenv("SDL_AUDIODRIVER");
        qunsetenv("AUDIODEV");

        settings = gameSounds(m_dir, 120);
    }
    void TearDown() override { qputenv("SDL_AUDIODRIVER", "dummy"); }

    SoundServer &startServer()
    {
        m_server.reset();
        const QString recording = m_dir.filePath(QStringLiteral("monitor-%1.raw").arg(++m_recordings));
        m_server = std::make_unique<SoundServer>(QString::fromLatin1(GetParam()), recording);
        return *m_server;
    }

    // Waits for the music in the recording after `from`; the index of its first sample, or -1.
    static qint64 musicHeard(const Recording &recording, qint64 from)
    {
        return recording.waitForSound(from, kHeard);
    }
    // Rewinds the music that plays, and waits until it has faded out of the recording: the fade
    // reaches the recording through the server after the rewind returns, and would otherwise be
    // taken for the next music. False if the recording did not fall silent in time.
    bool rewindUntilSilent(const Recording &recording)
    {
        const qint64 from = recording.position();
        music.RewindMusic();
        return recording.waitForSilence(from, kRate * kChannels / 20, kQuiet) >= 0;
    }

    QTemporaryDir m_dir;
    QString m_runtime;
    int m_recordings = 0;
    std::unique_ptr<SoundServer> m_server; // goes after the program's own sound has closed
    SoundSettings settings{m_dir.path()};
    SoundStack sound;
    Music music{settings, sound.mci()};
};

TEST_P(RealServer, TheMusicAndAHitAreHeardAndStopFadesTheMusicOut)
{
    SoundServer &server = startServer();
    ASSERT_TRUE(server.waitReady());
    const Recording &recording = server.recording();

    const qint64 start = recording.position();
    music.OpenMusic();
    music.PlayMusic();
    const qint64 heard = musicHeard(recording, start);
    ASSERT_GE(heard, 0) << "the music was never heard";
    // The output asked the server for its buffer only while it opened: nothing started later
    // (the browser the About dialog opens) inherits the request.
    EXPECT_FALSE(qEnvironmentVariableIsSet("PULSE_LATENCY_MSEC"));
    // The music plays, at its own level: not the hit's.
    ASSERT_TRUE(waitUntil([&] { return recording.position() > heard + kRate * kChannels / 2; }));
    const std::vector<qint16> music1 = recording.samples();
    EXPECT_GT(peak(music1, size_t(heard), size_t(heard + kRate)), kMusicLevel * 3 / 4);
    EXPECT_LT(peak(music1, size_t(heard), size_t(heard + kRate)), kHitHeard);

    // A press: the hit is heard over the music soon after.
    const qint64 press = recording.position();
    music.PlayHitSound();
    const qint64 hit = recording.waitForSound(press, kHitHeard);
    ASSERT_GE(hit, 0) << "the hit sound was never heard";
    EXPECT_LT(double(hit - press) / (kRate * kChannels), 0.5) << "the hit came late";

    // Stop: the music fades out instead of being cut mid-wave. Once the output has closed after it
    // (the server has no stream from us) and the recording has gone on past that, nothing more can
    // come: the music's last sound is the recording's last sound after the Stop. A drop-out on a
    // busy machine may have left gaps before it; they end in more music, not in the fade.
    ASSERT_TRUE(waitUntil([&] { return recording.position() > hit + kRate * kChannels / 2; })); // the hit is over
    const qint64 stop = recording.position();
    music.RewindMusic();
    ASSERT_TRUE(waitUntil([] { return serverStreams().isEmpty(); })) << "the output did not close after Stop";
    const qint64 closed = recording.position();
    ASSERT_TRUE(waitUntil([&] { return recording.position() > closed + kRate * kChannels / 2; }));
    const std::vector<qint16> samples = recording.samples();
    qint64 end = qint64(samples.size()); // the first sample of the silence after the music
    while (end > stop && std::abs(samples[size_t(end - 1)]) <= kQuiet)
        --end;
    const qint64 lastTwoMs = kRate * kChannels * 2 / 1000;
    ASSERT_GT(end, stop + lastTwoMs) << "the music was silent before Stop";
    const int tail = peak(samples, size_t(end - lastTwoMs), size_t(end));
    EXPECT_LT(tail, kMusicLevel / 10) << "the music was cut off: its last 2 ms peak at " << tail << " (hit at " << hit
                                      << ", stop at " << stop << ", silence from " << end << ")";
}

// The server goes away between games, so that the next game's open of the output fails; it comes
// back, and the game after is heard. The sound layer tries the output again at every play
// after a failed open.
TEST_P(RealServer, AServerGoneBetweenGamesIsFoundAgainAtTheNextGame)
{
    SoundLog log;
    {
        SoundServer &server = startServer();
        ASSERT_TRUE(server.waitReady());
        const qint64 start = server.recording().position();
        music.OpenMusic();
        music.PlayMusic();
        ASSERT_GE(musicHeard(server.recording(), start), 0) << "the music was never heard";
        music.RewindMusic();
        ASSERT_TRUE(waitUntil([] { return serverStreams().isEmpty(); })) << "the output never closed";
        server.kill();
    }
    music.PlayMusic();
    ASSERT_TRUE(waitUntil([&] { return log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("no sound")); }))
        << "the output was never tried without the server";

    SoundServer &server = startServer();
    ASSERT_TRUE(server.waitReady());
    const qint64 start = server.recording().position();
    music.RewindMusic();
    music.PlayMusic();
    EXPECT_GE(musicHeard(server.recording(), start), 0) << "the music of the next game was never heard";
}

TEST_P(RealServer, TheMusicComesBackWithinTheGameWhenTheServerDiesAndReturns)
{
    {
        SoundServer &server = startServer();
        ASSERT_TRUE(server.waitReady());
        const qint64 start = server.recording().position();
        music.OpenMusic();
        music.PlayMusic();
        ASSERT_GE(musicHeard(server.recording(), start), 0) << "the music was never heard";
        server.kill();
    }
    // Nothing more is played: the music comes back by itself, and a hit is heard again.
    SoundServer &server = startServer();
    ASSERT_TRUE(server.waitReady());
    EXPECT_GE(musicHeard(server.recording(), 0), 0) << "the music did not come back";
    const qint64 press = server.recording().position();
    music.PlayHitSound();
    EXPECT_GE(server.recording().waitForSound(press, kHitHeard), 0) << "the hit sound did not come back";
}

// Figures for bench/real-server.sh, not a test: run with --gtest_also_run_disabled_tests. Prints
// "real-server <figure> <values...>" lines, in milliseconds or counts.
TEST_P(RealServer, DISABLED_Figures)
{
    auto report = [](const char *figure, const QString &values) {
        std::printf("real-server %s %s\n", figure, qPrintable(values));
        std::fflush(stdout);
    };
    auto ms = [](qint64 samples) { return QString::number(double(samples) / (kRate * kChannels) * 1000.0, 'f', 1); };
    SoundServer &server = startServer();
    ASSERT_TRUE(server.waitReady());
    const Recording &recording = server.recording();

    // Start → the music heard: the first game of the process, a later one after the output closed,
    // and one while it is still open. Held: Start is held down 80 ms before it is let go, as in a
    // quick click, and the press readies the music; the time counts from the release.
    auto startToMusic = [&](bool held = false) {
        if (held) {
            music.cueMusic();
            QTest::qWait(80);
        }
        const qint64 start = recording.position();
        music.PlayMusic();
        const qint64 heard = musicHeard(recording, start);
        return heard < 0 ? QStringLiteral("nan") : ms(heard - start);
    };
    music.OpenMusic();
    report("start-to-music-first-ms", startToMusic(true));
    QStringList closed, closedHeld, open;
    for (int game = 0; game < 5; ++game) {
        music.RewindMusic();
        music.PlayMusic();
        ASSERT_GE(musicHeard(recording, recording.position()), 0);
        ASSERT_TRUE(rewindUntilSilent(recording));
        open += startToMusic();
        music.RewindMusic();
        // The output closes after an idle pause between games: the server has no stream from us.
        ASSERT_TRUE(waitUntil([] { return serverStreams().isEmpty(); }));
        closed += startToMusic();
        music.RewindMusic();
        ASSERT_TRUE(waitUntil([] { return serverStreams().isEmpty(); }));
        closedHeld += startToMusic(true);
    }
    report("start-to-music-closed-ms", closed.join(QLatin1Char(' ')));
    report("start-to-music-closed-held-ms", closedHeld.join(QLatin1Char(' ')));
    report("start-to-music-open-ms", open.join(QLatin1Char(' ')));

    // Press → hit heard, twenty presses half a second apart over the music.
    std::vector<double> hits;
    for (int press = 0; press < 20; ++press) {
        const qint64 at = recording.position();
        music.PlayHitSound();
        const qint64 heard = recording.waitForSound(at, kHitHeard);
        ASSERT_GE(heard, 0);
        hits.push_back(double(heard - at) / (kRate * kChannels) * 1000.0);
        ASSERT_TRUE(waitUntil([&] { return recording.position() > heard + kRate * kChannels / 2; }));
    }
    auto medianAndP90 = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return QStringLiteral("%1 %2").arg(values[values.size() / 2], 0, 'f', 1).arg(values[values.size() * 9 / 10], 0, 'f', 1);
    };
    report("press-to-hit-ms", medianAndP90(hits));

    // The same through a bare client of the server, as the yardstick for the hit: pacat asking
    // for 1 ms, fed the hit's square wave at each press and nothing in between. What it takes is
    // the server's path and the recorder's, which every client pays.
    {
        QProcess bare;
        bare.start(QStringLiteral("pacat"), {QStringLiteral("--playback"), QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                                             QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=%1").arg(kChannels),
                                             QStringLiteral("--latency-msec=1")});
        ASSERT_TRUE(bare.waitForStarted(kDeadlineMs));
        const QByteArray square = wave(kChannels, kRate, 16, kRate / 10).mid(44); // the samples, without the header
        std::vector<double> bursts;
        for (int press = 0; press < 20; ++press) {
            const qint64 at = recording.position();
            bare.write(square);
            ASSERT_TRUE(bare.waitForBytesWritten(kDeadlineMs));
            const qint64 heard = recording.waitForSound(at, kHitHeard);
            ASSERT_GE(heard, 0) << "the bare client's sound was never heard";
            bursts.push_back(double(heard - at) / (kRate * kChannels) * 1000.0);
            ASSERT_TRUE(waitUntil([&] { return recording.position() > heard + kRate * kChannels / 2; }));
        }
        bare.closeWriteChannel();
        bare.waitForFinished(kDeadlineMs);
        report("bare-client-to-heard-ms", medianAndP90(bursts));
    }

    // A game's 60 s of music with two busy loops beside it: each stretch of silence longer than
    // 2 ms within the music is a drop-out.
    std::atomic<bool> busy = true;
    std::vector<std::thread> loops;
    for (int loop = 0; loop < 2; ++loop)
        loops.emplace_back([&busy] { while (busy.load(std::memory_order_relaxed)) {} });
    ASSERT_TRUE(rewindUntilSilent(recording));
    const qint64 start = recording.position();
    music.PlayMusic();
    const qint64 heard = musicHeard(recording, start);
    const qint64 end = heard + 60LL * kRate * kChannels;
    const bool played = waitUntil([&] { return recording.position() > end; }, 120000);
    busy = false;
    for (std::thread &loop : loops)
        loop.join();
    ASSERT_TRUE(played);
    const std::vector<qint16> samples = recording.samples();
    int dropOuts = 0;
    qint64 quiet = 0;
    QStringList where; // each drop-out: when in the music, in seconds, and how long, in ms
    for (qint64 i = heard; i < end; i += kChannels) {
        if (std::abs(samples[size_t(i)]) < kQuiet) {
            ++quiet;
            continue;
        }
        if (quiet > kRate * 2 / 1000) {
            ++dropOuts;
            where << QStringLiteral("%1s:%2ms").arg(double(i - heard) / (kRate * kChannels), 0, 'f', 3)
                         .arg(double(quiet) * 1000.0 / kRate, 0, 'f', 1);
        }
        quiet = 0;
    }
    report("drop-outs-in-60-s", QString::number(dropOuts));
    report("drop-outs-at", where.join(QLatin1Char(' ')));
}

// Without a server (and without a sound card, as here), one line says so: nothing from ALSA.
TEST(NoServer, OneLineSaysSo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkdir(runtime));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qunsetenv("PULSE_SERVER");
    qunsetenv("SDL_AUDIODRIVER");
    qunsetenv("AUDIODEV");
    const SoundSettings settings = gameSounds(dir, 60);
    SoundLog log;
    {
        SoundStack sound;
        Music music{settings, sound.mci()};
        StandardErrorCapture standardError(dir.filePath(QStringLiteral("stderr.txt")));
        music.OpenMusic();
        music.PlayMusic();
        ASSERT_TRUE(waitUntil([&] { return sound.opensTried() == 1 && !log.lines().isEmpty(); }))
            << "nothing said there is no sound";
        music.PlayHitSound(); // not tried again within the game
        music.RewindMusic();
        music.PlayMusic(); // the next game: tried again, still no sound, and nothing more said
        // Ended only once that try has answered, so that the session ends within its deadline.
        EXPECT_TRUE(waitUntil([&] { return sound.opensTried() == 2; })) << sound.opensTried() << " tries";
        music.CloseMusic();
        // That line is all standard error gets: nothing from the sound libraries underneath.
        const QByteArray errors = standardError.text();
        EXPECT_EQ(errors.count('\n'), 1) << errors.constData();
        EXPECT_FALSE(errors.contains("ALSA")) << errors.constData();
    }
    qputenv("SDL_AUDIODRIVER", "dummy");
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.lines().first().contains(QStringLiteral("no sound server or device could be opened")))
        << log.lines().first().toStdString();
}

// ALSA's null device takes samples as fast as they come. SDL's audio thread would mix without
// pause, keeping a core busy and the mixer's lock nearly always held, so that the game's Stop and
// end could wait for ever: the sound goes through SDL's own silent output instead, which keeps to
// the clock.
TEST(UnpacedOutput, IsHeldToTheClock)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("SDL_AUDIODRIVER", "alsa");
    qputenv("AUDIODEV", "null");
    QLoggingCategory::setFilterRules(QStringLiteral("burrowix.sound.debug=true"));
    const SoundSettings settings = gameSounds(dir, 60);
    SoundLog log;
    {
        SoundStack sound;
        Music music{settings, sound.mci()};
        music.OpenMusic();
        music.PlayMusic();
        const bool opened = waitUntil([&] { return log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("sound through")); });
        if (opened) {
            EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("sound through dummy")));
            QElapsedTimer wall;
            wall.start();
            const std::clock_t before = std::clock();
            waitUntil([&] { return wall.elapsed() >= 3000; }); // the measuring window
            const double share = double(std::clock() - before) / CLOCKS_PER_SEC / (double(wall.elapsed()) / 1000.0);
            EXPECT_LT(share, 0.1) << "the process used " << share * 100 << " % of a core while the music played";
        }
        music.PlayHitSound();
        music.CloseMusic();
        EXPECT_TRUE(opened) << "the output did not open: " << log.lines().join(QLatin1Char('\n')).toStdString();
    }
    QLoggingCategory::setFilterRules(QString());
    qunsetenv("AUDIODEV");
    qputenv("SDL_AUDIODRIVER", "dummy");
    EXPECT_FALSE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("did not end in time")))
        << "the music's end waited for the mixer";
}

INSTANTIATE_TEST_SUITE_P(Servers, RealServer, testing::Values("pulseaudio", "pipewire"),
    [](const testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

}
