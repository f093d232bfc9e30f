// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output the music and the hit sound play through: SDL audio and its mixer, open while the object lives.
#include "sound/mixer/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QByteArray>
#include <QLoggingCategory>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcOutput, "burrowix.sound", QtWarningMsg)

// The first SoundFont of the list that is a regular file we may read.
const char *installedSoundFont()
{
    for (const char *path : AudioDevice::kSoundFonts) {
        struct stat info = {};
        if (::stat(path, &info) == 0 && S_ISREG(info.st_mode) && ::access(path, R_OK) == 0)
            return path;
    }
    return nullptr;
}

// FluidSynth's log levels (panic, error, warning, information, debugging) and the function that
// takes one, as its header declares them.
constexpr int kFluidLogLevels = 5;
using FluidLogFunction = void (*)(int level, const char *message, void *data);
using SetFluidLogFunction = FluidLogFunction (*)(int level, FluidLogFunction function, void *data);

void dropFluidLog(int, const char *, void *)
{
}

// FluidSynth writes a line to standard error for every note it cannot play, which a dense
// piece turns into gigabytes: its log goes nowhere. It is loaded with the mixer, which links it.
void silenceFluidSynth()
{
    struct Library
    {
        void *handle = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        ~Library()
        {
            if (handle)
                dlclose(handle);
        }
    } library;
    if (!library.handle)
        return; // the mixer plays MIDI without it, or not at all
    auto set = reinterpret_cast<SetFluidLogFunction>(dlsym(library.handle, "fluid_set_log_function"));
    if (!set)
        return;
    for (int level = 0; level < kFluidLogLevels; ++level)
        set(level, &dropFluidLog, nullptr);
}

// ALSA's error handler, as its header declares it.
using AlsaErrorHandler = void (*)(const char *file, int line, const char *function, int error, const char *format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void dropAlsaError(const char *, int, const char *, int, const char *, ...)
{
}

// ALSA writes several lines to standard error when there is no sound card, which would blame ALSA
// for a missing sound server: they go nowhere. SDL has loaded ALSA if it chose it.
void silenceAlsa()
{
    void *library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!library)
        return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler")))
        set(&dropAlsaError);
    dlclose(library); // SDL still holds it
}

// ALSA's PCM calls, as its header declares them.
constexpr int kAlsaPlayback = 0;        // SND_PCM_STREAM_PLAYBACK
constexpr int kAlsaNonBlocking = 1;     // SND_PCM_NONBLOCK
constexpr int kAlsaNullType = 4;        // SND_PCM_TYPE_NULL
using AlsaPcmOpen = int (*)(void **pcm, const char *name, int stream, int mode);
using AlsaPcmType = int (*)(void *pcm);
using AlsaPcmClose = int (*)(void *pcm);

// Whether the device named in AUDIODEV, which SDL's ALSA driver opens, is ALSA's null device. It
// takes samples as fast as they come, and SDL's audio thread would mix without pause, holding the
// mixer's lock so nearly all the time that nobody else gets it.
bool alsaDeviceIsNull()
{
    const char *name = std::getenv("AUDIODEV");
    if (!name || !*name)
        return false;
    void *library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!library)
        return false;
    const auto open = reinterpret_cast<AlsaPcmOpen>(dlsym(library, "snd_pcm_open"));
    const auto type = reinterpret_cast<AlsaPcmType>(dlsym(library, "snd_pcm_type"));
    const auto close = reinterpret_cast<AlsaPcmClose>(dlsym(library, "snd_pcm_close"));
    bool isNull = false;
    void *pcm = nullptr;
    if (open && type && close && open(&pcm, name, kAlsaPlayback, kAlsaNonBlocking) == 0) {
        isNull = type(pcm) == kAlsaNullType;
        close(pcm);
    }
    dlclose(library); // SDL still holds it
    return isNull;
}

// The device SDL opened for the mixer: the one open audio device of the process.
unsigned openDeviceId()
{
    constexpr unsigned kMostDevices = 16;
    for (unsigned id = 1; id <= kMostDevices; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED)
            return id;
    }
    return 0;
}

// Whether the last open of the output in this process failed: a failure is told when sound goes
// away, not again at every retry while it stays away.
std::atomic<bool> s_silent = false;

void reportNoSound()
{
    if (!s_silent.exchange(true))
        qCWarning(lcOutput, "no sound: no sound server or device could be opened");
}

// SDL 2.26 asks a PulseAudio server (or PipeWire's PulseAudio service) to hold one mixing buffer
// and no more: beside a busy machine the server then runs dry for 3 ms once or twice a minute.
// libpulse lets a client ask for more through PULSE_LATENCY_MSEC, which it reads as a stream
// connects; 16 ms leaves no gap in a 60 s game beside two busy loops and keeps the hit within
// 30 ms of the press (docs/sound.md). Held only while the output opens, so that nothing started
// later (the browser the About dialog opens) inherits it; a value the user set stands. Beside the
// other threads: Qt's readers take the lock qputenv and qunsetenv take; taking the variable back
// moves no other (it is the last one added) and leaves its room for the next open, and nothing
// else adds variables after the start, so glibc frees no array of them that a thread may read.
class ServerBufferRequest
{
public:
    ServerBufferRequest()
        : m_set(!qEnvironmentVariableIsSet(kVariable))
    {
        if (m_set)
            qputenv(kVariable, QByteArray::number(kMilliseconds));
    }
    ~ServerBufferRequest()
    {
        if (m_set)
            qunsetenv(kVariable);
    }
    ServerBufferRequest(const ServerBufferRequest &) = delete;
    ServerBufferRequest &operator=(const ServerBufferRequest &) = delete;

private:
    static constexpr const char *kVariable = "PULSE_LATENCY_MSEC";
    static constexpr int kMilliseconds = 16;
    bool m_set = false;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}

