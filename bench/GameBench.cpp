// SPDX-License-Identifier: GPL-3.0-or-later
// How long the game window's thread is busy on a hole step, on Stop and on a hit, and how soon a
// hit is seen and heard. Every figure is the time of one player-sized action on a loaded window.
#include "BenchGame.h"
#include "MixerWatch.h"
#include "Samples.h"

#include "sound/Music.h"
#include "sound/SoundSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <SDL.h>
#include <SDL_mixer.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The hole the presses aim at: the middle one.
constexpr int kHole = 4;
// Between two timed actions the window idles a little, as it does between a player's actions;
// the ticks of a game come every 200 ms, presses far apart from the window's point of view.
constexpr auto kBetweenSteps = 10ms;
constexpr auto kBetweenPresses = 20ms;
// How long a game runs between its Start and the timed Stop.
constexpr auto kPlaying = 300ms;
constexpr auto kSoundTimeout = 1000ms;
// How long a quick click holds the button down, in milliseconds: Start readies the music on the
// press, so the player's own click hides part of its loading.
constexpr int kClickHold = 80;
// Steps through the mixer's cycle that cover it evenly in any number of presses.
constexpr double kGoldenFraction = 0.6180339887498949;

// Processor time the calling thread has used so far.
Samples::Duration threadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::duration_cast<Samples::Duration>(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

// Building and loading the game window (its Form_Load opens the music), which the window's
// thread does before the window can first be shown. The first load in the process, which also
// opens the audio output, is kept apart from the later ones. Registered first, so that it is
// the first window of the process.
void WindowLoad(benchmark::State &state)
{
    BenchGame game; // the scratch folder and the media; its own window opens and loads first
    if (!game.error().empty())
        return state.SkipWithError(game.error().c_str());
    game.form().close();
    Samples later;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto form = game.makeForm();
        const auto busy = Clock::now() - start;
        later.add(busy);
        state.SetIterationTime(seconds(busy));
        form->close();
        BenchGame::settle(kPlaying);
    }
    later.report(state, "window-load");
    game.firstLoad().record("window-load-first");
}
BENCHMARK(WindowLoad)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Timer1_Timer followed by `repaint`, one step every kBetweenSteps, kept as `figure`; beside it,
// as `figure`-cpu, how much of each step the window's thread ran on a processor (the rest it
// waited: for the X server's answer, or for a processor taken by another thread).
void timeTimer1Steps(benchmark::State &state, const std::string &figure, void (*repaint)(Form1 &))
{
    BenchGame game;
    if (!game.error().empty())
        return state.SkipWithError(game.error().c_str());
    Samples samples;
    Samples onCpu;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto cpuStart = threadCpuTime();
        game.form().Timer1_Timer();
        repaint(game.form());
        const auto busy = Clock::now() - start;
        onCpu.add(threadCpuTime() - cpuStart);
        samples.add(busy);
        state.SetIterationTime(seconds(busy));
        BenchGame::settle(kBetweenSteps);
    }
    samples.report(state, figure);
    onCpu.record(figure + "-cpu");
}

// Timer1_Timer, then the repaint that its Draw calls asked for, as the event loop runs it.
void Timer1Step(benchmark::State &state)
{
    timeTimer1Steps(state, "timer1-step", [](Form1 &) { QCoreApplication::processEvents(); });
}
BENCHMARK(Timer1Step)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

// The same step followed by a repaint of the whole window and every control on it: the bound
// when something else has dirtied the whole window at the same moment.
void Timer1StepFullRepaint(benchmark::State &state)
{
    timeTimer1Steps(state, "timer1-step-full-repaint", [](Form1 &form) { form.repaint(); });
}
BENCHMARK(Timer1StepFullRepaint)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

