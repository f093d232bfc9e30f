// SPDX-License-Identifier: GPL-3.0-or-later
// Watches what SDL2_mixer mixes, to time a sound from the call that starts it to its first sample.
#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

class MixerWatch
{
public:
    using Clock = std::chrono::steady_clock;

    // What the watch waits for once armed.
    enum class Awaited {
        Sound, // the first buffer that is not silent
        Music, // the first buffer mixed while the music stream plays
    };

    MixerWatch() = default;
    // Detaches from the mixer.
    ~MixerWatch();
    MixerWatch(const MixerWatch &) = delete;
    MixerWatch &operator=(const MixerWatch &) = delete;

    // Hooks onto the mixer's final output, after every channel and the music have been mixed.
    // The hook stays while the sound layer closes the output and opens it again.
    void attach();

    // Waits until the hit sound has ended and a silent buffer has been mixed since, running the
    // window's events meanwhile (the music may play, muted). False when a sound still plays after
    // timeout.
    bool waitForSilence(std::chrono::milliseconds timeout);
    // From now on, notes when the first buffer of what is awaited is mixed.
    void arm(Awaited awaited = Awaited::Sound);
    // Runs the window's events until that buffer has been mixed, and gives the moment it was;
    // nothing when it did not come within timeout.
    std::optional<Clock::time_point> waitForSound(std::chrono::milliseconds timeout);

    // Length of the last buffer mixed, in milliseconds (0 before the first).
    double bufferMs() const;

private:
    static void mixed(void *watch, unsigned char *stream, int length);

    bool m_attached = false;
    std::atomic<int> m_armed{0}; // 0, or 1 + the Awaited value
    std::atomic<Clock::rep> m_soundAt{0};
    std::atomic<unsigned> m_silentBuffers{0};
    std::atomic<int> m_bufferBytes{0};
};
