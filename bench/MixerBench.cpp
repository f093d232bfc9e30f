// SPDX-License-Identifier: GPL-3.0-or-later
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

// Times `load` of a file on an open mixer, freeing what it loaded with `free` untimed.
template<typename Loaded>
void timeLoads(benchmark::State &state, const std::string &figure, Loaded *(*load)(const char *), void (*free)(Loaded *),
               const std::string &file)
{
    OpenMixer mixer;
    if (!mixer.isOpen())
        return state.SkipWithError(SDL_GetError());
    Samples samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        Loaded *loaded = load(file.c_str());
        const auto busy = Clock::now() - start;
        if (!loaded)
            return state.SkipWithError(Mix_GetError());
        free(loaded);
        samples.add(busy);
        state.SetIterationTime(seconds(busy));
    }
    samples.report(state, figure);
}

void MusicLoadEachOpen(benchmark::State &state)
{
    timeLoads<Mix_Music>(state, "naive-music-open", &Mix_LoadMUS, &Mix_FreeMusic, kMusic);
}
BENCHMARK(MusicLoadEachOpen)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void HitSoundLoadEachHit(benchmark::State &state)
{
    timeLoads<Mix_Chunk>(state, "naive-hit-load", &Mix_LoadWAV, &Mix_FreeChunk, kHitSound);
}
BENCHMARK(HitSoundLoadEachHit)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
}
