// SPDX-License-Identifier: GPL-3.0-or-later
// The paths of the background music and the hit sound, loaded from the per-user settings.
#pragma once

#include <QString>

class SoundSettings
{
public:
    // The default files sit in `programFolder`, the folder that holds the program.
    explicit SoundSettings(const QString &programFolder);

    // Where the choices live in the per-user settings store: an empty or missing value means the
    // default file beside the program, any other value is a path used as it stands.
    static inline const QString kSoundSection = QStringLiteral("Setting");
    static inline const QString kBgmKey = QStringLiteral("bgm");
    static inline const QString kWavKey = QStringLiteral("wav");

    // The default files: "bgm.mid" and "hit.wav" beside the program.
    QString defaultBgmPath() const;
    QString defaultWavPath() const;

    // Full path of the background-music file; empty until LoadSoundSettings has run.
    QString BgmPath;
    // Full path of the hit-sound file; empty until LoadSoundSettings has run.
    QString WavPath;

    // Sets BgmPath and WavPath from the stored choices, or the defaults where none is stored, then
    // checks each file by opening it for reading, off the window's thread (a file on storage that
    // does not answer within half a second counts as opening). A file that cannot be opened has
    // its stored choice set to "" and its default path put in its place; the default itself is not
    // checked (playing a missing default later is silent). Both paths are always checked, so a stale
    // hit-sound choice is cleared in the same run as a stale music choice. Never fails; the store's
    // reads and writes are taken to succeed.
    void LoadSoundSettings();

private:
    QString m_programFolder;
};
