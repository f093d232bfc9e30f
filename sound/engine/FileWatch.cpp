// SPDX-License-Identifier: GPL-3.0-or-later
// The loader's last verdict on one sound file, usable on the window's thread for as long as the kernel reports no change to the file.
#include "sound/engine/FileWatch.h"

#include <QFile>

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include <sys/inotify.h>
#include <unistd.h>

namespace {
constexpr std::uint32_t kFileChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
// On a folder, the first five are reported for what it holds, by name, and for itself, without.
constexpr std::uint32_t kFolderChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE
    | IN_MOVED_FROM | IN_MOVED_TO | IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR;
}

FileWatch::FileWatch()
    : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
}

FileWatch::~FileWatch()
{
    if (m_fd >= 0)
        ::close(m_fd); // takes its watches with it
}

void FileWatch::watch(const QString &path)
{
    int oldFile = -1;
    int oldFolder = -1;
    {
        const std::lock_guard lock(m_mutex);
        readChanges();
        if (path == m_path && !m_changed && m_verdict)
            return;
        oldFile = std::exchange(m_fileWatch, -1);
        oldFolder = std::exchange(m_folderWatch, -1);
        m_path.clear();
        m_changed = true;
        m_verdict.reset();
    }
    if (m_fd < 0)
        return;
    for (const int old : {oldFile, oldFolder}) {
        if (old >= 0)
            inotify_rm_watch(m_fd, old);
    }

    // Looking the path up may wait on storage: never while the window's thread could want the lock.
    const QByteArray file = QFile::encodeName(path);
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray name = file.mid(slash + 1);
    if (name.isEmpty())
        return;
    const QByteArray folder = slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : file.left(slash);
    const int folderWatch = inotify_add_watch(m_fd, folder.constData(), kFolderChanges);
    if (folderWatch < 0)
        return; // no folder to watch: nothing is known unchanged
    const int fileWatch = inotify_add_watch(m_fd, file.constData(), kFileChanges); // -1: missing, watched by name

    const std::lock_guard lock(m_mutex);
    m_fileWatch = fileWatch;
    m_folderWatch = folderWatch;
    m_path = path;
    m_name = name;
    m_changed = false;
}

void FileWatch::checked(const QString &path, MediaError verdict)
{
    const std::lock_guard lock(m_mutex);
    readChanges();
    if (path == m_path && !m_changed)
        m_verdict = verdict;
}

std::optional<MediaError> FileWatch::unchangedVerdict(const QString &path)
{
    const std::lock_guard lock(m_mutex);
    readChanges();
    if (path != m_path || m_changed)
        return std::nullopt;
    return m_verdict;
}

void FileWatch::readChanges()
{
    if (m_fd < 0)
        return;
    alignas(inotify_event) std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer.data(), buffer.size());
        if (length <= 0)
            return; // EAGAIN: nothing more to read
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= length;) {
            inotify_event event;
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char *name = buffer.data() + at + sizeof event;
            at += ssize_t(sizeof event) + event.len;
            if (event.mask & IN_Q_OVERFLOW)
                m_changed = true; // events were lost
            else if (event.wd == m_fileWatch && m_fileWatch >= 0)
                m_changed = true; // IN_IGNORED too: the file is gone
            else if (event.wd == m_folderWatch && m_folderWatch >= 0)
                m_changed = m_changed || event.len == 0 || m_name == name; // the folder itself, or our file in it
            // else a watch given up before: nothing of ours
        }
    }
}
