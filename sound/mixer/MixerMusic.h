// A piece of music on SDL2_mixer's one music stream.
#pragma once

#include "sound/engine/MusicPiece.h"

#include <QByteArray>

#include <memory>

struct _Mix_Music;

class MixerMusic final : public MusicPiece
{
public:
    // Loads checked Standard MIDI data (copied); null if the mixer refuses it, with the reason
    // in Mix_GetError(). The mixer must be open.
    static std::unique_ptr<MixerMusic> load(const QByteArray &midi);

    bool play() override;
    void halt() override;

private:
    struct Deleter
    {
        void operator()(_Mix_Music *music) const;
    };
    MixerMusic(QByteArray midi, std::unique_ptr<_Mix_Music, Deleter> music);

    const QByteArray m_midi; // read by the mixer while the piece plays; declared first, freed last
    std::unique_ptr<_Mix_Music, Deleter> m_music;
};
