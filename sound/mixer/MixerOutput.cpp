// The audio output on SDL2_mixer: the device, the music pieces and the hit sound.
#include "sound/mixer/MixerOutput.h"

#include "sound/mixer/MixerMusic.h"

#include <SDL_mixer.h>

std::unique_ptr<MusicPiece> MixerOutput::loadMusic(const QByteArray &midi)
{
    return MixerMusic::load(midi);
}

QByteArray MixerOutput::lastError() const
{
    return QByteArray(Mix_GetError());
}

bool MixerOutput::playHit(const QByteArray &wave, bool wait)
{
    return m_hit.play(wave, wait);
}

void MixerOutput::prepareHit(const QByteArray &wave)
{
    m_hit.prepare(wave);
}

void MixerOutput::stopHit()
{
    m_hit.stop();
}

bool MixerOutput::playing() const
{
    return Mix_PlayingMusic() != 0 || Mix_Playing(-1) > 0;
}
