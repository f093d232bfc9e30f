// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output the music and the hit sound play through: SDL audio and its mixer, open while the object lives.
#pragma once

class AudioDevice
{
public:
    static constexpr int kRate = 44100;
    // A small buffer, so that a hit is heard within about 12 ms of being played.
    static constexpr int kFrames = 512;
    static constexpr int kChannels = 2;
    // The mixer channel kept for the hit sound.
    static constexpr int kHitChannel = 0;
    // The General MIDI instruments of the music, whatever other SoundFont is named in the
    // environment: ours when it is installed, else the system's default General MIDI SoundFont.
    static constexpr const char *kSoundFonts[] = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
    };

    // Opens the audio output and the mixer. Without a usable output the device stays closed
    // (isOpen() is false) and one line says so on stderr, the first time in the process only;
    // nothing else fails. The synthesiser's own log is silenced: the sound layer says what went
    // wrong in its own words.
    AudioDevice();
    // Closes the mixer and the audio output, which ends SDL's audio thread. Every piece and wave
    // must have been freed.
    ~AudioDevice();
    AudioDevice(const AudioDevice &) = delete;
    AudioDevice &operator=(const AudioDevice &) = delete;

    bool isOpen() const { return m_mixerOpen; }
    // The SoundFont MIDI music plays with, or null if none of kSoundFonts can be read.
    const char *soundFont() const { return m_soundFont; }

private:
    bool m_sdlAudio = false;
    bool m_mixerOpen = false;
    const char *m_soundFont = nullptr;
};
