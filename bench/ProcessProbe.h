// SPDX-License-Identifier: GPL-3.0-or-later
// Marks a program's first painted window, drives one game and closes what opens, for bench/run.sh.
#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>

class QWidget;

// Steered by the environment variable BURROWIX_BENCH_PROBE; when it is unset the probe is never
// made and the program runs as it always does. Its values:
//   first-paint  print "first-paint-ms <ms>" once the first window has painted, counted from
//                BURROWIX_BENCH_T0 (wall-clock seconds with a fraction, as bash's $EPOCHREALTIME,
//                taken just before the program was started), then the processor time used by
//                then as "first-paint-thread-cpu-ms" (the window's thread) and
//                "first-paint-process-cpu-ms" (every thread), and end the process at once
//   idle:<s>     leave the window open with no game for <s> seconds, then print "idle-rss-mib"
//                (the resident memory then) and "idle-hwm-mib" (its peak so far) and close it
//   first-music  half a second after the first paint, click Start; print "start-to-music-ms"
//                (below) and end the process at once
//   startstop:<s> a second after the first paint, click Start, two seconds later Stop, then
//                leave the window open with no game for <s> seconds and close it
//   game         a second after the first paint, click the widget named "Picture1" (Start); when
//                the first message box shows, print "game-length-s <s>" counted from the click,
//                "game-clock-s <s>" from the click to the last tick of the timer named "Timer2"
//                before the box, and "announcement-ms <ms>" from that tick to the box; accept
//                every box; eight seconds after that first box print "after-game-rss-mib" (the
//                resident memory then, with nothing playing), and close the window
// Whenever it clicks Start, the probe also prints "start-to-music-ms": from the click to the end
// of the first buffer SDL2_mixer mixed with the music stream playing, seen from a post-mix hook
// the probe sets as soon as the sound layer has loaded SDL2_mixer (the probe links none of it).
// Every line goes to standard output. A missing BURROWIX_BENCH_T0 or Start button is reported on
// standard error and ends the process with status 2.
// The probe installs itself when the QApplication is constructed and belongs to it.
class ProcessProbe : public QObject
{
public:
    static constexpr const char *kVariable = "BURROWIX_BENCH_PROBE";
    static constexpr const char *kStartVariable = "BURROWIX_BENCH_T0";

    // Reads the variable and, when it names a mode, puts a probe on the application.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Mode { FirstPaint, Idle, FirstMusic, StartStop, Game };

    ProcessProbe(Mode mode, int idleSeconds, QObject *parent);
    void firstPaintDone();
    void pressStart();
    void exitOnceMusicIsHeard();
    void clickStartStop();
    void watchForMusic();
    void announcementShown();

    Mode m_mode = Mode::FirstPaint;
    int m_idleSeconds = 0; // first-music: how long Start is held down, in milliseconds
    bool m_painted = false;
    bool m_announced = false;
    QPointer<QWidget> m_window;
    std::chrono::steady_clock::time_point m_startPressed;
    std::chrono::steady_clock::time_point m_lastClockTick;
};
