// SPDX-License-Identifier: GPL-3.0-or-later
// Ways to make the file system say no in a test: a full disk, a read-only folder, a pipe that blocks.
#pragma once

#include <QString>

#include <functional>
#include <optional>

// While alive, no file of this process may grow beyond the given size: a write past it fails
// with EFBIG (SIGXFSZ is ignored meanwhile), as a write to a full disk fails with ENOSPC, and
// for every user, root included. Files already larger can still be read.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    unsigned long long m_previous = 0;
    void (*m_previousHandler)(int) = nullptr;
};

// Runs check as a user without privileges, so that file permissions hold: as is when the test
// does not run as root, otherwise in a child process that has become "nobody". What check
// touches must be reachable by that user. Returns what check returned.
bool asUnprivilegedUser(const std::function<bool()> &check);

// Runs check in a child process in which a small file system of its own (tmpfs, with the given
// mount options such as "size=64k") is mounted at folder, read-only if asked; folder must exist.
// Needs the right to make a mount namespace (root): where that is refused, returns nothing, and
// the test can skip. Otherwise returns what check returned.
std::optional<bool> withOwnFileSystem(const QString &folder, const char *options, bool readOnly,
                                      const std::function<bool()> &check);

// Makes a named pipe at path; false if it cannot.
bool makeFifo(const QString &path);

// Runs action on a thread of its own and waits up to deadlineMs for it to return. If it has not,
// a writer opens and closes the pipe at fifo (which releases an open or a read that waits on it)
// until the action ends, and the function returns false: the action blocked.
bool returnsWithoutWaitingOn(const QString &fifo, const std::function<void()> &action, int deadlineMs = 10000);
