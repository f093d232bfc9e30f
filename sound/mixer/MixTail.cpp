// SPDX-License-Identifier: GPL-3.0-or-later
// The last step of every mixed buffer: the music's fade-out, pacing an output that never waits, and noticing a lost output.
#include "sound/mixer/MixTail.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

MixTail::MixTail(std::function<void()> lost)
    : m_lost(std::move(lost))
{
}

void MixTail::attach(int rate, int channels, unsigned deviceId)
{
    // The audio thread has not mixed a buffer through this mixer yet: nothing of it runs meanwhile.
    m_rate = rate;
    m_channels = channels;
    m_deviceId = deviceId;
    m_lostSeen = false;
    m_framesMixed = 0;
    Mix_RegisterEffect(MIX_CHANNEL_POST, &MixTail::effect, nullptr, this);
}

bool MixTail::fadeOut(std::chrono::milliseconds deadline)
{
    std::unique_lock lock(m_mutex);
    ++m_fadeNumber;
    m_fade.store(Fade::Fading, std::memory_order_release);
    return m_silent.wait_for(lock, deadline, [this] { return m_fade.load(std::memory_order_acquire) == Fade::Silent; });
}

void MixTail::resume()
{
    const std::lock_guard lock(m_mutex);
    m_fade.store(Fade::None, std::memory_order_release);
}

void MixTail::effect(int, void *stream, int length, void *self)
{
    auto *tail = static_cast<MixTail *>(self);
    tail->process(static_cast<std::int16_t *>(stream), length / int(sizeof(std::int16_t)) / tail->m_channels);
}

void MixTail::process(std::int16_t *samples, int frames)
{
    switch (m_fade.load(std::memory_order_acquire)) {
    case Fade::None:
        break;
    case Fade::Silent:
        std::memset(samples, 0, size_t(frames) * size_t(m_channels) * sizeof(std::int16_t));
        break;
    case Fade::Fading: {
        const unsigned number = m_fadeNumber.load(std::memory_order_acquire);
        if (number != std::exchange(m_fadeSeen, number))
            m_fadeDone = 0;
        const int length = int(m_rate * kFade.count() / 1000);
        for (int frame = 0; frame < frames; ++frame, ++m_fadeDone) {
            // The square of a straight line: the last tenth of the fade is 40 dB down.
            const float left = m_fadeDone < length ? float(length - m_fadeDone) / float(length) : 0.0f;
            const float gain = left * left;
            for (int channel = 0; channel < m_channels; ++channel) {
                std::int16_t &sample = samples[frame * m_channels + channel];
                sample = std::int16_t(float(sample) * gain);
            }
        }
        if (m_fadeDone >= length) {
            {
                const std::lock_guard lock(m_mutex);
                Fade fading = Fade::Fading;
                m_fade.compare_exchange_strong(fading, Fade::Silent, std::memory_order_acq_rel);
            }
            m_silent.notify_all();
        }
        break;
    }
    }

    // A server that goes away leaves SDL mixing into nothing: someone must reconnect.
    if (m_deviceId != 0 && !m_lostSeen && SDL_GetAudioDeviceStatus(m_deviceId) == SDL_AUDIO_STOPPED) {
        m_lostSeen = true;
        m_lost();
    }

    // An output that takes samples as fast as they come would have the audio thread mix without
    // pause: hold the mix to the clock instead. The wait is under SDL's audio lock, so the worker
    // may wait long for the mixer meanwhile; ALSA's null device, the one such output known, is
    // never opened (AudioDevice plays through SDL's silent output instead).
    const Clock::time_point now = Clock::now();
    if (m_framesMixed == 0)
        m_start = now;
    m_framesMixed += frames;
    const auto mixed = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(m_framesMixed) / m_rate));
    const auto ahead = mixed - (now - m_start);
    if (ahead < Clock::duration::zero()) {
        m_start = now - mixed; // the output stalled: what it missed is not made up for
    } else if (ahead > kAheadLimit) {
        const auto buffer = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(frames) / m_rate));
        std::this_thread::sleep_for(std::min<Clock::duration>(ahead - kAheadLimit, 2 * buffer));
    }
}
