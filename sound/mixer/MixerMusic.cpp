// A piece of music on SDL2_mixer's one music stream.
#include "sound/mixer/MixerMusic.h"

#include <SDL_mixer.h>

#include <utility>

void MixerMusic::Deleter::operator()(Mix_Music *music) const
{
    Mix_FreeMusic(music);
}

std::unique_ptr<MixerMusic> MixerMusic::load(const QByteArray &midi)
{
    SDL_RWops *source = SDL_RWFromConstMem(midi.constData(), int(midi.size()));
    // The mixer closes the source with the piece; the bytes behind it stay with the piece.
    std::unique_ptr<Mix_Music, Deleter> music(source ? Mix_LoadMUSType_RW(source, MUS_MID, 1) : nullptr);
    if (!music)
        return nullptr;
    return std::unique_ptr<MixerMusic>(new MixerMusic(midi, std::move(music)));
}

MixerMusic::MixerMusic(QByteArray midi, std::unique_ptr<Mix_Music, Deleter> music)
    : m_midi(std::move(midi))
    , m_music(std::move(music))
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
