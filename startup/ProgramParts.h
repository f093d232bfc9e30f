// SPDX-License-Identifier: GPL-3.0-or-later
// What the start-up works with and hands to the game window: one of each, owned elsewhere.
#pragma once

#include <QString>

class FileChooser;
class MessageBoxes;
class Music;
class Round;
class SoundSettings;
class UrlOpener;

// The program's own parts come from Program; tests put recorders in some places and the program
// in a folder of their own.
struct ProgramParts
{
    SoundSettings &settings;
    Music &music;
    Round &round;
    MessageBoxes &messageBoxes;
    FileChooser &fileChooser;
    UrlOpener &urlOpener;
    // The folder that holds the program: the default sounds are there and the score goes there.
    QString programFolder;
    // Whether programFolder is the folder's own name, fit to be recorded for later runs, rather
    // than a stand-in that reaches it only while the program runs.
    bool programFolderIsItsName = true;
};
