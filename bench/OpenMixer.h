// SPDX-License-Identifier: GPL-3.0-or-later
// The audio output and SDL2_mixer opened for the reference benchmarks, closed again when done.
#pragma once

class OpenMixer
{
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kBufferFrames = 1024;
    // The instruments the music is played with, unless SDL_SOUNDFONTS names others.
    static constexpr const char *kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

    // Opens SDL's audio and the mixer; isOpen() says whether that worked (SDL_GetError() why not).
    OpenMixer();
    ~OpenMixer();
    OpenMixer(const OpenMixer &) = delete;
    OpenMixer &operator=(const OpenMixer &) = delete;

    bool isOpen() const { return m_open; }

private:
    bool m_sdlAudio = false;
    bool m_open = false;
};
