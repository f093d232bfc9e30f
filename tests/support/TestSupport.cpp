// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers the test programs share.
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>

// Polls every 10 ms instead of waiting for a signal, because the test's own call that opens the
// modal window blocks in that window's event loop, and timer events still reach this lambda there.
void whenModalOpens(std::function<void(QWidget *)> action)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action = std::move(action)] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            poll->stop();
            // The timer is stopped and only scheduled for deletion before action runs, so action
            // fires once even if it opens another modal window, and the timer is not destroyed
            // while its own timeout is being delivered.
            poll->deleteLater();
            action(modal);
        }
    });
    poll->start();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool copyDefaultMedia(const QString &folder)
{
    for (const QString &name : {QStringLiteral("bgm.mid"), QStringLiteral("hit.wav")}) {
        // Stops at the first failure; QFile::copy also returns false when the target name already
        // exists in folder.
        if (!QFile::copy(kSourceDir + QStringLiteral("/media/") + name, QDir(folder).filePath(name)))
            return false;
    }
    return true;
}
