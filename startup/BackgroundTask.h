// SPDX-License-Identifier: GPL-3.0-or-later
// A piece of start-up work run on a thread of its own while the window's thread goes on.
#pragma once

#include <QThread>

#include <functional>
#include <memory>

// Starts work on a thread of its own at once; the destructor waits until it has finished.
class BackgroundTask
{
public:
    explicit BackgroundTask(std::function<void()> work);
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask &) = delete;
    BackgroundTask &operator=(const BackgroundTask &) = delete;

    // Waits until the work has finished.
    void wait();

private:
    std::unique_ptr<QThread> m_thread;
};
