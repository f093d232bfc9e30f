// SPDX-License-Identifier: GPL-3.0-or-later
// The hit sound: a checked wave file played on the mixer channel kept for it, cutting off the last one.
#include "sound/mixer/HitSound.h"

#include "sound/mixer/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <utility>

namespace {
constexpr Uint32 kWaitPollMs = 5;
}

void HitSound::ChunkDeleter::operator()(Mix_Chunk *chunk) const
{
    Mix_FreeChunk(chunk);
}

HitSound::~HitSound()
{
    reset();
}

void HitSound::reset()
{
    stop();
    m_chunk.reset();
    m_source.clear();
}

bool HitSound::prepare(const QByteArray &wave)
{
    // The bytes are held while their chunk is, so the same address means the same sound.
    if (m_chunk && wave.constData() == m_source.constData() && wave.size() == m_source.size())
        return true;
    SDL_RWops *source = SDL_RWFromConstMem(wave.constData(), int(wave.size()));
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(source ? Mix_LoadWAV_RW(source, 1) : nullptr);
    if (!chunk)
        return false;
    stop(); // the old chunk leaves the channel before it is freed
    m_chunk = std::move(chunk);
    m_source = wave;
    return true;
}

bool HitSound::play(const QByteArray &wave, bool wait)
{
    if (!prepare(wave)) {
        stop();
        return false;
    }
    // Playing on the kept channel replaces what it was playing, at the next audio buffer.
    if (Mix_PlayChannel(AudioDevice::kHitChannel, m_chunk.get(), 0) < 0) {
        stop();
        return false;
    }
    m_onChannel = true;
    if (wait) {
        while (Mix_Playing(AudioDevice::kHitChannel) && Mix_GetChunk(AudioDevice::kHitChannel) == m_chunk.get())
            SDL_Delay(kWaitPollMs);
    }
    return true;
}

void HitSound::stop()
{
    if (!std::exchange(m_onChannel, false))
        return; // nothing of ours is on the channel
    Mix_HaltChannel(AudioDevice::kHitChannel);
}
