// The hit sound: a checked wave file played on the mixer channel kept for it, cutting off the last one.
#include "sound/mixer/HitSound.h"

#include "sound/mixer/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {
constexpr Uint32 kWaitPollMs = 5;
}

void HitSound::ChunkDeleter::operator()(Mix_Chunk *chunk) const
{
    Mix_FreeChunk(chunk);
}

HitSound::~HitSound()
{
    stop();
}

bool HitSound::play(const QByteArray &wave, bool wait)
{
    SDL_RWops *source = SDL_RWFromConstMem(wave.constData(), int(wave.size()));
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(source ? Mix_LoadWAV_RW(source, 1) : nullptr);
    if (!chunk) {
        stop();
        return false;
    }
    // Playing on the kept channel replaces what it was playing, at the next audio buffer.
    if (Mix_PlayChannel(AudioDevice::kHitChannel, chunk.get(), 0) < 0) {
        stop();
        return false;
    }
    m_chunk = std::move(chunk); // the previous sound is no longer on the channel: free it
    if (wait) {
        while (Mix_Playing(AudioDevice::kHitChannel) && Mix_GetChunk(AudioDevice::kHitChannel) == m_chunk.get())
            SDL_Delay(kWaitPollMs);
    }
    return true;
}

void HitSound::stop()
{
    if (!m_chunk)
        return; // nothing of ours is on the channel
    Mix_HaltChannel(AudioDevice::kHitChannel);
    m_chunk.reset();
}