// Stop in a running game: Picture1_Click while the caption reads "Stop" (ResetGame, then
// RewindMusic), with the repaint it asks for. Kept beside it: how much of that time the thread
// ran on a processor (the rest it waited: for a lock, or for a processor taken by another
// thread), and the Start before it.
void Stop(benchmark::State &state)
{
    BenchGame game;
    if (!game.error().empty())
        return state.SkipWithError(game.error().c_str());
    Samples stops;
    Samples stopsOnCpu;
    Samples starts;
    for (auto _ : state) {
        auto start = Clock::now();
        game.form().Picture1_Click();
        QCoreApplication::processEvents();
        starts.add(Clock::now() - start);
        if (game.startCaption() != QStringLiteral("Stop"))
            return state.SkipWithError("Start did not start a game");
        BenchGame::settle(kPlaying);

        start = Clock::now();
        const auto cpuStart = threadCpuTime();
        game.form().Picture1_Click();
        QCoreApplication::processEvents();
        const auto busy = Clock::now() - start;
        stopsOnCpu.add(threadCpuTime() - cpuStart);
        if (game.startCaption() != QStringLiteral("Start"))
            return state.SkipWithError("Stop did not end the game");
        stops.add(busy);
        state.SetIterationTime(seconds(busy));
        BenchGame::settle(kPlaying);
    }
    stops.report(state, "stop");
    stopsOnCpu.record("stop-cpu");
    starts.record("start");
}
BENCHMARK(Stop)->UseManualTime()->Iterations(25)->Unit(benchmark::kMillisecond);

