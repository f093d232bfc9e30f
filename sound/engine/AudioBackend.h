// SPDX-License-Identifier: GPL-3.0-or-later
// Where the sound session gets its audio output from: the audio module in the program.
#pragma once

#include "sound/engine/AudioOutput.h"
#include "sound/engine/DecoderCheck.h"

#include <memory>

class AudioBackend
{
public:
    virtual ~AudioBackend() = default;

    // Opens the output; null if there is none (the backend says why). Called on the session's
    // worker only, never while an output it gave is still open.
    virtual std::unique_ptr<AudioOutput> open() = 0;
    // The check of music with the mixer's own decoders; null if there is none. Called on the
    // session's loader only.
    virtual DecoderCheck::Function decoderCheck() = 0;

protected:
    AudioBackend() = default;
    AudioBackend(const AudioBackend &) = delete;
    AudioBackend &operator=(const AudioBackend &) = delete;
};
