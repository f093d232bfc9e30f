// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up: registration, sound settings, the sprite sheet and the game window.
#pragma once

#include <QString>

struct ProgramParts;

// The exit status when the picture named on the command line cannot be loaded.
constexpr int kPictureErrorStatus = 1;

// Runs once, before the event loop: records the program's folder in the registration INI file,
// loads the sound settings, puts the picture the command line names in place of the sprite sheet
// and shows the game window, made with parts (which must outlive it). Returns 0 once the window
// is shown. When the picture cannot be loaded it says so in a message box and on standard error,
// never shows the window and returns kPictureErrorStatus, with which the program must end. Needs
// the QApplication.
int Main(const ProgramParts &parts);

// The registration INI file: the Windows-style folder named by "windir" joined directly with
// "/quillfen.ini"; empty when the variable is not set or empty, and then nothing is registered.
QString registrationFile();
