// SPDX-License-Identifier: GPL-3.0-or-later
// An open file descriptor, closed with its holder, read at given offsets without moving a file position.
#pragma once

#include <QByteArray>
#include <QtGlobal>

class FileHandle
{
public:
    FileHandle() = default;
    // Takes ownership of `fd` (-1 for none).
    explicit FileHandle(int fd) : m_fd(fd) {}
    ~FileHandle();
    FileHandle(FileHandle &&other) noexcept;
    FileHandle &operator=(FileHandle &&other) noexcept;
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // The descriptor, still owned by the handle.
    int fd() const { return m_fd; }

    // Up to `length` bytes from `offset`; fewer at the end of the file or on a read error.
    QByteArray readAt(qint64 offset, qint64 length) const;

private:
    int m_fd = -1;
};