AudioDevice::AudioDevice(std::function<void()> closing)
    : m_closing(std::move(closing))
    , m_tail([this] {
        {
            const std::lock_guard lock(m_watchMutex);
            m_lost = true;
        }
        m_watchWake.notify_one();
    })
{
    // Ctrl+C and SIGTERM must still end the program: SDL would turn them into events nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Our SoundFont is set below; the environment must not be able to force another one.
    SDL_SetHintWithPriority("SDL_FORCE_SOUNDFONTS", "0", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Burrowix");

    m_soundFont = installedSoundFont();
    if (!openMixer(true))
        return;
    m_open = true;
    m_watcher = std::thread(&AudioDevice::watch, this);
}

AudioDevice::~AudioDevice()
{
    stopReconnecting();
    closeMixer();
}

void AudioDevice::stopReconnecting()
{
    if (!m_watcher.joinable())
        return;
    {
        const std::lock_guard lock(m_watchMutex);
        m_stopping = true;
    }
    m_watchWake.notify_one();
    m_watcher.join();
}

bool AudioDevice::openMixer(bool report)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (report)
            reportNoSound();
        qCDebug(lcOutput, "SDL audio: %s", SDL_GetError());
        return false;
    }
    m_sdlAudio = true;
    const char *driver = SDL_GetCurrentAudioDriver();
    if (driver && std::strcmp(driver, "alsa") == 0) {
        silenceAlsa();
        // Nothing is heard through ALSA's null device: SDL's own silent output keeps to the clock.
        if (alsaDeviceIsNull()) {
            SDL_AudioQuit();
            if (SDL_AudioInit("dummy") != 0) {
                if (report)
                    reportNoSound();
                closeMixer();
                return false;
            }
            driver = SDL_GetCurrentAudioDriver();
        }
    }
    if (m_soundFont)
        Mix_SetSoundFonts(m_soundFont);
    silenceFluidSynth();
    const bool opened = [] {
        const ServerBufferRequest serverBuffer;
        return Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kFrames) == 0;
    }();
    if (!opened) {
        if (report)
            reportNoSound();
        qCDebug(lcOutput, "SDL audio through %s: %s", driver ? driver : "no driver", Mix_GetError());
        closeMixer();
        return false;
    }
    m_mixerOpen = true;
    m_connected = true;
    if (s_silent.exchange(false))
        qCInfo(lcOutput, "sound is back");
    Mix_ReserveChannels(kHitChannel + 1);
    int rate = kRate;
    Uint16 format = AUDIO_S16SYS;
    int channels = kChannels;
    Mix_QuerySpec(&rate, &format, &channels);
    m_tail.attach(rate, channels, openDeviceId());
    qCDebug(lcOutput, "sound through %s at %d Hz, %d channels, %d frames a buffer", driver, rate, channels, kFrames);
    return true;
}

void AudioDevice::closeMixer()
{
    m_connected = false;
    if (std::exchange(m_mixerOpen, false))
        Mix_CloseAudio();
    if (std::exchange(m_sdlAudio, false))
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::playMusic(Mix_Music *music)
{
    m_tail.resume();
    if (m_connected && Mix_PlayMusic(music, 0) != 0)
        return false;
    m_onAir = music;
    m_started = std::chrono::steady_clock::now();
    return true;
}

void AudioDevice::haltMusic(Mix_Music *music)
{
    // The loader frees pieces while the worker plays others.
    if (!m_onAir.compare_exchange_strong(music, nullptr))
        return;
    if (!m_connected)
        return;
    if (Mix_PlayingMusic())
        m_tail.fadeOut(kFadeDeadline);
    Mix_HaltMusic();
    m_tail.resume();
}

bool AudioDevice::playing() const
{
    if (!m_connected)
        return m_onAir != nullptr;
    return Mix_PlayingMusic() != 0 || Mix_Playing(-1) > 0;
}

void AudioDevice::watch()
{
    std::unique_lock lock(m_watchMutex);
    for (;;) {
        m_watchWake.wait(lock, [this] { return m_stopping || m_lost; });
        if (m_stopping)
            return;
        lock.unlock();
        const bool back = reconnect();
        lock.lock();
        if (back)
            m_lost = false;
        else
            m_watchWake.wait_for(lock, kReconnectInterval, [this] { return m_stopping; });
    }
}

bool AudioDevice::reconnect()
{
    const std::unique_lock lock(m_use);
    if (m_connected) {
        qCWarning(lcOutput, "the sound output was lost; opening it again");
        if (m_closing)
            m_closing();
        closeMixer();
    }
    if (!openMixer(false))
        return false;
    if (Mix_Music *music = m_onAir.load(); music && Mix_PlayMusic(music, 0) == 0) {
        // Where the music would stand had it played on; a piece that cannot seek starts over.
        const double position = secondsSince(m_started);
        if (Mix_SetMusicPosition(position) != 0)
            m_started = std::chrono::steady_clock::now();
    }
    qCInfo(lcOutput, "the sound output is back");
    return true;
}
