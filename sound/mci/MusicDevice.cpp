// SPDX-License-Identifier: GPL-3.0-or-later
// One open music device: a checked piece that is loaded in the background when it is played, and played once.
#include "sound/mci/MusicDevice.h"

#include "sound/engine/AudioSession.h"
#include "sound/engine/AudioWorker.h"
#include "sound/engine/MusicPiece.h"
#include "sound/engine/MusicSource.h"

#include <utility>

struct MusicDevice::Piece
{
    const MusicSource source;          // read only, by the loader
    std::shared_ptr<MusicPiece> music; // set, started and halted by the worker's jobs
    bool closed = false;               // the worker's
};

MusicDevice::MusicDevice(MusicSource source, AudioWorker &worker, AudioWorker &loader, AudioSession &session)
    : m_piece(std::make_shared<Piece>(std::move(source)))
    , m_worker(worker)
    , m_loader(loader)
    , m_session(session)
{
}

MusicDevice::~MusicDevice()
{
    if (!m_played)
        return; // nothing was loaded
    // Halting takes the audio thread's lock, and freeing a piece stops its synthesiser: neither
    // is the window's. The piece is freed on the loader, after a load still under way there, and
    // only then is the music no longer wanted, so the output cannot close under either.
    m_worker.post([piece = m_piece, &session = m_session, &worker = m_worker, &loader = m_loader] {
        piece->closed = true;
        std::shared_ptr<MusicPiece> music = std::move(piece->music);
        if (music)
            session.haltMusic(music.get());
        loader.post([music = std::move(music), &session, &worker]() mutable {
            music.reset();
            worker.post([&session] { session.musicDone(); });
        });
    });
}

void MusicDevice::play()
{
    if (std::exchange(m_played, true))
        return;
    m_worker.post([piece = m_piece, &session = m_session, &worker = m_worker, &loader = m_loader] {
        session.musicWanted();
        AudioOutput *output = session.output();
        if (!output)
            return; // no sound on this machine: the device stays silent
        loader.post([piece, &session, &worker, output] {
            std::shared_ptr<MusicPiece> music = session.loadMusic(*output, piece->source);
            worker.post([piece, &session, music = std::move(music)]() mutable {
                if (piece->closed)
                    return; // closed while it loaded: freed here, a rare case
                piece->music = std::move(music);
                session.startMusic(piece->music.get());
            });
        });
    });
}
