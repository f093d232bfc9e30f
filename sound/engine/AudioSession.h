// SPDX-License-Identifier: GPL-3.0-or-later
// What the worker plays through: the audio output, opened on need and closed once nothing plays, its music stream and hit sound.
#pragma once

#include "sound/engine/AudioModule.h"
#include "sound/engine/AudioWorker.h"

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <memory>

class MusicPiece;
struct MusicSource;

// Every member function but the two queries and loadMusic() runs on the worker's thread, in its
// jobs: the window's thread only queues jobs, so it never waits for the output or for the audio
// thread's lock. Loading a piece is slow, so it runs on a loader thread of its own, while the
// output is held open for it: a hit never waits behind it.
//
// The output stays open while a piece of music is wanted (from its play until its device
// closes, even once the piece has ended) and while anything can be heard; kIdleClose after that
// it is closed, which ends SDL's audio thread, frees the synthesisers and gives their memory back.
class AudioSession
{
public:
    // Long enough that a Stop followed by a Start, or a quick run of hits, keeps the output open.
    static constexpr std::chrono::milliseconds kIdleClose{2000};

    // Neither is owned; both outlive the session.
    AudioSession(AudioModule &module, AudioWorker &worker);
    // end() must have run on the worker.
    ~AudioSession();
    AudioSession(const AudioSession &) = delete;
    AudioSession &operator=(const AudioSession &) = delete;

    // Any thread: whether the output is open now, and whether opening it failed (which is not
    // tried again in this session).
    bool isOpen() const { return m_open.load(std::memory_order_acquire); }
    bool unusable() const { return m_unusable.load(std::memory_order_acquire); }

    // The open output, opened now if need be; null if there is none. The close is put off for
    // kIdleClose after each call.
    AudioOutput *output();

    // A piece of music is wanted from musicWanted() until musicDone(), which must pair up; the
    // output stays open meanwhile.
    void musicWanted();
    void musicDone();
    // Any thread, while a piece is wanted: loads `source` on `output`; null if the output refused
    // the piece (one line on stderr, once per session).
    std::unique_ptr<MusicPiece> loadMusic(AudioOutput &output, const MusicSource &source);
    // Starts `piece` from the beginning on the music stream.
    void startMusic(MusicPiece *piece);
    // Stops `piece` if it is the one on the music stream. Call it before freeing the piece.
    void haltMusic(MusicPiece *piece);

    // Plays checked wave bytes as the hit sound (see AudioOutput::playHit); false without output.
    bool playHit(const QByteArray &wave, bool wait);
    void stopHit();

    // Closes the output at once: the session's last job.
    void end();

private:
    void closeLater();
    void closeIfIdle();
    void close();

    AudioModule &m_module;
    AudioWorker &m_worker;
    std::unique_ptr<AudioOutput> m_output;
    MusicPiece *m_onAir = nullptr;     // the piece that last started on the music stream
    int m_musicWanted = 0;
    QByteArray m_lastHit;              // converted again as soon as the output reopens
    std::atomic<bool> m_loadFailureReported = false;
    std::atomic<bool> m_open = false;
    std::atomic<bool> m_unusable = false;
};
