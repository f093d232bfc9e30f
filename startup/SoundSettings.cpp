// The paths of the background music and the hit sound, loaded from the per-user settings.
// Placeholder until the settings store lands: always the files beside the program.
#include "startup/SoundSettings.h"

#include "platform/ProgramFolder.h"

QString BgmPath;
QString WavPath;

void LoadSoundSettings()
{
    BgmPath = ProgramFolder::beside(QStringLiteral("bgm.mid"));
    WavPath = ProgramFolder::beside(QStringLiteral("hit.wav"));
}
