// The background music under the device alias "MIDI" and the hit sound, each result ignored.
#include "sound/Music.h"

#include "sound/mci/Mci.h"
#include "sound/SoundSettings.h"

void OpenMusic()
{
    // The path is quoted so that blanks, or the word "alias", stay part of the file name.
    mciSendString(QStringLiteral("open \"") + BgmPath + QStringLiteral("\" alias MIDI"));
}

void PlayMusic()
{
    mciSendString(QStringLiteral("play MIDI notify"));
}

void CloseMusic()
{
    mciExecute(QStringLiteral("close MIDI"));
}

void RewindMusic()
{
    CloseMusic();
    OpenMusic();
}

void PlayHitSound()
{
    sndPlaySound(WavPath, SND_ASYNC | SND_NODEFAULT);
}
