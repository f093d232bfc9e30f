// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output the music and the hit sound play through: SDL audio and its mixer, open while the object lives.
#pragma once

#include "sound/mixer/MixTail.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <thread>

struct _Mix_Music;

class AudioDevice
{
public:
    static constexpr int kRate = 44100;
    // Mixed in buffers of this many frames (11.6 ms); the sound server is asked to hold 16 ms. The
    // hit sound comes one to two buffers after the press: through PulseAudio 23-28 ms at p90,
    // 40-54 ms with 1024 frames, and without a gap in the music beside two busy loops (docs/sound.md).
    static constexpr int kFrames = 512;
    static constexpr int kChannels = 2;
    // The mixer channel kept for the hit sound.
    static constexpr int kHitChannel = 0;
    // How long Stop waits at most for the music's fade-out before it cuts it.
    static constexpr std::chrono::milliseconds kFadeDeadline{250};
    // How often a lost output is tried again.
    static constexpr std::chrono::milliseconds kReconnectInterval{500};
    // The General MIDI instruments of the music, whatever other SoundFont is named in the
    // environment: ours when it is installed, else the system's default General MIDI SoundFont.
    static constexpr const char *kSoundFonts[] = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
    };

    // Opens the audio output and the mixer through the driver SDL chooses. Without a usable
    // output the device stays closed (isOpen() is false) and one line says so through the
    // "burrowix.sound" logging category. The synthesiser's and ALSA's own logs are silenced: the
    // sound layer says what went wrong in its own words. `closing` runs, under the device's
    // exclusive hold, before the mixer closes for a reconnection.
    explicit AudioDevice(std::function<void()> closing = {});
    // Closes the mixer and the audio output, which ends SDL's audio thread. Every piece and wave
    // must have been freed.
    ~AudioDevice();
    AudioDevice(const AudioDevice &) = delete;
    AudioDevice &operator=(const AudioDevice &) = delete;

    // Ends the reconnections: a lost output stays lost. Call it before what `closing` touches goes.
    void stopReconnecting();

    bool isOpen() const { return m_open; }
    // The SoundFont MIDI music plays with, or null if none of kSoundFonts can be read.
    const char *soundFont() const { return m_soundFont; }

    // Every use of the mixer holds the device for its length: a lost output is reconnected
    // (closed and opened again, the music restarted where it stood) only while nobody does.
    std::shared_lock<std::shared_mutex> hold() const { return std::shared_lock(m_use); }
    // Under hold(): whether the mixer is open now, false while a lost output is being reopened.
    bool connected() const { return m_connected; }

    // Under hold(): starts `music` from its beginning on the music stream; while the output is
    // being reopened it starts once it is back.
    bool playMusic(_Mix_Music *music);
    // Under hold(): fades the music stream out and stops it, if `music` is on it.
    void haltMusic(_Mix_Music *music);
    // Under hold(): true while music or a channel can be heard (or will be once reconnected).
    bool playing() const;

private:
    bool openMixer(bool report);
    void closeMixer();
    void watch();
    bool reconnect();

    std::function<void()> m_closing;
    MixTail m_tail;
    bool m_sdlAudio = false;
    bool m_mixerOpen = false;
    bool m_open = false;
    bool m_connected = false;
    const char *m_soundFont = nullptr;
    std::atomic<_Mix_Music *> m_onAir = nullptr;     // the piece last started, until halted
    std::chrono::steady_clock::time_point m_started; // when it started, as if played without a break

    mutable std::shared_mutex m_use;
    std::mutex m_watchMutex;
    std::condition_variable m_watchWake;
    bool m_lost = false;
    bool m_stopping = false;
    std::thread m_watcher; // started last, once the device is open
};
