// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file only when it is a regular file of a sane size, never blocking on anything else.
#pragma once

#include <QByteArray>
#include <QString>

namespace RegularFile {

enum class Status {
    Ok,
    Missing,    // nothing at the path (or an empty name)
    NotRegular, // a folder, a pipe, a device or a socket, after following symbolic links
    TooLarge,   // larger than the caller's limit
    Unreadable, // there, but it may not be read or reading it failed
};

struct Contents
{
    Status status = Status::Missing;
    QByteArray bytes;
};

// Opens the file without ever waiting (a FIFO with no writer, a device), and reads it whole
// when it is a regular file, symbolic links followed, of at most maxBytes bytes. The checks are
// made on the file that was opened, so a file swapped for a pipe in between is still refused.
Contents read(const QString &path, qint64 maxBytes);

// Whether the file is a regular file that opens for reading; nothing is read and nothing blocks.
bool opensForReading(const QString &path);

}
