// The paths of the background music and the hit sound, loaded from the per-user settings.
#pragma once

#include <QString>

// Full path of the background-music file; empty until LoadSoundSettings has run.
extern QString BgmPath;
// Full path of the hit-sound file; empty until LoadSoundSettings has run.
extern QString WavPath;

// Sets BgmPath and WavPath from the settings (keys "bgm" and "wav" of section "Setting"), an
// empty value meaning the file beside the program; a file that cannot be opened is replaced by
// the default and its setting erased.
void LoadSoundSettings();
