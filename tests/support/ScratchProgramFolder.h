// SPDX-License-Identifier: GPL-3.0-or-later
// A scratch folder standing in for the program's folder, with the default music and hit sound in it.
#pragma once

#include <QTemporaryDir>

class ScratchProgramFolder
{
public:
    // Makes the folder and copies bgm.mid and hit.wav into it.
    ScratchProgramFolder();
    ScratchProgramFolder(const ScratchProgramFolder &) = delete;
    ScratchProgramFolder &operator=(const ScratchProgramFolder &) = delete;

    // Whether the folder was made and both files copied.
    bool isValid() const { return m_valid; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    bool m_valid = false;
};
