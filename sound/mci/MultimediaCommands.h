// SPDX-License-Identifier: GPL-3.0-or-later
// What the sound procedures speak to: the multimedia command strings and the wave player.
#pragma once

#include <QString>

// Flags of sndPlaySound.
constexpr unsigned SND_ASYNC = 0x1;     // return at once while the sound plays
constexpr unsigned SND_NODEFAULT = 0x2; // a sound that cannot be played stays silent

class MultimediaCommands
{
public:
    virtual ~MultimediaCommands() = default;

    // Sends one command: "open <file> alias <name>" (the file may be in double quotes),
    // "cue <alias>" (loads the piece ahead of its play), "play <alias> [notify]", "close <alias>". Returns 0 on success or an MciError code: an
    // unknown command or keyword, a file that is missing or cannot be played (the alias stays
    // closed), an alias that is not open, an alias already in use. Returns at once; the music is
    // loaded and played in the background. Without a sound device a valid file opens silently.
    virtual int mciSendString(const QString &command) = 0;

    // Sends one command; when it fails, shows the error's text in a modal message box and
    // returns when the user has closed it. Returns true on success.
    virtual bool mciExecute(const QString &command) = 0;

    // Plays a wave file as the hit sound, stopping the previous one. With SND_ASYNC it returns at
    // once, otherwise when the sound has ended. A file that is not a playable wave, or no sound
    // device, is silent and gives false (there is no default sound); so do flags other than
    // SND_ASYNC and SND_NODEFAULT. Returns true if the sound started.
    virtual bool sndPlaySound(const QString &file, unsigned flags) = 0;
    // Reads and checks a wave file in the background, ahead of the sndPlaySound that a game is
    // about to ask for, and returns at once.
    virtual void cueSound(const QString &file) = 0;
};
