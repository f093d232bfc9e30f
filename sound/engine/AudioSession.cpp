// SPDX-License-Identifier: GPL-3.0-or-later
// The sound behind the command layer: the files checked, the pieces loaded and the output played on two threads of its own.
#include "sound/engine/AudioSession.h"

#include "sound/engine/SoundLog.h"
#include "sound/engine/AudioModule.h"
#include "sound/engine/AudioWorker.h"
#include "sound/engine/FileWatch.h"
#include "sound/engine/MusicCache.h"
#include "sound/engine/MusicPiece.h"
#include "sound/engine/WaveCache.h"
#include "sound/engine/WaveFile.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

#include <malloc.h>

namespace {
using Clock = std::chrono::steady_clock;

// A check that took longer than this tells that the storage is slow.
constexpr std::chrono::milliseconds kQuickCheck{50};
// The longest a hit sound waited for can last, with room to spare.
constexpr std::chrono::seconds kLongestHit{WaveFile::kMaxSeconds + 10};

// A value handed from a sound thread to the window's thread, which waits for it.
template <typename T>
class Handoff
{
public:
    void set(T value)
    {
        const std::lock_guard lock(m_mutex);
        m_value = value;
        m_set.notify_all();
    }
    std::optional<T> waitFor(Clock::duration time)
    {
        std::unique_lock lock(m_mutex);
        m_set.wait_for(lock, time, [this] { return m_value.has_value(); });
        return m_value;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_set;
    std::optional<T> m_value;
};

// What the loader last found at each path, for answers that cannot wait for it.
class Verdicts
{
public:
    void remember(const QString &path, MediaError error)
    {
        const std::lock_guard lock(m_mutex);
        m_known.insert_or_assign(path, error);
    }
    MediaError recall(const QString &path, MediaError unknown) const
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_known.find(path);
        return it == m_known.end() ? unknown : it->second;
    }

private:
    mutable std::mutex m_mutex;
    std::map<QString, MediaError> m_known;
};
}

struct AudioSession::Music
{
    explicit Music(const QString &path) : path(path) {}

    const QString path;
    std::optional<MusicSource> source; // the loader's: what the check found
    // The worker's:
    std::shared_ptr<MusicPiece> piece; // loaded, started and halted there
    bool loading = false;              // a load is under way on the loader
    bool onOutput = false;             // loading or loaded: the output stays open for it
    bool wanted = false;               // played: starts as soon as it is loaded
    bool closed = false;
    // The window's:
    bool cued = false;
    bool played = false;
};

struct AudioSession::Core
{
    explicit Core(std::unique_ptr<AudioBackend> backend) : backend(std::move(backend)) {}

    // The window's thread: the verdict on a file the loader has looked at and that has not changed
    // since, else the loader's verdict from `handoff`, or what it last found at `path` when it is
    // slow (`unknown` if nothing).
    MediaError answer(FileWatch &watch, Handoff<MediaError> &handoff, const Verdicts &known, const QString &path, MediaError unknown)
    {
        if (const std::optional<MediaError> unchanged = watch.unchangedVerdict(path))
            return *unchanged;
        if (!loaderSlow.load()) {
            if (const std::optional<MediaError> found = handoff.waitFor(kAnswerDeadline))
                return *found;
            loaderSlow.store(true);
        }
        return known.recall(path, unknown);
    }
    // The loader, once it has looked at a file.
    void checked(FileWatch &watch, Verdicts &known, const QString &path, MediaError error, Clock::time_point started)
    {
        watch.checked(path, error);
        known.remember(path, error);
        if (Clock::now() - started < kQuickCheck)
            loaderSlow.store(false);
    }

