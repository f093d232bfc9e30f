// SPDX-License-Identifier: GPL-3.0-or-later
// A piece of music on SDL2_mixer's one music stream.
#include "sound/mixer/MixerMusic.h"

#include "sound/engine/MusicSource.h"
#include "sound/mixer/AudioDevice.h"
#include "sound/mixer/SourceStream.h"

#include <SDL_mixer.h>

#include <dlfcn.h>

namespace {
Mix_MusicType mixerType(MusicFormat format)
{
    switch (format) {
    case MusicFormat::Midi: return MUS_MID;
    case MusicFormat::Wave:
    case MusicFormat::Aiff: return MUS_WAV; // the mixer's wave decoder reads both
    case MusicFormat::OggVorbis: return MUS_OGG;
    case MusicFormat::OggOpus: return MUS_OPUS;
    case MusicFormat::Flac: return MUS_FLAC;
    case MusicFormat::Mp3: return MUS_MP3;
    case MusicFormat::Module: return MUS_MOD;
    }
    return MUS_NONE;
}

// FluidSynth reads a SoundFont's samples in OpenMP threads that spin while they wait for each
// other: on a busy machine that makes loading a MIDI piece two to three times slower than doing
// it on one thread. The thread count is the calling thread's own setting.
void loadOnThisThreadOnly()
{
    using SetThreadCount = void (*)(int);
    static const SetThreadCount setThreadCount = [] {
        void *library = dlopen("libgomp.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        const auto set = library ? reinterpret_cast<SetThreadCount>(dlsym(library, "omp_set_num_threads")) : nullptr;
        if (library)
            dlclose(library); // FluidSynth still holds it
        return set;
    }();
    if (setThreadCount)
        setThreadCount(1);
}
}

std::unique_ptr<MixerMusic> MixerMusic::load(const MusicSource &source, AudioDevice &device)
{
    SDL_RWops *stream = SourceStream::open(source);
    if (!stream)
        return nullptr;
    // The mixer closes the stream with the piece, or at once if it refuses it.
    if (source.format == MusicFormat::Midi)
        loadOnThisThreadOnly();
    const auto hold = device.hold();
    Mix_Music *music = Mix_LoadMUSType_RW(stream, mixerType(source.format), 1);
    if (!music)
        return nullptr;
    return std::unique_ptr<MixerMusic>(new MixerMusic(music, device));
}

MixerMusic::MixerMusic(Mix_Music *music, AudioDevice &device)
    : m_music(music)
    , m_device(device)
{
}

MixerMusic::~MixerMusic()
{
    const auto hold = m_device.hold();
    m_device.haltMusic(m_music);
    Mix_FreeMusic(m_music);
}

bool MixerMusic::play()
{
    const auto hold = m_device.hold();
    return m_device.playMusic(m_music);
}

void MixerMusic::halt()
{
    const auto hold = m_device.hold();
    m_device.haltMusic(m_music);
}
