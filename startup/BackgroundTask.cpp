// SPDX-License-Identifier: GPL-3.0-or-later
// A piece of start-up work run on a thread of its own while the window's thread goes on.
#include "startup/BackgroundTask.h"

BackgroundTask::BackgroundTask(std::function<void()> work)
    : m_thread(QThread::create(std::move(work)))
{
    m_thread->start();
}

BackgroundTask::~BackgroundTask()
{
    wait();
}

void BackgroundTask::wait()
{
    m_thread->wait();
}
