// SPDX-License-Identifier: GPL-3.0-or-later
// The open audio output the sound layer plays through, as the audio module provides it.
#pragma once

#include <QByteArray>

#include <memory>

class MusicPiece;
struct MusicSource;

// At most one output is open in the process. The module's entry point opens it, deleting it
// closes it (SDL's audio thread ends with it, so a closed output costs nothing). Everything on
// it, its pieces included, is used from one thread at a time: the sound layer's worker, so that
// no other thread ever waits for the audio thread's lock.
class AudioOutput
{
public:
    // The audio module's entry point, with C linkage: opens the output and returns it, owned by
    // the caller; null if there is no usable output (the first failure in the process says why in
    // one line on stderr).
    using OpenFunction = AudioOutput *(*)();
    static constexpr const char *kOpenFunctionName = "burrowix_open_audio_output";

    // Closes the output. Every piece it loaded must have been freed.
    virtual ~AudioOutput() = default;

    // Loads a checked piece of any music format. The piece keeps its own copy of what it reads
    // (the bytes in memory, a duplicate of the file's descriptor, which it streams from while
    // it plays). Slow for MIDI: it starts a synthesiser and reads its instruments. Null if the
    // output cannot play the piece (MIDI without an installed SoundFont, for one). The piece lives no longer than the output.
    virtual std::unique_ptr<MusicPiece> loadMusic(const MusicSource &source) = 0;
    // The text of the last failure of loadMusic().
    virtual QByteArray lastError() const = 0;

    // Stops the hit sound still playing, then plays `wave` (checked RIFF/WAVE bytes) once.
    // Returns at once unless `wait`, which returns when the sound has ended. False (and silent)
    // if the output cannot take the sound. The last wave is kept converted for the output, so
    // playing the same bytes again (the same shared QByteArray) converts nothing.
    virtual bool playHit(const QByteArray &wave, bool wait) = 0;
    // Converts `wave` for the output ahead of its first playHit(), without playing it.
    virtual void prepareHit(const QByteArray &wave) = 0;
    // Stops the hit sound still playing, if any.
    virtual void stopHit() = 0;
    // True while the music stream or the hit sound can be heard.
    virtual bool playing() const = 0;

protected:
    AudioOutput() = default;
    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;
};
