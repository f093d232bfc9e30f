// SPDX-License-Identifier: GPL-3.0-or-later
// Marks a program's first painted window, drives one game and closes what opens, for bench/run.sh.
#include "ProcessProbe.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include <dlfcn.h>

namespace {
constexpr int kStartDelay = 1000;   // milliseconds from the first paint to the click on Start
constexpr int kBoxDelay = 100;      // milliseconds a message box stays open before OK
constexpr int kMemoryDelay = 8000;  // milliseconds from the first announcement to the memory figure
constexpr int kCloseDelay = 9000;   // milliseconds from the first announcement to closing
constexpr int kFirstMusicDelay = 500; // milliseconds from the first paint to Start, first-music
constexpr int kPlayTime = 2000;     // milliseconds from Start to Stop, startstop
constexpr int kProbeErrorStatus = 2;

[[noreturn]] void fail(const char *message)
{
    std::fprintf(stderr, "probe: %s\n", message);
    std::_Exit(kProbeErrorStatus);
}

// Wall-clock nanoseconds of a "seconds.fraction" text; -1 when the text is not one.
long long parseWallClock(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split('.');
    bool ok = false;
    const long long seconds = parts.value(0).toLongLong(&ok);
    if (!ok || parts.size() > 2)
        return -1;
    long long nanoseconds = 0;
    if (parts.size() == 2) {
        const QByteArray fraction = parts[1].left(9).leftJustified(9, '0');
        nanoseconds = fraction.toLongLong(&ok);
        if (!ok)
            return -1;
    }
    return seconds * 1'000'000'000LL + nanoseconds;
}

long long wallClockNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// Processor time used so far by the calling thread or by the whole process, in milliseconds.
double cpuMs(clockid_t clock)
{
    timespec used{};
    clock_gettime(clock, &used);
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

void say(const char *name, double value)
{
    std::printf("%s %.3f\n", name, value);
    std::fflush(stdout);
}

// A memory figure of /proc/self/status ("VmRSS:", the resident memory now; "VmHWM:", its peak) in MiB.
double residentMib(const char *field = "VmRSS:")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const qsizetype length = qsizetype(qstrlen(field));
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(length).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// When Start was clicked, and whether the music has been seen; read by the mixer's thread.
std::atomic<long long> startClickedNs{0};
std::atomic<bool> musicSeen{false};
std::atomic<bool> musicReported{false};
using PlayingMusic = int (*)();
std::atomic<PlayingMusic> playingMusic{nullptr};
long long steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// SDL2_mixer's post-mix hook: runs after each buffer is mixed, on the audio thread.
void mixed(void *, unsigned char *, int)
{
    const PlayingMusic playing = playingMusic.load();
    if (!playing || startClickedNs == 0 || !playing() || musicSeen.exchange(true))
        return;
    say("start-to-music-ms", double(steadyNs() - startClickedNs) / 1e6);
    musicReported = true;
}
}

// Waits (on a thread of its own) for the sound layer to load SDL2_mixer, then hooks onto its mix.
void ProcessProbe::watchForMusic()
{
    std::thread([] {
        using SetPostMix = void (*)(void (*)(void *, unsigned char *, int), void *);
        const long long deadline = steadyNs() + 20'000'000'000LL;
        while (steadyNs() < deadline) {
            if (void *mixer = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD)) {
                playingMusic = reinterpret_cast<PlayingMusic>(dlsym(mixer, "Mix_PlayingMusic"));
                if (auto setPostMix = reinterpret_cast<SetPostMix>(dlsym(mixer, "Mix_SetPostMix")))
                    setPostMix(&mixed, nullptr);
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }).detach();
}

void ProcessProbe::install()
{
    const QByteArray mode = qgetenv(kVariable);
    if (mode.isEmpty())
        return;
    if (mode == "first-paint") {
        new ProcessProbe(Mode::FirstPaint, 0, qApp);
    } else if (mode == "game") {
        new ProcessProbe(Mode::Game, 0, qApp);
    } else if (mode == "first-music" || mode.startsWith("first-music:")) {
        // first-music:<ms> holds Start down that long before letting it go, as a player's click
        // does; plain first-music presses and lets go at once.
        bool ok = true;
        const int hold = mode.size() > 11 ? mode.mid(12).toInt(&ok) : 0;
        if (!ok || hold < 0)
            fail("first-music takes the milliseconds Start is held, as in first-music:80");
        new ProcessProbe(Mode::FirstMusic, hold, qApp);
    } else if (mode.startsWith("startstop:")) {
        bool ok = false;
        const int seconds = mode.mid(10).toInt(&ok);
        if (!ok || seconds <= 0)
            fail("startstop needs a number of seconds, as in startstop:25");
        new ProcessProbe(Mode::StartStop, seconds, qApp);
    } else if (mode.startsWith("idle:")) {
        bool ok = false;
        const int seconds = mode.mid(5).toInt(&ok);
        if (!ok || seconds <= 0)
            fail("idle needs a number of seconds, as in idle:15");
        new ProcessProbe(Mode::Idle, seconds, qApp);
    } else {
        fail("BURROWIX_BENCH_PROBE is one of first-paint, idle:<seconds>, first-music, startstop:<seconds>, game");
    }
}

// Runs inside the QApplication constructor, before main() goes on to build any window.
static void installProcessProbe()
{
    ProcessProbe::install();
}
Q_COREAPP_STARTUP_FUNCTION(installProcessProbe)

ProcessProbe::ProcessProbe(Mode mode, int idleSeconds, QObject *parent)
    : QObject(parent)
    , m_mode(mode)
    , m_idleSeconds(idleSeconds)
{
    qApp->installEventFilter(this);
}

bool ProcessProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_painted && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && !qobject_cast<QDialog *>(widget)) {
            m_painted = true;
            m_window = widget;
            // After this paint and its flush to the screen have finished.
            QTimer::singleShot(0, this, &ProcessProbe::firstPaintDone);
        }
    } else if (event->type() == QEvent::Timer && m_mode == Mode::Game && watched->objectName() == QLatin1String("Timer2")) {
        m_lastClockTick = std::chrono::steady_clock::now();
    } else if (event->type() == QEvent::Show) {
        if (auto *box = qobject_cast<QMessageBox *>(watched)) {
            if (m_mode == Mode::Game && !m_announced && m_startPressed != std::chrono::steady_clock::time_point{})
                announcementShown();
            QTimer::singleShot(kBoxDelay, box, &QDialog::accept);
        }
    }
    return QObject::eventFilter(watched, event);
}