// A press on a fully raised head until the window has painted the hit face (CheckHit, with its
// PlayHitSound, and the repaint that follows).
void PressToHitFrame(benchmark::State &state)
{
    BenchGame game;
    if (!game.error().empty())
        return state.SkipWithError(game.error().c_str());
    const QPoint at = game.holeCentre(kHole);
    Samples samples;
    for (auto _ : state) {
        game.raiseHead(kHole);
        BenchGame::settle(kBetweenPresses);
        game.forgetPaints();
        const auto start = Clock::now();
        QTest::mousePress(&game.form(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        const auto busy = Clock::now() - start;
        if (game.form().Holes[kHole].frame != Class1::kHit || !game.painted(at))
            return state.SkipWithError("the press did not paint the hit face");
        QTest::mouseRelease(&game.form(), Qt::LeftButton, {}, at);
        samples.add(busy);
        state.SetIterationTime(seconds(busy));
    }
    samples.report(state, "press-to-hit-frame");
}
BENCHMARK(PressToHitFrame)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// Whether SDL's audio is open: the sound layer closes it while nothing plays.
bool audioOpen()
{
    return SDL_WasInit(SDL_INIT_AUDIO) != 0;
}

// Runs the window's events until the sound layer has closed the audio output, as it does a while
// after a Stop; false if it is still open after `timeout` (a layer that never closes it).
bool waitForAudioClosed(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (audioOpen()) {
        if (Clock::now() > deadline)
            return false;
        BenchGame::settle(10ms);
    }
    return true;
}

// Timer1 raises and lowers heads at random: the benchmarks raise the one they press themselves.
void stopHeads(BenchGame &game)
{
    if (auto *timer1 = game.form().findChild<QTimer *>(QStringLiteral("Timer1")))
        timer1->stop();
}

// A press on a fully raised head until the first sample of the hit sound has been mixed, during
// a game: the music plays, muted, so that the first sound mixed is the hit's. The presses fall at
// evenly spread moments of the mixer's cycle, as a player's presses do. Every kPressesPerGame
// presses the game is stopped, the output left to close, and a new game started: the first hit
// of each game is kept apart.
void PressToHitSound(benchmark::State &state)
{
    constexpr int kPressesPerGame = 6;
    constexpr auto kFirstHeadUp = 300ms; // from Start to the first head a player can hit
    BenchGame game;
    if (!game.error().empty())
        return state.SkipWithError(game.error().c_str());
    const QPoint at = game.holeCentre(kHole);
    MixerWatch watch;
    watch.attach();
    Mix_VolumeMusic(0);
    Samples samples;
    Samples firsts;
    double phase = 0;
    int press = 0;
    for (auto _ : state) {
        const bool first = press++ % kPressesPerGame == 0;
        if (first) {
            if (game.startCaption() == QStringLiteral("Stop")) {
                game.form().Picture1_Click();
                waitForAudioClosed(5000ms);
            }
            game.form().Picture1_Click();
            stopHeads(game);
            BenchGame::settle(kFirstHeadUp);
        }
        game.raiseHead(kHole);
        if (!watch.waitForSilence(2000ms))
            return state.SkipWithError("the mixer never fell silent between two hits");
        // waitForSilence returns just after a buffer was mixed: move on by a fraction of one.
        phase = std::fmod(phase + kGoldenFraction, 1.0);
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(phase * watch.bufferMs()));
        watch.arm();
        const auto start = Clock::now();
        QTest::mousePress(&game.form(), Qt::LeftButton, {}, at);
        const auto heard = watch.waitForSound(kSoundTimeout);
        if (!heard)
            return state.SkipWithError("no hit sound was mixed within a second of the press");
        QTest::mouseRelease(&game.form(), Qt::LeftButton, {}, at);
        const auto latency = *heard - start;
        (first ? firsts : samples).add(latency);
        state.SetIterationTime(seconds(latency));
    }
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    state.counters["buffer_ms"] = watch.bufferMs();
    samples.report(state, "press-to-hit-sound");
    firsts.record("press-to-hit-sound-first");
}
BENCHMARK(PressToHitSound)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

// Start, with the audio output closed as it is a while after a Stop, until the first buffer is
// mixed with the music playing; beside it, how long the window's thread was busy on the Start.
// The argument is how long Start is held down before it is let go (0: the press and the click
// come together, the worst case); the time counts from the release, which starts the game.
void StartToMusic(benchmark::State &state)
{
    const auto hold = std::chrono::milliseconds(state.range(0));
    BenchGame game;
    if (!game.error().empty())
        return state.SkipWithError(game.error().c_str());
    MixerWatch watch;
    watch.attach();
    Samples samples;
    Samples busy;
    for (auto _ : state) {
        waitForAudioClosed(5000ms);
        if (hold.count() > 0) {
            game.form().startPressed();
            BenchGame::settle(hold);
        }
        watch.arm(MixerWatch::Awaited::Music);
        const auto start = Clock::now();
        game.form().Picture1_Click();
        busy.add(Clock::now() - start);
        const auto heard = watch.waitForSound(2000ms);
        if (!heard)
            return state.SkipWithError("no music was mixed within two seconds of Start");
        samples.add(*heard - start);
        state.SetIterationTime(seconds(*heard - start));
        BenchGame::settle(kPlaying);
        game.form().Picture1_Click();
    }
    samples.report(state, hold.count() > 0 ? "start-to-music-held" : "start-to-music");
    if (hold.count() == 0)
        busy.record("start-busy");
}
BENCHMARK(StartToMusic)->Arg(0)->Arg(kClickHold)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

// A 16 MiB wave (95 s of 16-bit stereo) as the hit sound: the window's thread's time in
// PlayHitSound, during a game started by a click on Start; the first hit with the file apart.
void HitLargeWave(benchmark::State &state)
{
    BenchGame game;
    if (!game.error().empty())
        return state.SkipWithError(game.error().c_str());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.wav"));
    {
        constexpr quint32 kDataBytes = 16 * 1024 * 1024 - 44;
        QByteArray wave(44 + kDataBytes, '\0');
        auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, wave.data() + at); };
        auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, wave.data() + at); };
        std::memcpy(wave.data(), "RIFF", 4);
        put32(4, 36 + kDataBytes);
        std::memcpy(wave.data() + 8, "WAVEfmt ", 8);
        put32(16, 16);
        put16(20, 1);
        put16(22, 2);
        put32(24, 44100);
        put32(28, 44100 * 4);
        put16(32, 4);
        put16(34, 16);
        std::memcpy(wave.data() + 36, "data", 4);
        put32(40, kDataBytes);
        for (quint32 i = 0; i < kDataBytes; i += 2)
            put16(44 + int(i), (i / 400) % 2 ? 0x2000 : 0xE000);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(wave) != wave.size())
            return state.SkipWithError("cannot write the large wave");
    }
    const QString usual = game.settings().WavPath;
    game.settings().WavPath = path;
    game.form().startPressed(); // a click on Start: the press, then the click
    game.form().Picture1_Click();
    stopHeads(game);
    BenchGame::settle(300ms);
    Samples samples;
    Samples first;
    bool firstHit = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        game.music().PlayHitSound();
        const auto busy = Clock::now() - start;
        (firstHit ? first : samples).add(busy);
        firstHit = false;
        state.SetIterationTime(seconds(busy));
        BenchGame::settle(50ms);
    }
    game.form().Picture1_Click();
    game.settings().WavPath = usual;
    samples.report(state, "hit-large-wave");
    first.record("hit-large-wave-first");
}
BENCHMARK(HitLargeWave)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
}
