// SPDX-License-Identifier: GPL-3.0-or-later
// The program's parts, each made once at start-up and wired to the others: sound, settings, the round, the desktop.
#include "startup/Program.h"

#include <QApplication>

Program::Program(const QString &programFolder, bool programFolderIsItsName)
    : m_mci(m_audio, [this](const QString &text, const QString &title) {
        m_messageBoxes.showMessageBox(text, title, QApplication::activeWindow());
    })
    , m_programFolder(programFolder)
    , m_programFolderIsItsName(programFolderIsItsName)
{
}

ProgramParts Program::parts()
{
    return {m_settings, m_music, m_round, m_messageBoxes, m_fileChooser, m_urlOpener, m_programFolder,
            m_programFolderIsItsName};
}
