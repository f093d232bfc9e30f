// SPDX-License-Identifier: GPL-3.0-or-later
// An open file descriptor, closed with its holder, read at given offsets without moving a file position.
#include "sound/engine/FileHandle.h"

#include <cerrno>
#include <utility>

#include <unistd.h>

FileHandle::~FileHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileHandle::FileHandle(FileHandle &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

FileHandle &FileHandle::operator=(FileHandle &&other) noexcept
{
    // Without this check a self-move would close the descriptor and then keep its closed number.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

QByteArray FileHandle::readAt(qint64 offset, qint64 length) const
{
    if (m_fd < 0 || offset < 0 || length <= 0)
        return {};
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        // pread may return fewer bytes than asked, so the loop goes on from where it stopped: for
        // 100 bytes with 60 read first, it asks for 40 at offset+60.
        const ssize_t got = ::pread(m_fd, bytes.data() + done, size_t(length - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means end of file and any other error also stops the loop; the truncate below drops
        // the unread, uninitialised tail.
        if (got <= 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}
