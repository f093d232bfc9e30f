// SPDX-License-Identifier: GPL-3.0-or-later
// The program's parts, each made once at start-up and wired to the others: sound, settings, the round, the desktop.
#pragma once

#include "forms/QtFileChooser.h"
#include "game/Round.h"
#include "sound/Music.h"
#include "sound/SoundSettings.h"
#include "sound/engine/AudioSession.h"
#include "sound/mci/Mci.h"
#include "startup/ProgramParts.h"
#include "system/DesktopUrlOpener.h"
#include "widgets/MessageBox.h"

// Made after the QApplication and gone before it. The parts outlive the game window: the event
// loop deletes the window when it is closed, before it returns.
class Program
{
public:
    // The program's default sounds are in programFolder and its score goes there.
    explicit Program(const QString &programFolder, bool programFolderIsItsName);
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    ProgramParts parts();

private:
    AudioSession m_audio;
    QtMessageBoxes m_messageBoxes;
    // The command layer's error box is owned by whichever window is active.
    Mci m_mci;
    QString m_programFolder;
    bool m_programFolderIsItsName;
    SoundSettings m_settings{m_programFolder};
    Music m_music{m_settings, m_mci};
    Round m_round;
    QtFileChooser m_fileChooser;
    DesktopUrlOpener m_urlOpener;
};
