// The sound output the music and the hit sound play through: SDL audio and its mixer, open while the object lives.
#include "sound/mixer/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>

namespace {
// Says why there is no sound the first time only: the sound layer tries again on later needs.
void reportNoSound(const char *why)
{
    static std::atomic<bool> reported = false;
    if (!reported.exchange(true))
        std::fprintf(stderr, "burrowix: no sound: %s\n", why);
}
}

AudioDevice::AudioDevice()
{
    // Ctrl+C and SIGTERM must still end the program: SDL would turn them into events nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Our SoundFont is set below; the environment must not be able to force another one.
    SDL_SetHintWithPriority("SDL_FORCE_SOUNDFONTS", "0", SDL_HINT_OVERRIDE);

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reportNoSound(SDL_GetError());
        return;
    }
    m_sdlAudio = true;
    Mix_SetSoundFonts(kSoundFont);
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kFrames) != 0) {
        reportNoSound(Mix_GetError());
        return;
    }
    m_mixerOpen = true;
    Mix_ReserveChannels(kHitChannel + 1);
}

AudioDevice::~AudioDevice()
{
    if (m_mixerOpen)
        Mix_CloseAudio();
    if (m_sdlAudio)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
