// How long the game window's thread is busy on a hole step, on Stop and on a hit, and how soon a
// hit is seen and heard. Every figure is the time of one player-sized action on a loaded window.
#include "BenchGame.h"
#include "MixerWatch.h"
#include "Samples.h"

#include <QCoreApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cmath>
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

// Timer1_Timer followed by `repaint`, one step every kBetweenSteps, kept as `figure`.
void timeTimer1Steps(benchmark::State &state, const std::string &figure, void (*repaint)(Form1 &))
{
    BenchGame game;
    if (!game.error().empty())
        return state.SkipWithError(game.error().c_str());
    Samples samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        game.form().Timer1_Timer();
        repaint(game.form());
        const auto busy = Clock::now() - start;
        samples.add(busy);
        state.SetIterationTime(seconds(busy));
        BenchGame::settle(kBetweenSteps);
    }
    samples.report(state, figure);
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

// A press on a fully raised head until the first sample of the hit sound has been mixed, with
// the music open but not playing, so that the first sound mixed is the hit's. The presses fall
// at evenly spread moments of the mixer's cycle, as a player's presses do.
void PressToHitSound(benchmark::State &state)
{
    BenchGame game;
    if (!game.error().empty())
        return state.SkipWithError(game.error().c_str());
    const QPoint at = game.holeCentre(kHole);
    MixerWatch watch;
    if (!watch.attach()) {
        // The mixer may open with the first sound played: try once more after a hit.
        game.raiseHead(kHole);
        QTest::mouseClick(&game.form(), Qt::LeftButton, {}, at);
        BenchGame::settle(500ms);
        if (!watch.attach())
            return state.SkipWithError(watch.error().c_str());
    }
    Samples samples;
    double phase = 0;
    for (auto _ : state) {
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
        samples.add(latency);
        state.SetIterationTime(seconds(latency));
    }
    state.counters["buffer_ms"] = watch.bufferMs();
    samples.report(state, "press-to-hit-sound");
}
BENCHMARK(PressToHitSound)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
}
