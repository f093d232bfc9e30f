// SPDX-License-Identifier: GPL-3.0-or-later
// A background thread that runs the slow audio jobs (opening the output, loading and freeing pieces) one after another.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class AudioWorker
{
public:
    using Clock = std::chrono::steady_clock;

    // Starts the thread. It runs at the normal priority: the audio output it opens starts SDL's
    // threads, which take their priority from it.
    AudioWorker();
    // Runs every job still queued, then ends the thread; a timer still set never runs.
    ~AudioWorker();
    AudioWorker(const AudioWorker &) = delete;
    AudioWorker &operator=(const AudioWorker &) = delete;

    // Queues a job; it runs on the worker's thread after every job queued before it.
    void post(std::function<void()> job);
    // Queues a job that must not wait behind slow ones (a hit sound): it runs before every job
    // queued with post() that has not started yet, after the urgent ones queued before it.
    void postUrgent(std::function<void()> job);
    // Runs `job` on the worker's thread at `when`, once no job is queued, unless the timer is set
    // again before then. There is one timer: setting it replaces what it was set to.
    void setTimer(Clock::time_point when, std::function<void()> job);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_urgent;
    std::deque<std::function<void()>> m_jobs;
    std::function<void()> m_timerJob;
    Clock::time_point m_timerAt;
    bool m_stopping = false;
    std::thread m_thread; // started last, once the members above exist
};
