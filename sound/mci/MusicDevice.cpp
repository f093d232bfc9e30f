// One open music device: a checked piece that is loaded in the background and played once.
#include "sound/mci/MusicDevice.h"

#include "sound/engine/AudioModule.h"
#include "sound/engine/AudioWorker.h"
#include "sound/engine/MusicPiece.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {
// Guards every Piece and the output's one music stream, between the window's thread and the worker.
std::mutex musicMutex;
// The piece that last started on the music stream; null once it is halted.
MusicPiece *onAir = nullptr;

void start(MusicPiece *music)
{
    if (music->play())
        onAir = music;
}

void reportLoadFailureOnce(const AudioOutput &output)
{
    static bool reported = false;
    if (!std::exchange(reported, true))
        std::fprintf(stderr, "burrowix: the music cannot be played: %s\n", output.lastError().constData());
}
}

struct MusicDevice::Piece
{
    const QByteArray midi;               // read only, by the load job
    std::unique_ptr<MusicPiece> music;   // set by the load job
    bool playRequested = false;
    bool closed = false;
};

MusicDevice::MusicDevice(QByteArray midi, AudioWorker &worker, AudioModule &module)
    : m_piece(std::make_shared<Piece>(std::move(midi)))
    , m_worker(worker)
{
    m_worker.post([piece = m_piece, &module] {
        {
            const std::lock_guard lock(musicMutex);
            if (piece->closed)
                return;
        }
        AudioOutput *output = module.output();
        if (!output)
            return; // no sound on this machine: the device stays silent
        // Loading starts the synthesiser and reads the SoundFont: the slow part of an open.
        std::unique_ptr<MusicPiece> music = output->loadMusic(piece->midi);
        if (!music) {
            reportLoadFailureOnce(*output);
            return;
        }
        const std::lock_guard lock(musicMutex);
        if (piece->closed)
            return; // freed here, on the worker
        piece->music = std::move(music);
        if (piece->playRequested)
            start(piece->music.get());
    });
}

MusicDevice::~MusicDevice()
{
    std::shared_ptr<MusicPiece> music;
    {
        const std::lock_guard lock(musicMutex);
        m_piece->closed = true;
        music = std::move(m_piece->music);
        if (music && music.get() == onAir) {
            music->halt();
            onAir = nullptr;
        }
    }
    // Freeing a piece stops its synthesiser: slow enough to keep off the window's thread.
    if (music)
        m_worker.post([music = std::move(music)]() mutable { music.reset(); });
}

void MusicDevice::play()
{
    const std::lock_guard lock(musicMutex);
    if (std::exchange(m_piece->playRequested, true))
        return;
    if (m_piece->music)
        start(m_piece->music.get());
}
