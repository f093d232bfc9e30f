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

    MixerWatch() = default;
    // Detaches from the mixer.
    ~MixerWatch();
    MixerWatch(const MixerWatch &) = delete;
    MixerWatch &operator=(const MixerWatch &) = delete;

    // Hooks onto the mixer's final output, after every channel and the music have been mixed.
    // Fails, with the reason in error(), when the mixer is not open or its silence is not zero.
    bool attach();
    const std::string &error() const { return m_error; }

    // Waits until nothing plays and a silent buffer has been mixed since, running the window's
    // events meanwhile. True once silent; a device that mixes nothing while idle counts as
    // silent after two buffers' time. False when a sound still plays after timeout.
    bool waitForSilence(std::chrono::milliseconds timeout);
    // From now on, notes when the first buffer that is not silent is mixed.
    void arm();
    // Runs the window's events until that buffer has been mixed, and gives the moment it was;
    // nothing when no sound came within timeout.
    std::optional<Clock::time_point> waitForSound(std::chrono::milliseconds timeout);

    // Length of the last buffer mixed, in milliseconds (0 before the first).
    double bufferMs() const;

private:
    static void mixed(int channel, void *stream, int length, void *watch);

    bool m_attached = false;
    int m_frequency = 0;
    int m_frameBytes = 0;
    std::string m_error;
    std::atomic<bool> m_armed{false};
    std::atomic<Clock::rep> m_soundAt{0};
    std::atomic<unsigned> m_silentBuffers{0};
    std::atomic<int> m_bufferBytes{0};
};