    // The rest runs on the worker.
    AudioOutput *output()
    {
        if (!out && (retry || !unusable.load())) {
            retry = false;
            out = backend->open();
            unusable.store(!out);
            if (!out)
                return nullptr;
            // The hit sound of the last game is ready before the first hit of the next one.
            if (!lastHit.isEmpty())
                out->prepareHit(lastHit);
        }
        closeLater();
        return out.get();
    }
    // Loads the piece on the loader, with the output held open from now until it is freed.
    void load(const std::shared_ptr<Music> &music)
    {
        if (music->closed || music->loading || music->piece)
            return;
        // A game starts: an output that could not be opened before (no server then, or a device
        // taken) is tried again.
        retry = true;
        AudioOutput *output = this->output();
        if (!output)
            return; // no sound on this machine: the piece stays silent
        music->loading = true;
        if (!std::exchange(music->onOutput, true))
            ++pieces;
        loader.post([this, music, output] {
            std::shared_ptr<MusicPiece> piece;
            if (music->source) {
                piece = output->loadMusic(*music->source);
                if (!piece)
                    qCWarning(lcSound, "the music cannot be played: %s", output->lastError().constData());
            }
            worker.post([this, music, piece = std::move(piece)]() mutable {
                music->loading = false;
                music->piece = std::move(piece);
                if (music->closed)
                    unload(music); // closed while it loaded
                else if (music->wanted)
                    start(music->piece.get());
            });
        });
    }
    // Halts the piece and frees it on the loader, after a load still under way there; only then
    // does the output stop waiting for it, so that it cannot close under either.
    void unload(const std::shared_ptr<Music> &music)
    {
        if (!std::exchange(music->onOutput, false))
            return;
        std::shared_ptr<MusicPiece> piece = std::move(music->piece);
        halt(piece.get());
        loader.post([this, piece = std::move(piece)]() mutable {
            piece.reset();
            worker.post([this] {
                --pieces;
                closeLater();
            });
        });
    }
    void start(MusicPiece *piece)
    {
        if (piece && piece->play())
            onAir = piece;
    }
    void halt(MusicPiece *piece)
    {
        if (piece && piece == onAir) {
            piece->halt();
            onAir = nullptr;
        }
    }
    // The loader: the hit sound's bytes (read again only when the file changes) and its verdict.
    MediaBytes checkHit(const QString &path)
    {
        const Clock::time_point started = Clock::now();
        hitWatch.watch(path);
        MediaBytes wave = waves.get(path);
        checked(hitWatch, hitVerdicts, path, wave.error, started);
        return wave;
    }
    void prepareHit(const QByteArray &wave)
    {
        lastHit = wave;
        if (out)
            out->prepareHit(wave);
    }
    bool hit(const QByteArray &wave, bool wait)
    {
        lastHit = wave;
        AudioOutput *output = this->output();
        const bool played = output && output->playHit(wave, wait);
        closeLater(); // counted from the end of a hit waited for
        return played;
    }
    void stopHit()
    {
        if (out)
            out->stopHit();
    }
    void closeLater()
    {
        if (out)
            worker.setTimer(AudioWorker::Clock::now() + kIdleClose, [this] { closeIfIdle(); });
    }
    void closeIfIdle()
    {
        if (!out)
            return;
        // A press on Start that was not let go as a click: what it loaded goes, then the output.
        if (cued && !cued->wanted && !cued->loading) {
            unload(std::exchange(cued, nullptr));
            return;
        }
        if (pieces > 0)
            return; // freeing the last piece sets the timer again
        if (out->playing()) {
            closeLater(); // a long hit sound: look again later
            return;
        }
        close();
    }
    // Ends the session on the worker: what is still on its way (a piece loading, or being freed
    // on the loader) comes back through the loader, as a freed piece does, so each round goes
    // there and back until no piece is left; only then does the output close.
    void end(const std::shared_ptr<Handoff<bool>> &ended, int roundsLeft)
    {
        if (cued && !cued->loading)
            unload(std::exchange(cued, nullptr));
        loader.post([this, ended, roundsLeft] {
            worker.post([this, ended, roundsLeft] {
                if (pieces > 0 && roundsLeft > 0) {
                    end(ended, roundsLeft - 1);
                    return;
                }
                pieces = 0; // a piece never closed: its alias was left open
                cued = nullptr;
                close();
                ended->set(true);
            });
        });
    }
    void close()
    {
        onAir = nullptr; // every piece has been freed by now
        out.reset();
        // The synthesisers and the converted sound were large: hand their pages back to the system.
        malloc_trim(0);
    }

    std::unique_ptr<AudioBackend> backend;
    std::unique_ptr<AudioOutput> out;
    MusicPiece *onAir = nullptr;       // the piece that last started on the music stream
    int pieces = 0;                    // pieces loading or loaded: the output stays open
    std::shared_ptr<Music> cued;       // loaded ahead of a play that may not come
    QByteArray lastHit;                // converted again as soon as the output reopens
    std::atomic<bool> unusable = false; // the last open failed: hits are silent at once
    bool retry = false;                 // open again even so, for a piece just played

    MusicCache musics;                 // the loader's
    WaveCache waves;                   // the loader's
    Verdicts musicVerdicts;
    Verdicts hitVerdicts;
    FileWatch musicWatch;
    FileWatch hitWatch;
    std::atomic<bool> loaderSlow = false;

