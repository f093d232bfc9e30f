// A run of the program driven through the environment: built only into the tests' twin of the program.
#include "support/ScriptedRun.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {
constexpr int kModalPollInterval = 10; // milliseconds
const QString kGameWindowName = QStringLiteral("Form1");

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
    QCoreApplication::instance()->installEventFilter(this);
    auto *poll = new QTimer(this);
    poll->setInterval(kModalPollInterval);
    connect(poll, &QTimer::timeout, this, &ScriptedRun::closeModalBox);
    poll->start();
}

bool ScriptedRun::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_painted && watched->objectName() == kGameWindowName) {
        if (auto *window = qobject_cast<QWidget *>(watched); window && window->isWindow()) {
            m_painted = true;
            m_window = window;
            QTimer::singleShot(0, this, &ScriptedRun::saveAndClose);
        }
    }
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
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->accept();
    else
        modal->close();
}

void ScriptedRun::saveAndClose()
{
    if (!m_window)
        return;
    m_window->grab().save(m_picturePath, "PNG");
    m_window->close();
}
