// SPDX-License-Identifier: GPL-3.0-or-later
// The hit sound: a checked wave file played on the mixer channel kept for it, cutting off the last one.
#pragma once

#include <QByteArray>

#include <memory>

struct Mix_Chunk;

class HitSound
{
public:
    HitSound() = default;
    // Stops the sound and frees it; the audio device must still be open.
    ~HitSound();
    HitSound(const HitSound &) = delete;
    HitSound &operator=(const HitSound &) = delete;

    // Stops the sound still playing, then plays `wave` (checked bytes from WaveFile) once.
    // Returns at once unless `wait`, which returns when the sound has ended. False (and silent)
    // if the mixer cannot take the sound. The same bytes as last time play without being
    // converted again.
    bool play(const QByteArray &wave, bool wait);
    // Converts `wave` for the mixer, so that its first play() converts nothing; false if the
    // mixer cannot take it.
    bool prepare(const QByteArray &wave);
    // Stops the sound still playing, if any.
    void stop();
    // Stops the sound and frees it.
    void reset();

private:
    struct ChunkDeleter
    {
        void operator()(Mix_Chunk *chunk) const;
    };
    std::unique_ptr<Mix_Chunk, ChunkDeleter> m_chunk; // the last sound converted, kept for the next hit
    QByteArray m_source;                              // what it was converted from, shared, never copied
    bool m_onChannel = false;                         // m_chunk may be on the channel
};
