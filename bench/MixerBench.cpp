// What SDL2_mixer costs on the calling thread when the music is loaded afresh on every open and
// the hit sound on every hit: the costs the sound layer has to keep off the window's thread.
#include "Samples.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {
using Clock = std::chrono::steady_clock;

const std::string kMusic = BURROWIX_SOURCE_DIR "/media/bgm.mid";
const std::string kHitSound = BURROWIX_SOURCE_DIR "/media/hit.wav";
// The instruments the music is played with, unless SDL_SOUNDFONTS names others.
constexpr const char *kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;

// The audio device, open while it lives.
class OpenMixer
{
public:
    OpenMixer()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return;
        m_open = Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kBufferFrames) == 0;
        if (m_open && !std::getenv("SDL_SOUNDFONTS"))
            Mix_SetSoundFonts(kSoundFont);
    }
    ~OpenMixer()
    {
        if (m_open)
            Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    OpenMixer(const OpenMixer &) = delete;
    OpenMixer &operator=(const OpenMixer &) = delete;

    bool isOpen() const { return m_open; }

private:
    bool m_open = false;
};

void MusicLoadEachOpen(benchmark::State &state)
{
    OpenMixer mixer;
    if (!mixer.isOpen())
        return state.SkipWithError(SDL_GetError());
    Samples samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        Mix_Music *music = Mix_LoadMUS(kMusic.c_str());
        const auto busy = Clock::now() - start;
        if (!music)
            return state.SkipWithError(Mix_GetError());
        Mix_FreeMusic(music);
        samples.add(busy);
        state.SetIterationTime(seconds(busy));
    }
    samples.report(state, "naive-music-open");
}
BENCHMARK(MusicLoadEachOpen)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void HitSoundLoadEachHit(benchmark::State &state)
{
    OpenMixer mixer;
    if (!mixer.isOpen())
        return state.SkipWithError(SDL_GetError());
    Samples samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        Mix_Chunk *chunk = Mix_LoadWAV(kHitSound.c_str());
        const auto busy = Clock::now() - start;
        if (!chunk)
            return state.SkipWithError(Mix_GetError());
        Mix_FreeChunk(chunk);
        samples.add(busy);
        state.SetIterationTime(seconds(busy));
    }
    samples.report(state, "naive-hit-load");
}
BENCHMARK(HitSoundLoadEachHit)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
}
