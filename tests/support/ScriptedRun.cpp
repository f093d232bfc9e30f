// SPDX-License-Identifier: GPL-3.0-or-later
// A run of the program driven through the environment: built only into the tests' twin of the program.
#include "support/ScriptedRun.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {
// How often the active modal widget is looked for, so a box is closed within about this many
// milliseconds of opening.
constexpr int kModalPollInterval = 10; // milliseconds
const QString kGameWindowName = QStringLiteral("Form1");
// The last announcement of a game; once it is closed the game is over.
const QString kLastAnnouncementTitle = QStringLiteral("注意");

// Runs as the application object is made. With the variable unset or empty, no ScriptedRun is made
// and the program runs as usual; otherwise the object is parented to the application and lives as
// long as it.
void installScriptedRun()
{
    const QString picturePath = qEnvironmentVariable(ScriptedRun::kVariable);
    if (!picturePath.isEmpty())
        new ScriptedRun(picturePath);
}
}
Q_COREAPP_STARTUP_FUNCTION(installScriptedRun)

ScriptedRun::ScriptedRun(const QString &picturePath)
    : QObject(QCoreApplication::instance())
    , m_picturePath(picturePath)
{
    // A filter on the application sees the events of every object, so the game window's first
    // paint is caught without the window being known in advance.
    QCoreApplication::instance()->installEventFilter(this);
    auto *poll = new QTimer(this);
    poll->setInterval(kModalPollInterval);
    connect(poll, &QTimer::timeout, this, &ScriptedRun::closeModalBox);
    poll->start();
}

bool ScriptedRun::eventFilter(QObject *watched, QEvent *event)
{
    // Only the first paint of a top-level widget named Form1 counts; m_painted keeps later paints
    // from scheduling the save again.
    if (event->type() == QEvent::Paint && !m_painted && watched->objectName() == kGameWindowName) {
        if (auto *window = qobject_cast<QWidget *>(watched); window && window->isWindow()) {
            m_painted = true;
            m_window = window;
            // Queued with a zero delay, so saving and closing run from the event loop once this
            // paint event has been handled.
            QTimer::singleShot(0, this, &ScriptedRun::saveAndClose);
        }
    }
    // The filter only watches and never swallows an event.
    return QObject::eventFilter(watched, event);
}

void ScriptedRun::closeModalBox()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // Written out so that the test sees what the user would have read.
    bool gameOver = false;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        std::printf("%s\n%s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
        gameOver = box->windowTitle() == kLastAnnouncementTitle;
    }
    std::fflush(stdout);
    // A dialog is accepted, so its exec() returns as it would for OK; any other modal widget is
    // only closed.
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->accept();
    else
        modal->close();
    // m_window is a QPointer and is null once the window is gone; the close is queued with the
    // window as context, so it is dropped if the window goes first.
    if (gameOver && m_window)
        QTimer::singleShot(0, m_window.data(), &QWidget::close);
}

void ScriptedRun::saveAndClose()
{
    if (!m_window)
        return;
    // With "start" the window is neither saved nor closed: Start's clicked is invoked and the
    // program goes on.
    if (m_picturePath == QLatin1String(kStartGame)) {
        if (QObject *start = m_window->findChild<QObject *>(QStringLiteral("Picture1")))
            QMetaObject::invokeMethod(start, "clicked");
        return;
    }
    m_window->grab().save(m_picturePath, "PNG");
    if (qEnvironmentVariableIsSet(kGameVariable))
        playAGame();
    else
        m_window->close();
}

void ScriptedRun::playAGame()
{
    // Clocks that are not found are skipped; those found tick every millisecond so that a game
    // passes in moments.
    for (const char *name : {"Timer1", "Timer2"}) {
        if (auto *clock = m_window->findChild<QTimer *>(QLatin1String(name)))
            clock->setInterval(1);
    }
    auto *start = m_window->findChild<QWidget *>(QStringLiteral("Picture1"));
    // Without Start no game can begin, so the window closes and the program ends.
    if (!start) {
        m_window->close();
        return;
    }
    // Press and release land at Start's centre in its own coordinates, with the matching screen
    // point, as a real click would.
    const QPointF inside(start->width() / 2.0, start->height() / 2.0);
    const QPointF global = start->mapToGlobal(inside);
    QMouseEvent press(QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(start, &press);
    QApplication::sendEvent(start, &release);
}
