// SPDX-License-Identifier: GPL-3.0-or-later
// The last step of every mixed buffer: the music's fade-out, pacing an output that never waits, and noticing a lost output.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

// Runs on SDL's audio thread, as the mixer's post effect, after the music and the channels are
// mixed. It never takes a lock the worker holds while it waits for the audio thread.
class MixTail
{
public:
    using Clock = std::chrono::steady_clock;
    // A fade this long is not heard as a cut, and is over before a Stop could be heard to lag.
    static constexpr std::chrono::milliseconds kFade{10};
    // How far the mixed sound may run ahead of the clock before the tail waits: a real output
    // never holds this much, an output that swallows samples unpaced soon would.
    static constexpr std::chrono::milliseconds kAheadLimit{250};

    // `lost` runs on the audio thread, once, when the output stops taking sound (the sound
    // server went away); it must only wake someone up.
    explicit MixTail(std::function<void()> lost);
    MixTail(const MixTail &) = delete;
    MixTail &operator=(const MixTail &) = delete;

    // Hooks the tail onto the mixer that was just opened with these figures, playing through SDL
    // device `deviceId` (0: not watched).
    void attach(int rate, int channels, unsigned deviceId);

    // Fades the whole mix out over kFade and waits (up to `deadline`) until it is silent; the
    // mix stays silent until resume(). False if the audio thread did not get there in time.
    bool fadeOut(std::chrono::milliseconds deadline);
    // Lets the mix be heard again.
    void resume();

private:
    static void effect(int channel, void *stream, int length, void *self);
    void process(std::int16_t *samples, int frames);

    enum class Fade { None, Fading, Silent };

    std::function<void()> m_lost;
    int m_rate = 44100;
    int m_channels = 2;
    unsigned m_deviceId = 0;
    std::atomic<Fade> m_fade = Fade::None;
    std::atomic<unsigned> m_fadeNumber = 0; // counts the fades asked for
    unsigned m_fadeSeen = 0;                // audio thread only: the fade m_fadeDone counts
    int m_fadeDone = 0;                     // audio thread only: frames of that fade mixed so far
    bool m_lostSeen = false; // audio thread only
    Clock::time_point m_start; // audio thread only, from its first buffer
    long long m_framesMixed = 0;
    std::mutex m_mutex;
    std::condition_variable m_silent;
};
