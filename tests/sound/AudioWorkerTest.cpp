// SPDX-License-Identifier: GPL-3.0-or-later
// The background thread of the sound layer: its jobs run in order, urgent ones first, and its timer after them.
#include "sound/engine/AudioWorker.h"

#include <QTest>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Ran records, under a mutex, the numbers of the jobs in the order the worker ran them. numbers()
// returns a copy, so the test thread can read it while jobs still run.
class Ran
{
public:
    std::function<void()> job(int number)
    {
        return [this, number] {
            const std::lock_guard lock(m_mutex);
            m_numbers.push_back(number);
        };
    }
    std::vector<int> numbers()
    {
        const std::lock_guard lock(m_mutex);
        return m_numbers;
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_numbers;
};

// A job that keeps the worker busy until open() is called.
class Gate
{
public:
    std::function<void()> job()
    {
        return [this] {
            // m_entered is set and announced before the job blocks. After waitUntilEntered
            // returns, the worker thread is known to be inside this job, and every later post
            // queues behind it.
            std::unique_lock lock(m_mutex);
            m_entered = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_open; });
        };
    }
    void waitUntilEntered()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

TEST(AudioWorker, UrgentJobsOvertakeWaitingJobsAndEachKindKeepsItsOrder)
{
    Ran ran;
    Gate gate;
    AudioWorker worker;
    worker.post(gate.job());
    gate.waitUntilEntered();
    // While the worker is held in the gate, all four jobs wait together, so the order they run in
    // is the queue's own: the urgent jobs 3 and 4, then 1 and 2.
    worker.post(ran.job(1));
    worker.post(ran.job(2));
    worker.postUrgent(ran.job(3));
    worker.postUrgent(ran.job(4));
    gate.open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran.numbers().size() == 4; }, 20000));
    EXPECT_EQ(ran.numbers(), (std::vector<int>{ 3, 4, 1, 2 }));
}

TEST(AudioWorker, TheTimerRunsOnceAfterTheQueuedJobsAndSettingItAgainReplacesIt)
{
    Ran ran;
    Gate gate;
    AudioWorker worker;
    worker.post(gate.job());
    gate.waitUntilEntered();
    worker.setTimer(AudioWorker::Clock::now(), ran.job(1)); // replaced before it is due
    // Both timers are due at once. Job 3, posted after them, still runs first, and job 1 never
    // runs, so the expected order is 3, then 2.
    worker.setTimer(AudioWorker::Clock::now(), ran.job(2));
    worker.post(ran.job(3));
    gate.open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran.numbers().size() == 2; }, 20000));
    EXPECT_EQ(ran.numbers(), (std::vector<int>{ 3, 2 }));

    // A timer set after an earlier one has fired still runs, about 50 ms later.
    worker.setTimer(AudioWorker::Clock::now() + 50ms, ran.job(4));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran.numbers().size() == 3; }, 20000));
    EXPECT_EQ(ran.numbers().back(), 4);
}

TEST(AudioWorker, AWorkerThatEndsRunsItsQueuedJobsButNotItsTimer)
{
    Ran ran;
    Gate gate;
    std::optional<AudioWorker> worker(std::in_place);
    worker->post(gate.job());
    gate.waitUntilEntered();
    worker->post(ran.job(1));
    worker->postUrgent(ran.job(2));
    worker->setTimer(AudioWorker::Clock::now() + 1h, ran.job(3));
    gate.open();
    // Destroying the worker here must finish its queued jobs before reset returns: 2 runs before
    // 1, and the timer, an hour away, never runs.
    worker.reset();
    EXPECT_EQ(ran.numbers(), (std::vector<int>{ 2, 1 }));
}

}
