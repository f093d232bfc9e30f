// SPDX-License-Identifier: GPL-3.0-or-later
// The module that links SDL2_mixer: loaded on first need, then opening the audio output on request.
#pragma once

#include "sound/engine/AudioBackend.h"

#include <memory>
#include <mutex>

// SDL2_mixer and the many libraries behind it are not linked into the program: loading them
// takes longer than showing the window, and their memory is not wanted until something plays.
// The module beside the program is loaded the first time the output is opened, and stays loaded
// for the rest of the process.
class AudioModule final : public AudioBackend
{
public:
    AudioModule() = default;

    // Opens the audio output, loading the module the first time; null (one line in the log says
    // why) if the module cannot be loaded or there is no usable output. One thread at a time.
    std::unique_ptr<AudioOutput> open() override;
    // The module's check of music with the mixer's decoders, loading the module the first time;
    // null if it cannot be loaded. Any thread.
    DecoderCheck::Function decoderCheck() override;

private:
    void load();

    std::once_flag m_loaded;
    AudioOutput::OpenFunction m_entry = nullptr;
    DecoderCheck::Function m_check = nullptr;
};
