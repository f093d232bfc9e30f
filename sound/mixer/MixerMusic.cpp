// SPDX-License-Identifier: GPL-3.0-or-later
// A piece of music on SDL2_mixer's one music stream.
#include "sound/mixer/MixerMusic.h"

#include "sound/engine/MusicSource.h"
#include "sound/mixer/SourceStream.h"

#include <SDL_mixer.h>

#include <utility>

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
}

void MixerMusic::Deleter::operator()(Mix_Music *music) const
{
    Mix_FreeMusic(music);
}

std::unique_ptr<MixerMusic> MixerMusic::load(const MusicSource &source)
{
    SDL_RWops *stream = SourceStream::open(source);
    if (!stream)
        return nullptr;
    // The mixer closes the stream with the piece, or at once if it refuses it.
    std::unique_ptr<Mix_Music, Deleter> music(Mix_LoadMUSType_RW(stream, mixerType(source.format), 1));
    if (!music)
        return nullptr;
    return std::unique_ptr<MixerMusic>(new MixerMusic(std::move(music)));
}

MixerMusic::MixerMusic(std::unique_ptr<Mix_Music, Deleter> music)
    : m_music(std::move(music))
{
}

bool MixerMusic::play()
{
    return Mix_PlayMusic(m_music.get(), 0) == 0;
}

void MixerMusic::halt()
{
    Mix_HaltMusic();
}
