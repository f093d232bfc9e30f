// SPDX-License-Identifier: GPL-3.0-or-later
// The audio module as the sound session's backend, with the outputs it opens watched from the tests.
#pragma once

#include "sound/engine/AudioModule.h"

#include <atomic>
#include <functional>
#include <memory>

// What the tests see of the outputs, from any thread. Shared with the outputs, which may outlive
// a session whose threads did not end in time.
struct OutputWatch
{
    std::atomic<int> open = 0;    // outputs open now
    std::atomic<int> opened = 0;  // outputs opened so far
    std::atomic<int> opening = 0; // opens under way now
    std::atomic<int> tried = 0;   // opens tried so far, counted once each has answered
    std::atomic<int> prepared = 0; // hit sounds readied on an output ahead of a hit
    // Called on the sound worker: once an output has opened, before it closes, and once it has
    // taken a hit sound. Set before the first session starts, never changed after.
    std::function<void()> afterOpen;
    std::function<void()> beforeClose;
    std::function<void()> afterHit;

    bool isOpen() const { return open.load() > 0; }
    // Waits until every output is closed and no open is under way, for as long as a busy machine
    // may take; false if not.
    bool waitForClosed() const;
};

class WatchedAudioModule final : public AudioBackend
{
public:
    explicit WatchedAudioModule(std::shared_ptr<OutputWatch> watch) : m_watch(std::move(watch)) {}

    std::unique_ptr<AudioOutput> open() override;
    DecoderCheck::Function decoderCheck() override { return m_module.decoderCheck(); }

private:
    std::shared_ptr<OutputWatch> m_watch;
    AudioModule m_module;
};
