// One open music device: a checked piece that is loaded in the background and played once.
#pragma once

#include <QByteArray>

#include <memory>

class AudioModule;
class AudioWorker;

// Open at the start of the piece when constructed, closed when destroyed. The states follow the
// command layer: open at the start, playing, stopped at the end once the piece has finished.
class MusicDevice
{
public:
    // Takes checked Standard MIDI data and starts loading it on `worker`, which opens the audio
    // output of `module` first if need be, so that the open returns at once. Neither is owned;
    // both must outlive the device and the worker's jobs. Without an audio output the device is
    // silent but still opens, plays and closes. A piece that the mixer cannot load after all
    // stays silent (one line on stderr, once per run).
    MusicDevice(QByteArray midi, AudioWorker &worker, AudioModule &module);
    // Stops the piece if it is playing and discards it, or the load still under way, without
    // waiting for the worker.
    ~MusicDevice();
    MusicDevice(const MusicDevice &) = delete;
    MusicDevice &operator=(const MusicDevice &) = delete;

    // Starts the piece from the beginning and returns at once; if it is still loading, it starts
    // as soon as it is ready. Once started, the device plays on or stands at the end: a further
    // play does nothing.
    void play();

private:
    struct Piece;
    std::shared_ptr<Piece> m_piece; // shared with the load job on the worker
    AudioWorker &m_worker;
};
