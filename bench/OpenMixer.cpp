// SPDX-License-Identifier: GPL-3.0-or-later
// The audio output and SDL2_mixer opened for the reference benchmarks, closed again when done.
#include "OpenMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

OpenMixer::OpenMixer()
{
    m_sdlAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!m_sdlAudio)
        return;
    m_open = Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kBufferFrames) == 0;
    if (m_open && !std::getenv("SDL_SOUNDFONTS"))
        Mix_SetSoundFonts(kSoundFont);
}

OpenMixer::~OpenMixer()
{
    if (m_open)
        Mix_CloseAudio();
    if (m_sdlAudio)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
