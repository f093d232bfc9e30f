// A background thread that runs the slow audio jobs (opening the output, loading and freeing pieces) one after another.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class AudioWorker
{
public:
    // Starts the thread. It runs at the normal priority: the audio output it opens starts SDL's
    // threads, which take their priority from it.
    AudioWorker();
    // Runs every job still queued, held or not, then ends the thread.
    ~AudioWorker();
    AudioWorker(const AudioWorker &) = delete;
    AudioWorker &operator=(const AudioWorker &) = delete;

    // Queues a job; it runs on the worker's thread after every job queued before it.
    void post(std::function<void()> job);
    // Queued jobs wait until release(): the program holds them while its window first appears.
    void hold();
    void release();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_held = false;
    bool m_stopping = false;
    std::thread m_thread; // started last, once the members above exist
};
