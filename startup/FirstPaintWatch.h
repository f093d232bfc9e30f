// Runs a job once a window has been painted for the first time, when that painting is on the screen.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class FirstPaintWatch : public QObject
{
    Q_OBJECT

public:
    // Watches `window`, which owns the watch. `job` runs once, from the event loop, after the
    // window's first paint has been flushed; it does not run if the window goes before that.
    static void install(QWidget *window, std::function<void()> job);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FirstPaintWatch(QWidget *window, std::function<void()> job);

    std::function<void()> m_job;
};
