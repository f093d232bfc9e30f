// SPDX-License-Identifier: GPL-3.0-or-later
// The background music under the device alias "MIDI" and the hit sound, each result ignored.
#pragma once

class MultimediaCommands;
class SoundSettings;

class Music
{
public:
    // Plays the files settings name through commands; neither is owned, both must outlive it.
    Music(const SoundSettings &settings, MultimediaCommands &commands);

    // Opens BgmPath under the alias "MIDI", standing at the start of the piece.
    void OpenMusic();
    // Readies the piece to start at once, for a play that is likely to follow, and the hit sound
    // for the game's first hit.
    void cueMusic();
    // Starts the piece from where the device stands and returns at once.
    void PlayMusic();
    // Closes the alias; if it was not open, the user is told so in a message box.
    void CloseMusic();
    // Stops the music and readies it at the start of the piece: close, then open.
    void RewindMusic();
    // Plays WavPath once, cutting off the previous hit sound; silent if it cannot be played.
    void PlayHitSound();

private:
    const SoundSettings &m_settings;
    MultimediaCommands &m_commands;
};
