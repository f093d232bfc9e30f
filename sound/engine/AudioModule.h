// The audio output, from the module that links SDL2_mixer: loaded and opened on first need, from any thread.
#pragma once

#include "sound/engine/AudioOutput.h"

#include <atomic>
#include <memory>
#include <mutex>

// SDL2_mixer and the many libraries behind it are not linked into the program: loading them
// takes longer than showing the window. The module beside the program is loaded the first time
// sound is needed, and stays loaded for the rest of the process.
class AudioModule
{
public:
    AudioModule() = default;
    // Closes the output. Every piece it loaded must have been freed.
    ~AudioModule();
    AudioModule(const AudioModule &) = delete;
    AudioModule &operator=(const AudioModule &) = delete;

    // The output, opened by the first call, which loads the module; null (one line on stderr
    // says why) if the module cannot be loaded or there is no usable output. Any thread may
    // call it; a caller waits while another is opening the output. The module keeps ownership.
    AudioOutput *output();
    // The output if a call to output() has opened it, else null; never waits.
    AudioOutput *openedOutput() const { return m_opened.load(std::memory_order_acquire); }

private:
    std::mutex m_mutex;
    bool m_tried = false;                       // guarded by m_mutex
    std::unique_ptr<AudioOutput> m_output;      // guarded by m_mutex
    std::atomic<AudioOutput *> m_opened = nullptr;
};
