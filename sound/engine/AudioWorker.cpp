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

void AudioWorker::hold()
{
    const std::lock_guard lock(m_mutex);
    m_held = true;
}

void AudioWorker::release()
{
    {
        const std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_wake.notify_one();
}

void AudioWorker::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || (!m_held && !m_jobs.empty()); });
            if (m_jobs.empty())
                return; // stopping, and nothing left to do
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}
