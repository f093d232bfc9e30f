// SPDX-License-Identifier: GPL-3.0-or-later
// The background music under the device alias "MIDI" and the hit sound, each result ignored.
#include "sound/Music.h"

#include "sound/mci/MultimediaCommands.h"
#include "sound/SoundSettings.h"

Music::Music(const SoundSettings &settings, MultimediaCommands &commands)
    : m_settings(settings)
    , m_commands(commands)
{
}

void Music::OpenMusic()
{
    // The path is quoted so that blanks, or the word "alias", stay part of the file name.
    m_commands.mciSendString(QStringLiteral("open \"") + m_settings.BgmPath + QStringLiteral("\" alias MIDI"));
}

void Music::cueMusic()
{
    m_commands.mciSendString(QStringLiteral("cue MIDI"));
    m_commands.cueSound(m_settings.WavPath);
}

void Music::PlayMusic()
{
    m_commands.mciSendString(QStringLiteral("play MIDI notify"));
}

void Music::CloseMusic()
{
    m_commands.mciExecute(QStringLiteral("close MIDI"));
}

void Music::RewindMusic()
{
    CloseMusic();
    OpenMusic();
}

void Music::PlayHitSound()
{
    m_commands.sndPlaySound(m_settings.WavPath, SND_ASYNC | SND_NODEFAULT);
}
