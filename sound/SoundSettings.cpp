// SPDX-License-Identifier: GPL-3.0-or-later
// The paths of the background music and the hit sound, loaded from the per-user settings.
#include "sound/SoundSettings.h"

#include "system/FileCheck.h"
#include "system/ProgramFolder.h"
#include "system/SettingsStore.h"

QString SoundSettings::defaultBgmPath()
{
    return ProgramFolder::beside(QStringLiteral("bgm.mid"));
}

QString SoundSettings::defaultWavPath()
{
    return ProgramFolder::beside(QStringLiteral("hit.wav"));
}

void SoundSettings::LoadSoundSettings()
{
    BgmPath = SettingsStore::read(kSoundSection, kBgmKey);
    WavPath = SettingsStore::read(kSoundSection, kWavKey);
    if (BgmPath.isEmpty())
        BgmPath = defaultBgmPath();
    if (WavPath.isEmpty())
        WavPath = defaultWavPath();

    if (!FileCheck::opensForReading(BgmPath)) {
        SettingsStore::write(kSoundSection, kBgmKey, QString());
        BgmPath = defaultBgmPath();
    }
    if (!FileCheck::opensForReading(WavPath)) {
        SettingsStore::write(kSoundSection, kWavKey, QString());
        WavPath = defaultWavPath();
    }
}
