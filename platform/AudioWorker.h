// A background thread that runs the slow audio jobs (loading and freeing pieces) one after another.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class AudioWorker
{
public:
    // Starts the thread.
    AudioWorker();
    // Runs every job still queued, then ends the thread.
    ~AudioWorker();
    AudioWorker(const AudioWorker &) = delete;
    AudioWorker &operator=(const AudioWorker &) = delete;

    // Queues a job; it runs on the worker's thread after every job queued before it.
    void post(std::function<void()> job);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread; // started last, once the members above exist
};
