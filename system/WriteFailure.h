// SPDX-License-Identifier: GPL-3.0-or-later
// Why a file could not be written, told in the player's words.
#pragma once

#include <QString>

namespace WriteFailure {
// Not an errno value: something other than a file (a pipe, a device, a socket) stands where the
// file belongs.
constexpr int kNotAFile = -1;

// The reason for a failed write with the given errno value (or kNotAFile). The reasons a player
// can meet (a full disk, a quota, no permission, a read-only file system, a name or text the
// character set cannot hold, a folder or other non-file in the way) are the game's own
// sentences; any other is the system's own description.
QString reason(int error);

// Tries what writing `bytes` bytes into folder meets: makes a new file there, writes, flushes it
// to the disk and removes it again. A folder that does not exist is tried at its nearest
// existing parent, where it would be made. Returns 0 when all of it worked, or the errno value
// (or kNotAFile) of the first step that failed.
int probe(const QString &folder, qint64 bytes);
}
