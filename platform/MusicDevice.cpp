// One open music device: a checked piece that is loaded in the background and played once.
#include "platform/MusicDevice.h"

#include "platform/AudioWorker.h"

#include <SDL_mixer.h>

#include <cstdio>
#include <mutex>
#include <utility>

namespace {
// Guards every Piece and the mixer's one music stream, between the window's thread and the worker.
std::mutex musicMutex;
// The piece that last started on the mixer's music stream; null once it is halted.
Mix_Music *onAir = nullptr;

void start(Mix_Music *music)
{
    if (Mix_PlayMusic(music, 0) == 0)
        onAir = music;
}

void reportLoadFailureOnce()
{
    static bool reported = false;
    if (!std::exchange(reported, true))
        std::fprintf(stderr, "burrowix: the music cannot be played: %s\n", Mix_GetError());
}
}

struct MusicDevice::Piece
{
    const QByteArray midi;        // read only, by the load job
    Mix_Music *music = nullptr;   // owned; set by the load job
    bool playRequested = false;
    bool closed = false;
};

MusicDevice::MusicDevice(QByteArray midi, AudioWorker *worker)
    : m_piece(std::make_shared<Piece>(std::move(midi)))
    , m_worker(worker)
{
    if (!m_worker)
        return;
    m_worker->post([piece = m_piece] {
        {
            const std::lock_guard lock(musicMutex);
            if (piece->closed)
                return;
        }
        // Loading starts the synthesiser and reads the SoundFont: the slow part of an open.
        SDL_RWops *source = SDL_RWFromConstMem(piece->midi.constData(), int(piece->midi.size()));
        Mix_Music *music = source ? Mix_LoadMUSType_RW(source, MUS_MID, 1) : nullptr;
        if (!music) {
            reportLoadFailureOnce();
            return;
        }
        {
            const std::lock_guard lock(musicMutex);
            if (!piece->closed) {
                piece->music = music;
                if (piece->playRequested)
                    start(music);
                return;
            }
        }
        Mix_FreeMusic(music);
    });
}

MusicDevice::~MusicDevice()
{
    Mix_Music *music = nullptr;
    {
        const std::lock_guard lock(musicMutex);
        m_piece->closed = true;
        music = std::exchange(m_piece->music, nullptr);
        if (music && music == onAir) {
            Mix_HaltMusic();
            onAir = nullptr;
        }
    }
    // Freeing a piece stops its synthesiser: slow enough to keep off the window's thread.
    if (music)
        m_worker->post([music] { Mix_FreeMusic(music); });
}

void MusicDevice::play()
{
    const std::lock_guard lock(musicMutex);
    if (std::exchange(m_piece->playRequested, true))
        return;
    if (m_piece->music)
        start(m_piece->music);
}
