// Checking that a file can be opened for reading.
#pragma once

#include <QString>

namespace FileCheck {
// Opens the file for reading and closes it again at once. False when the open fails: no such
// file, a folder, an empty name or one the file system rejects, or a file that may not be read.
bool opensForReading(const QString &path);
}
