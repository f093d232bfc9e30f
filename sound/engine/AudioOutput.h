// The open audio output the sound layer plays through, as the audio module provides it.
#pragma once

#include <QByteArray>

#include <memory>

class MusicPiece;

// One output for the whole process, opened by the module's entry point. The music and the hit
// sound may be used from any thread, one call at a time for each of them.
class AudioOutput
{
public:
    // The audio module's entry point, with C linkage: opens the output and returns it, owned by
    // the caller; null (and one line on stderr saying why) if there is no usable output.
    using OpenFunction = AudioOutput *(*)();
    static constexpr const char *kOpenFunctionName = "burrowix_open_audio_output";

    // Closes the output. Every piece it loaded must have been freed.
    virtual ~AudioOutput() = default;

    // Loads checked Standard MIDI data, which the piece copies. Slow: it starts a synthesiser and
    // reads its instruments. Null if the output cannot play the data.
    virtual std::unique_ptr<MusicPiece> loadMusic(const QByteArray &midi) = 0;
    // The text of the last failure of loadMusic().
    virtual QByteArray lastError() const = 0;

    // Stops the hit sound still playing, then plays `wave` (checked RIFF/WAVE bytes) once.
    // Returns at once unless `wait`, which returns when the sound has ended. False (and silent)
    // if the output cannot take the sound.
    virtual bool playHit(const QByteArray &wave, bool wait) = 0;
    // Stops the hit sound still playing, if any.
    virtual void stopHit() = 0;

protected:
    AudioOutput() = default;
    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;
};
