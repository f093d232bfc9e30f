// SPDX-License-Identifier: GPL-3.0-or-later
// A background thread that runs the slow audio jobs (opening the output, loading and freeing pieces) one after another.
#include "sound/engine/AudioWorker.h"

AudioWorker::AudioWorker()
    : m_thread(&AudioWorker::run, this)
{
}

AudioWorker::~AudioWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        // Cleared under the lock, and setTimer refuses once m_stopping is set, so no job still
        // draining can arm a timer again.
        m_timerJob = nullptr;
    }
    m_wake.notify_one();
    m_thread.join();
}

void AudioWorker::post(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void AudioWorker::postUrgent(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_urgent.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void AudioWorker::setTimer(Clock::time_point when, std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_timerAt = when;
        m_timerJob = std::move(job);
    }
    m_wake.notify_one();
}

void AudioWorker::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            // Urgent jobs come before normal ones, the stop check only after both queues are
            // empty, and the timer only when neither queue holds a job.
            for (;;) {
                if (!m_urgent.empty()) {
                    job = std::move(m_urgent.front());
                    m_urgent.pop_front();
                    break;
                }
                if (!m_jobs.empty()) {
                    job = std::move(m_jobs.front());
                    m_jobs.pop_front();
                    break;
                }
                if (m_stopping)
                    return; // nothing left to do
                if (!m_timerJob) {
                    m_wake.wait(lock);
                } else if (Clock::now() >= m_timerAt) {
                    job = std::move(m_timerJob);
                    m_timerJob = nullptr;
                    break;
                } else {
                    // A post or a new setTimer wakes this early and the next pass rechecks from
                    // the top: with a timer due in 2 s and a post at 1 s, the posted job runs,
                    // then the wait resumes for the remaining 1 s.
                    m_wake.wait_until(lock, m_timerAt);
                }
            }
        }
        // Runs outside the lock, so a job may itself post or set the timer.
        job();
    }
}
