// SPDX-License-Identifier: GPL-3.0-or-later
// Checking that a file can be opened for reading.
#pragma once

#include <QString>

namespace FileCheck {
// Opens the file for reading and closes it again at once, without ever blocking. True only for a
// regular file (symbolic links followed) that opens: no such file, an empty name or one the file
// system rejects, a file that may not be read, and a folder, pipe, device or socket are false.
bool opensForReading(const QString &path);
}
