// Marks a program's first painted window, drives one game and closes what opens, for bench/run.sh.
#include "ProcessProbe.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
constexpr int kStartDelay = 1000;   // milliseconds from the first paint to the click on Start
constexpr int kBoxDelay = 100;      // milliseconds a message box stays open before OK
constexpr int kCloseDelay = 3000;   // milliseconds from the first announcement to closing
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
    } else if (mode.startsWith("idle:")) {
        bool ok = false;
        const int seconds = mode.mid(5).toInt(&ok);
        if (!ok || seconds <= 0)
            fail("idle needs a number of seconds, as in idle:15");
        new ProcessProbe(Mode::Idle, seconds, qApp);
    } else {
        fail("BURROWIX_BENCH_PROBE is one of first-paint, idle:<seconds>, game");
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
        QTimer::singleShot(m_idleSeconds * 1000, qApp, &QApplication::closeAllWindows);
        break;
    case Mode::Game:
        QTimer::singleShot(kStartDelay, this, &ProcessProbe::pressStart);
        break;
    }
}

void ProcessProbe::pressStart()
{
    QWidget *start = m_window ? m_window->findChild<QWidget *>(QStringLiteral("Picture1")) : nullptr;
    if (!start)
        fail("game needs a window with a Start button named Picture1");
    m_startPressed = std::chrono::steady_clock::now();
    QTest::mouseClick(start, Qt::LeftButton, {}, start->rect().center());
}

void ProcessProbe::announcementShown()
{
    m_announced = true;
    const auto shown = std::chrono::steady_clock::now();
    say("game-length-s", std::chrono::duration<double>(shown - m_startPressed).count());
    say("game-clock-s", std::chrono::duration<double>(m_lastClockTick - m_startPressed).count());
    say("announcement-ms", std::chrono::duration<double, std::milli>(shown - m_lastClockTick).count());
    QTimer::singleShot(kCloseDelay, qApp, &QApplication::closeAllWindows);
}
