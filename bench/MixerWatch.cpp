// SPDX-License-Identifier: GPL-3.0-or-later
// Watches what SDL2_mixer mixes, to time a sound from the call that starts it to its first sample.
#include "MixerWatch.h"

#include "sound/mixer/AudioDevice.h"

#include <QCoreApplication>

#include <SDL_mixer.h>

#include <algorithm>
#include <thread>

namespace {
// How often the waits below check the atomics, running the window's events in between.
constexpr std::chrono::microseconds kPoll{100};
// The sound layer's output: signed 16-bit samples, so silence is zero.
constexpr int kFrameBytes = AudioDevice::kChannels * 2;

// False while the mixer is closed, so waitForSilence treats a closed output as silent.
bool hitPlaying()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // A closed mixer has no channels to ask about.
    return Mix_QuerySpec(&frequency, &format, &channels) && Mix_Playing(AudioDevice::kHitChannel);
}
}

MixerWatch::~MixerWatch()
{
    if (m_attached)
        Mix_SetPostMix(nullptr, nullptr);
}

void MixerWatch::attach()
{
    // The hook gets this as its user data.
    Mix_SetPostMix(&MixerWatch::mixed, this);
    m_attached = true;
}

// Runs on SDL's audio thread after each buffer, so every field it touches is atomic. It counts
// all-zero buffers for waitForSilence.
void MixerWatch::mixed(void *watch, unsigned char *stream, int length)
{
    auto *self = static_cast<MixerWatch *>(watch);
    self->m_bufferBytes = length;
    const bool silent = std::all_of(stream, stream + length, [](unsigned char byte) { return byte == 0; });
    if (silent)
        ++self->m_silentBuffers;
    const int armed = self->m_armed.load();
    if (armed == 0)
        return;
    // m_armed minus one gives back the Awaited value. For Music, any buffer mixed while the music
    // stream plays counts, even an all-zero one from muted music.
    const bool heard = Awaited(armed - 1) == Awaited::Music ? Mix_PlayingMusic() != 0 : !silent;
    // exchange lets only the first such buffer store its moment, even when waitForSound disarms at
    // the same time.
    if (heard && self->m_armed.exchange(0) != 0)
        self->m_soundAt = Clock::now().time_since_epoch().count();
}

bool MixerWatch::waitForSilence(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (hitPlaying()) {
        if (Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(kPoll);
    }
    // After the hit ends, this waits up to two buffer lengths, at least 2 ms, for one more silent
    // buffer. It returns true whether or not that buffer came.
    const unsigned silentBefore = m_silentBuffers;
    const auto quiet = std::chrono::duration<double, std::milli>(2 * std::max(bufferMs(), 1.0));
    const auto idleDeadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(quiet);
    while (m_silentBuffers == silentBefore && Clock::now() < idleDeadline) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

void MixerWatch::arm(Awaited awaited)
{
    // Cleared before arming, so a moment left over from the last sound cannot be stored once the
    // watch is armed again.
    m_soundAt = 0;
    m_armed = 1 + int(awaited);
}

std::optional<MixerWatch::Clock::time_point> MixerWatch::waitForSound(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (m_soundAt == 0) {
        if (Clock::now() > deadline) {
            // Disarmed, so a sound that comes late is not stored.
            m_armed = 0;
            return std::nullopt;
        }
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(kPoll);
    }
    return Clock::time_point(Clock::duration(m_soundAt.load()));
}

double MixerWatch::bufferMs() const
{
    // Bytes to frames to milliseconds. With two channels at 44100 Hz, a 4096-byte buffer is 1024
    // frames, about 23.2 ms.
    return 1000.0 * m_bufferBytes / kFrameBytes / AudioDevice::kRate;
}