    // Started last, once everything they use exists; ended first.
    AudioWorker worker;
    AudioWorker loader;
};

AudioSession::AudioSession()
    : AudioSession(std::make_unique<AudioModule>())
{
}

AudioSession::AudioSession(std::unique_ptr<AudioBackend> backend)
    : m_core(new Core(std::move(backend)))
{
}

AudioSession::~AudioSession()
{
    Core *core = m_core;
    auto ended = std::make_shared<Handoff<bool>>();
    core->worker.post([core, ended] { core->end(ended, kEndRounds); });
    if (ended->waitFor(kEndDeadline))
        delete core;
    else
        qCWarning(lcSound, "the sound did not end in time; it is left to the end of the program");
}

std::shared_ptr<AudioSession::Music> AudioSession::openMusic(const QString &path, MediaError *verdict)
{
    Core *core = m_core;
    auto music = std::make_shared<Music>(path);
    auto found = std::make_shared<Handoff<MediaError>>();
    core->loader.postUrgent([core, music, found] {
        const Clock::time_point started = Clock::now();
        core->musicWatch.watch(music->path);
        MusicFile::Opened opened = core->musics.get(music->path, [core] { return core->backend->decoderCheck(); });
        if (opened.error == MediaError::None && !opened.reason.isEmpty())
            qCWarning(lcSound, "the music is played only in part: %s: %s", qPrintable(music->path), opened.reason.constData());
        if (opened.error == MediaError::None)
            music->source = std::move(opened.source);
        else if (opened.error == MediaError::Unusable)
            qCWarning(lcSound, "the music cannot be played: %s: %s", qPrintable(music->path), opened.reason.constData());
        core->checked(core->musicWatch, core->musicVerdicts, music->path, opened.error, started);
        found->set(opened.error);
    });
    // Not known yet: the piece opens, and stays silent if the loader refuses it after all.
    *verdict = core->answer(core->musicWatch, *found, core->musicVerdicts, path, MediaError::None);
    return music;
}

void AudioSession::cueMusic(const std::shared_ptr<Music> &music)
{
    if (music->played)
        return; // loaded already
    music->cued = true;
    Core *core = m_core;
    core->worker.post([core, music] {
        core->cued = music;
        core->load(music);
    });
}

void AudioSession::playMusic(const std::shared_ptr<Music> &music)
{
    if (std::exchange(music->played, true))
        return;
    Core *core = m_core;
    core->worker.post([core, music] {
        music->wanted = true;
        if (music->piece)
            core->start(music->piece.get());
        else
            core->load(music); // starts it once loaded
    });
}

void AudioSession::closeMusic(const std::shared_ptr<Music> &music)
{
    if (!music->played && !music->cued)
        return; // nothing was loaded
    // Halting takes the audio thread's lock, and freeing a piece stops its synthesiser: neither is
    // the window's.
    Core *core = m_core;
    core->worker.post([core, music] {
        music->closed = true;
        if (core->cued == music)
            core->cued = nullptr;
        if (!music->loading)
            core->unload(music); // else once it has loaded
    });
}

void AudioSession::cueHit(const QString &path)
{
    Core *core = m_core;
    // Through the worker: a cue of the music just before asked the loader for its piece from
    // there, and the piece comes first.
    core->worker.post([core, path] {
        core->loader.post([core, path] {
            const MediaBytes wave = core->checkHit(path);
            if (wave.error == MediaError::None)
                core->worker.post([core, bytes = wave.bytes] { core->prepareHit(bytes); });
        });
    });
}

bool AudioSession::playHit(const QString &path, bool wait)
{
    Core *core = m_core;
    auto found = std::make_shared<Handoff<MediaError>>();
    auto ended = std::make_shared<Handoff<bool>>();
    // Urgent on both threads: a hit waits behind no queued load, only one under way.
    core->loader.postUrgent([core, path, wait, found, ended] {
        const MediaBytes wave = core->checkHit(path);
        found->set(wave.error);
        core->worker.postUrgent([core, wave, wait, ended] {
            if (wave.error == MediaError::None) {
                ended->set(core->hit(wave.bytes, wait));
            } else {
                core->stopHit();
                ended->set(false);
            }
        });
    });
    if (core->answer(core->hitWatch, *found, core->hitVerdicts, path, MediaError::Unusable) != MediaError::None)
        return false;
    if (!wait)
        return !core->unusable.load();
    return ended->waitFor(kLongestHit).value_or(false);
}