void ProcessProbe::firstPaintDone()
{
    switch (m_mode) {
    case Mode::FirstPaint: {
        const long long start = parseWallClock(qgetenv(kStartVariable));
        if (start < 0)
            fail("first-paint needs BURROWIX_BENCH_T0=$EPOCHREALTIME taken just before the start");
        say("first-paint-ms", double(wallClockNow() - start) / 1e6);
        say("first-paint-thread-cpu-ms", cpuMs(CLOCK_THREAD_CPUTIME_ID));
        say("first-paint-process-cpu-ms", cpuMs(CLOCK_PROCESS_CPUTIME_ID));
        // Only the start-up is measured: the process ends here, without its shutdown.
        std::_Exit(0);
    }
    case Mode::Idle:
        QTimer::singleShot(m_idleSeconds * 1000, qApp, [] {
            // The second measure of the memory before the first game, from inside the process:
            // what is resident at the end of the idle time, and the peak the kernel noted.
            say("idle-rss-mib", residentMib("VmRSS:"));
            say("idle-hwm-mib", residentMib("VmHWM:"));
            QApplication::closeAllWindows();
        });
        break;
    case Mode::FirstMusic:
        QTimer::singleShot(kFirstMusicDelay, this, &ProcessProbe::pressStart);
        break;
    case Mode::StartStop:
        QTimer::singleShot(kStartDelay, this, [this] {
            pressStart();
            QTimer::singleShot(kPlayTime, this, [this] {
                clickStartStop();
                QTimer::singleShot(m_idleSeconds * 1000, qApp, &QApplication::closeAllWindows);
            });
        });
        break;
    case Mode::Game:
        QTimer::singleShot(kStartDelay, this, &ProcessProbe::pressStart);
        break;
    }
}

void ProcessProbe::clickStartStop()
{
    QWidget *start = m_window ? m_window->findChild<QWidget *>(QStringLiteral("Picture1")) : nullptr;
    if (!start)
        fail("the probe needs a window with a Start button named Picture1");
    QTest::mouseClick(start, Qt::LeftButton, {}, start->rect().center());
}

void ProcessProbe::pressStart()
{
    watchForMusic();
    if (m_mode == Mode::FirstMusic && m_idleSeconds > 0) {
        // Start held down, then let go: the game starts, and the time counts, from the release.
        QWidget *start = m_window ? m_window->findChild<QWidget *>(QStringLiteral("Picture1")) : nullptr;
        if (!start)
            fail("the probe needs a window with a Start button named Picture1");
        QTest::mousePress(start, Qt::LeftButton, {}, start->rect().center());
        QTimer::singleShot(m_idleSeconds, this, [this, start = QPointer<QWidget>(start)] {
            if (!start)
                fail("the Start button went while it was held");
            m_startPressed = std::chrono::steady_clock::now();
            startClickedNs = steadyNs();
            QTest::mouseRelease(start, Qt::LeftButton, {}, start->rect().center());
            exitOnceMusicIsHeard();
        });
        return;
    }
    m_startPressed = std::chrono::steady_clock::now();
    startClickedNs = steadyNs();
    clickStartStop();
    if (m_mode == Mode::FirstMusic)
        exitOnceMusicIsHeard();
}

void ProcessProbe::exitOnceMusicIsHeard()
{
    // Ends the process once the music has been seen, or after a deadline.
    auto *poll = new QTimer(this);
    const auto clicked = m_startPressed;
    connect(poll, &QTimer::timeout, this, [clicked] {
        if (musicReported || std::chrono::steady_clock::now() - clicked > std::chrono::seconds(10))
            std::_Exit(musicReported ? 0 : kProbeErrorStatus);
    });
    poll->start(1);
}

void ProcessProbe::announcementShown()
{
    m_announced = true;
    const auto shown = std::chrono::steady_clock::now();
    say("game-length-s", std::chrono::duration<double>(shown - m_startPressed).count());
    say("game-clock-s", std::chrono::duration<double>(m_lastClockTick - m_startPressed).count());
    say("announcement-ms", std::chrono::duration<double, std::milli>(shown - m_lastClockTick).count());
    QTimer::singleShot(kMemoryDelay, this, [] { say("after-game-rss-mib", residentMib()); });
    QTimer::singleShot(kCloseDelay, qApp, &QApplication::closeAllWindows);
}
