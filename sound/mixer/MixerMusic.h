// SPDX-License-Identifier: GPL-3.0-or-later
// A piece of music on SDL2_mixer's one music stream.
#pragma once

#include "sound/engine/MusicPiece.h"

#include <memory>

struct _Mix_Music;
struct MusicSource;

class MixerMusic final : public MusicPiece
{
public:
    // Loads a checked piece of any format, telling the mixer its format (the mixer does not
    // guess); null if the mixer refuses it, with the reason in Mix_GetError(). The mixer must
    // be open. The piece reads its own copy of the source while it plays.
    static std::unique_ptr<MixerMusic> load(const MusicSource &source);

    bool play() override;
    void halt() override;

private:
    struct Deleter
    {
        void operator()(_Mix_Music *music) const;
    };
    explicit MixerMusic(std::unique_ptr<_Mix_Music, Deleter> music);

    std::unique_ptr<_Mix_Music, Deleter> m_music;
};
