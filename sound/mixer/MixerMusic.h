// SPDX-License-Identifier: GPL-3.0-or-later
// A piece of music on SDL2_mixer's one music stream.
#pragma once

#include "sound/engine/MusicPiece.h"

#include <memory>

class AudioDevice;
struct _Mix_Music;
struct MusicSource;

class MixerMusic final : public MusicPiece
{
public:
    // Loads a checked piece of any format, telling the mixer its format (the mixer does not
    // guess); null if the mixer refuses it, with the reason in Mix_GetError(). The mixer must
    // be open. The piece reads its own copy of the source while it plays, on `device`, which
    // outlives it.
    static std::unique_ptr<MixerMusic> load(const MusicSource &source, AudioDevice &device);
    // Stops the piece if it is still on the air, then frees it.
    ~MixerMusic() override;

    bool play() override;
    // Fades the music stream out over a few milliseconds, then stops it.
    void halt() override;

private:
    MixerMusic(_Mix_Music *music, AudioDevice &device);

    _Mix_Music *m_music;
    AudioDevice &m_device;
};
