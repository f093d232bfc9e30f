// SPDX-License-Identifier: GPL-3.0-or-later
// What the worker plays through: the audio output, opened on need and closed once nothing plays, its music stream and hit sound.
#include "sound/engine/AudioSession.h"

#include "sound/engine/MusicPiece.h"

#include <cstdio>

#include <malloc.h>

AudioSession::AudioSession(AudioModule &module, AudioWorker &worker)
    : m_module(module)
    , m_worker(worker)
{
}

AudioSession::~AudioSession() = default;

AudioOutput *AudioSession::output()
{
    if (!m_output && !unusable()) {
        m_output = m_module.open();
        if (!m_output) {
            m_unusable.store(true, std::memory_order_release);
            return nullptr;
        }
        m_open.store(true, std::memory_order_release);
        // The hit sound of the last game is ready before the first hit of the next one.
        if (!m_lastHit.isEmpty())
            m_output->prepareHit(m_lastHit);
    }
    closeLater();
    return m_output.get();
}

void AudioSession::musicWanted()
{
    ++m_musicWanted;
}

void AudioSession::musicDone()
{
    --m_musicWanted;
    closeLater();
}

std::unique_ptr<MusicPiece> AudioSession::loadMusic(AudioOutput &output, const MusicSource &source)
{
    // Loading starts the synthesiser and reads the SoundFont: the slow part of a play.
    std::unique_ptr<MusicPiece> piece = output.loadMusic(source);
    if (!piece && !m_loadFailureReported.exchange(true))
        std::fprintf(stderr, "burrowix: the music cannot be played: %s\n", output.lastError().constData());
    return piece;
}

void AudioSession::startMusic(MusicPiece *piece)
{
    if (piece && piece->play())
        m_onAir = piece;
}

void AudioSession::haltMusic(MusicPiece *piece)
{
    if (piece && piece == m_onAir) {
        piece->halt();
        m_onAir = nullptr;
    }
}

bool AudioSession::playHit(const QByteArray &wave, bool wait)
{
    m_lastHit = wave;
    AudioOutput *out = output();
    const bool played = out && out->playHit(wave, wait);
    closeLater(); // counted from the end of a hit waited for
    return played;
}

void AudioSession::stopHit()
{
    if (m_output)
        m_output->stopHit();
}

void AudioSession::end()
{
    m_musicWanted = 0;
    close();
}

void AudioSession::closeLater()
{
    if (m_output)
        m_worker.setTimer(AudioWorker::Clock::now() + kIdleClose, [this] { closeIfIdle(); });
}

void AudioSession::closeIfIdle()
{
    if (!m_output || m_musicWanted > 0)
        return; // the end of the music sets the timer again
    if (m_output->playing()) {
        closeLater(); // a long hit sound: look again later
        return;
    }
    close();
}

void AudioSession::close()
{
    if (!m_output)
        return;
    m_onAir = nullptr; // every piece has been freed by now
    m_output.reset();
    m_open.store(false, std::memory_order_release);
    // The synthesisers and the converted sound were large: hand their pages back to the system.
    malloc_trim(0);
}
