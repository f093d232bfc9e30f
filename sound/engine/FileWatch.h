// SPDX-License-Identifier: GPL-3.0-or-later
// The loader's last verdict on one sound file, usable on the window's thread for as long as the kernel reports no change to the file.
#pragma once

#include "sound/engine/MediaFile.h"

#include <QByteArray>
#include <QString>

#include <mutex>
#include <optional>

// Every Stop closes the music and opens it again, every hit looks at the hit sound: the window's
// thread would wait each time for the loader to look at a file that has not changed. A watch
// through inotify on the file and on its folder tells it that without touching storage: any
// write, change of attributes, rename, deletion or creation under its name, and any rename or
// deletion of its folder, counts as a change. Changes to the folders above it, and changes made by
// another machine to a network share, are not reported: the loader's own check of the file on
// every open still stands behind what is played. Without inotify, nothing is ever known unchanged.
class FileWatch
{
public:
    FileWatch();
    ~FileWatch();
    FileWatch(const FileWatch &) = delete;
    FileWatch &operator=(const FileWatch &) = delete;

    // The loader, before it looks at `path`: watches it from now on. A path watched already with
    // no change since keeps its verdict. May wait on storage (it looks the path up).
    void watch(const QString &path);
    // The loader, after looking: the verdict, kept if nothing changed since watch().
    void checked(const QString &path, MediaError verdict);
    // The window's thread: the verdict on `path` if it is the file watched and nothing has changed
    // since it was checked. Never waits on storage.
    std::optional<MediaError> unchangedVerdict(const QString &path);

private:
    // Reads what the kernel reported; called with m_mutex held.
    void readChanges();

    std::mutex m_mutex;
    int m_fd = -1;
    int m_fileWatch = -1;   // on the file (followed through a symbolic link); -1 if it is missing
    int m_folderWatch = -1; // on the folder that names it
    QString m_path;         // watched; empty: nothing is
    QByteArray m_name;      // its last part, as the folder's events name it
    bool m_changed = true;
    std::optional<MediaError> m_verdict;
};
