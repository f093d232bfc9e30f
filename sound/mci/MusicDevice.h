// SPDX-License-Identifier: GPL-3.0-or-later
// One open music device: a checked piece that is loaded in the background when it is played, and played once.
#pragma once

#include <memory>

class AudioSession;
class AudioWorker;
struct MusicSource;

// Open at the start of the piece when constructed, closed when destroyed. The states follow the
// command layer: open at the start, playing, stopped at the end once the piece has finished.
class MusicDevice
{
public:
    // Takes a checked piece of music of any format. Nothing is loaded until the device is played: an open
    // device that is not playing costs no audio output. The worker opens the output and starts
    // the piece, `loader` loads and frees it. None is owned; all must outlive the device and the
    // jobs. Without an audio output the device is silent but
    // still opens, plays and closes. A piece that the mixer cannot load after all stays silent
    // (one line on stderr).
    MusicDevice(MusicSource source, AudioWorker &worker, AudioWorker &loader, AudioSession &session);
    // Stops the piece if it is playing and frees it on the worker; returns at once.
    ~MusicDevice();
    MusicDevice(const MusicDevice &) = delete;
    MusicDevice &operator=(const MusicDevice &) = delete;

    // Starts the piece from the beginning and returns at once; the worker opens the output and
    // loads the piece, and the piece starts as soon as it is ready. Once started, the device
    // plays on or stands at the end: a further play does nothing.
    void play();

private:
    struct Piece;
    std::shared_ptr<Piece> m_piece; // shared with the jobs on the worker, which alone use it
    AudioWorker &m_worker;
    AudioWorker &m_loader;
    AudioSession &m_session;
    bool m_played = false;
};
