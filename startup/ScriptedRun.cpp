// A run of the program driven through the environment, for the tests that start the built program.
#include "startup/ScriptedRun.h"

#include "platform/Environment.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {
// A modal box is looked for this often while the program runs.
constexpr int kModalPollInterval = 10; // milliseconds
}

void ScriptedRun::watch(QWidget *window)
{
    const QString picturePath = Environment::variable(kVariable);
    // The watcher is made only when the variable is non-empty. It has the window as its QObject
    // parent, so it goes when the window goes.
    if (!picturePath.isEmpty())
        new ScriptedRun(window, picturePath);
}

ScriptedRun::ScriptedRun(QWidget *window, const QString &picturePath)
    : QObject(window)
    , m_window(window)
    , m_picturePath(picturePath)
{
    window->installEventFilter(this);
    // The timer is a child of the watcher. Polling finds each modal box whenever it opens, even
    // before the window's first paint.
    auto *poll = new QTimer(this);
    poll->setInterval(kModalPollInterval);
    connect(poll, &QTimer::timeout, this, &ScriptedRun::closeModalBox);
    poll->start();
}

bool ScriptedRun::eventFilter(QObject *watched, QEvent *event)
{
    // m_painted makes this fire once. singleShot(0) queues the grab so that the paint in progress
    // finishes first.
    if (watched == m_window && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, &ScriptedRun::saveAndClose);
    }
    // The event is never consumed, so the window still paints.
    return QObject::eventFilter(watched, event);
}

void ScriptedRun::closeModalBox()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // Written out so that the test sees what the user would have read.
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        std::printf("%s\n%s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
    std::fflush(stdout);
    // A QDialog is accepted, as OK would do. Any other modal widget is simply closed.
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->accept();
    else
        modal->close();
}

void ScriptedRun::saveAndClose()
{
    // grab renders the window as it stands to a pixmap, which is saved as PNG before the window is
    // closed.
    m_window->grab().save(m_picturePath, "PNG");
    m_window->close();
}
