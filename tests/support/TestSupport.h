// Small helpers the test programs share.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The source tree, the built program and its audio module, for tests that need real files or a real process.
inline const QString kSourceDir = QStringLiteral(BURROWIX_SOURCE_DIR);
inline const QString kProgramPath = QStringLiteral(BURROWIX_PROGRAM);
inline const QString kAudioModulePath = QStringLiteral(BURROWIX_AUDIO_MODULE);

// Runs action once the next modal window (dialog or message box) is open, with that window as
// argument, so a test can look at it and close it as a user would.
void whenModalOpens(std::function<void(class QWidget *)> action);

// The whole contents of a file, or an empty array if it cannot be read.
QByteArray readFile(const QString &path);
