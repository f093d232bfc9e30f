// SPDX-License-Identifier: GPL-3.0-or-later
// What the start-up works with and hands to the game window: one of each, owned elsewhere.
#pragma once

class FileChooser;
class MessageBoxes;
class Music;
class Round;
class SoundSettings;
class UrlOpener;

// The program's own parts come from Program; tests put recorders in some places.
struct ProgramParts
{
    SoundSettings &settings;
    Music &music;
    Round &round;
    MessageBoxes &messageBoxes;
    FileChooser &fileChooser;
    UrlOpener &urlOpener;
};
