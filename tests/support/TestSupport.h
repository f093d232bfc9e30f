// Small helpers the test programs share.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The source tree, for tests that need the project's real files.
inline const QString kSourceDir = QStringLiteral(BURROWIX_SOURCE_DIR);

// Runs action once the next modal window (dialog or message box) is open, with that window as
// argument, so a test can look at it and close it as a user would.
void whenModalOpens(std::function<void(class QWidget *)> action);

// The whole contents of a file, or an empty array if it cannot be read.
QByteArray readFile(const QString &path);
