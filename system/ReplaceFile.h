// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file's contents at once: a new file is written beside it and renamed over it.
#pragma once

#include <QByteArray>
#include <QString>

namespace ReplaceFile {
// Writes bytes to a new file in path's folder, flushes it to the disk and renames it over path,
// so that a reader finds the old contents or the new, never a part. A symbolic link at path is
// followed; an existing file keeps its permissions, a new one gets the usual ones (umask).
// Returns 0, or why it failed as an errno value (WriteFailure::kNotAFile for a pipe, device or
// socket at path, EISDIR for a folder), leaving the old file as it was and no new file behind.
int write(const QString &path, const QByteArray &bytes);
}
