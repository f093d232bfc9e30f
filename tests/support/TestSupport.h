// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers the test programs share.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// The source tree, for tests that need the project's real files.
inline const QString kSourceDir = QStringLiteral(BURROWIX_SOURCE_DIR);

// Runs action once the next modal window (dialog or message box) is open, with that window as
// argument, so a test can look at it and close it as a user would.
void whenModalOpens(std::function<void(QWidget *)> action);

// The whole contents of a file, or an empty array if it cannot be read.
QByteArray readFile(const QString &path);

// Copies the default music and hit sound (bgm.mid, hit.wav) from the source tree into folder;
// false if a copy fails.
bool copyDefaultMedia(const QString &folder);

// The control called name among parent's descendants; ends the test program with a message if
// there is none, since every test after it would only fail the same way.
template <typename T = QWidget>
T *child(const QObject *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qFatal("no control named %s", qPrintable(name));
    return found;
}
