// What SDL2_mixer costs on the calling thread when the music is loaded afresh on every open and
// the hit sound on every hit: the costs the sound layer has to keep off the window's thread.
#include "OpenMixer.h"
#include "Samples.h"

#include <SDL_mixer.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {
using Clock = std::chrono::steady_clock;

const std::string kMusic = BURROWIX_SOURCE_DIR "/media/bgm.mid";
const std::string kHitSound = BURROWIX_SOURCE_DIR "/media/hit.wav";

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
