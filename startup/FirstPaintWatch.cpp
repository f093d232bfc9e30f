// Runs a job once a window has been painted for the first time, when that painting is on the screen.
#include "startup/FirstPaintWatch.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

void FirstPaintWatch::install(QWidget *window, std::function<void()> job)
{
    window->installEventFilter(new FirstPaintWatch(window, std::move(job)));
}

FirstPaintWatch::FirstPaintWatch(QWidget *window, std::function<void()> job)
    : QObject(window)
    , m_job(std::move(job))
{
}

bool FirstPaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // Queued: the paint and its flush to the screen finish before the job runs. The watch
        // goes with the job, or with the window if the window goes first.
        QMetaObject::invokeMethod(this, [this] {
            m_job();
            deleteLater();
        }, Qt::QueuedConnection);
    }
    return false;
}
