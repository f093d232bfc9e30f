// Watches what SDL2_mixer mixes, to time a sound from the call that starts it to its first sample.
#include "MixerWatch.h"

#include <QCoreApplication>

#include <SDL_mixer.h>

#include <algorithm>
#include <thread>

namespace {
constexpr std::chrono::microseconds kPoll{100};
}

MixerWatch::~MixerWatch()
{
    if (m_attached)
        Mix_UnregisterEffect(MIX_CHANNEL_POST, &MixerWatch::mixed);
}

bool MixerWatch::attach()
{
    Uint16 format = 0;
    int channels = 0;
    if (!Mix_QuerySpec(&m_frequency, &format, &channels)) {
        m_error = "the mixer is not open";
        return false;
    }
    if (!SDL_AUDIO_ISSIGNED(format)) {
        m_error = "the mixer's samples are unsigned, so silence is not zero";
        return false;
    }
    m_frameBytes = channels * SDL_AUDIO_BITSIZE(format) / 8;
    if (!Mix_RegisterEffect(MIX_CHANNEL_POST, &MixerWatch::mixed, nullptr, this)) {
        m_error = std::string("cannot watch the mixer: ") + Mix_GetError();
        return false;
    }
    m_attached = true;
    return true;
}

void MixerWatch::mixed(int, void *stream, int length, void *watch)
{
    auto *self = static_cast<MixerWatch *>(watch);
    self->m_bufferBytes = length;
    const auto *bytes = static_cast<const unsigned char *>(stream);
    const bool silent = std::all_of(bytes, bytes + length, [](unsigned char byte) { return byte == 0; });
    if (silent)
        ++self->m_silentBuffers;
    else if (self->m_armed.exchange(false))
        self->m_soundAt = Clock::now().time_since_epoch().count();
}

bool MixerWatch::waitForSilence(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Mix_Playing(-1) || Mix_PlayingMusic()) {
        if (Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(kPoll);
    }
    const unsigned silentBefore = m_silentBuffers;
    const auto quiet = std::chrono::duration<double, std::milli>(2 * std::max(bufferMs(), 1.0));
    const auto idleDeadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(quiet);
    while (m_silentBuffers == silentBefore && Clock::now() < idleDeadline) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

void MixerWatch::arm()
{
    m_soundAt = 0;
    m_armed = true;
}

std::optional<MixerWatch::Clock::time_point> MixerWatch::waitForSound(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (m_soundAt == 0) {
        if (Clock::now() > deadline) {
            m_armed = false;
            return std::nullopt;
        }
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(kPoll);
    }
    return Clock::time_point(Clock::duration(m_soundAt.load()));
}

double MixerWatch::bufferMs() const
{
    if (m_frameBytes == 0 || m_frequency == 0)
        return 0;
    return 1000.0 * m_bufferBytes / m_frameBytes / m_frequency;
}
