// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output the music and the hit sound play through: SDL audio and its mixer, open while the object lives.
#include "sound/mixer/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first SoundFont of the list that is a regular file we may read.
const char *installedSoundFont()
{
    for (const char *path : AudioDevice::kSoundFonts) {
        struct stat info = {};
        if (::stat(path, &info) == 0 && S_ISREG(info.st_mode) && ::access(path, R_OK) == 0)
            return path;
    }
    return nullptr;
}

// FluidSynth's log levels (panic, error, warning, information, debugging) and the function that
// takes one, as its header declares them.
constexpr int kFluidLogLevels = 5;
using FluidLogFunction = void (*)(int level, const char *message, void *data);
using SetFluidLogFunction = FluidLogFunction (*)(int level, FluidLogFunction function, void *data);

void dropFluidLog(int, const char *, void *)
{
}

// FluidSynth writes a line to standard error for every note it cannot play, which a dense
// piece turns into gigabytes: its log goes nowhere. It is loaded with the mixer, which links it.
void silenceFluidSynth()
{
    struct Library
    {
        void *handle = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        ~Library()
        {
            if (handle)
                dlclose(handle);
        }
    } library;
    if (!library.handle)
        return; // the mixer plays MIDI without it, or not at all
    auto set = reinterpret_cast<SetFluidLogFunction>(dlsym(library.handle, "fluid_set_log_function"));
    if (!set)
        return;
    for (int level = 0; level < kFluidLogLevels; ++level)
        set(level, &dropFluidLog, nullptr);
}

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
    m_soundFont = installedSoundFont();
    if (m_soundFont)
        Mix_SetSoundFonts(m_soundFont);
    silenceFluidSynth();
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
