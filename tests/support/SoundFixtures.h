// SPDX-License-Identifier: GPL-3.0-or-later
// Small sound files made in memory for the sound tests, and a capture of what the audio output played.
#pragma once

#include "sound/mci/Mci.h"
#include "sound/engine/AudioSession.h"
#include "support/WatchedAudioModule.h"
#include "widgets/MessageBox.h"
#include "support/MessageBoxRecorder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace SoundFixtures {

// A track chunk ("MTrk") around the given events.
QByteArray track(const QByteArray &events);
// A Standard MIDI file with the given track chunks.
QByteArray midi(const QList<QByteArray> &tracks, quint16 format = 1, quint16 division = 480);
// A RIFF "RMID" file around Standard MIDI data.
QByteArray rmid(const QByteArray &smf);
// A piece that sounds a loud note for `noteSeconds` from its very start, then stays silent
// until `totalSeconds` (120 beats a minute, 480 ticks a beat).
QByteArray notePiece(double noteSeconds, double totalSeconds);
// A RIFF/WAVE file: `frames` frames of a loud square wave, with the header fields as given.
QByteArray wave(quint16 channels, quint32 rate, quint16 bits, quint32 frames, quint16 formatTag = 1);

// An AIFF file: `frames` frames of the same loud square wave, big-endian PCM.
QByteArray aiff(quint16 channels, quint32 rate, quint16 bits, quint32 frames);
// A four-channel tracker module ("M.K.") that holds a loud looping square-wave note from its
// very start for about 15 seconds.
QByteArray module();
// A committed compressed sample (tests/sound/data): "chord.ogg", "chord.opus", "chord.flac",
// "chord.mp3", each 1.5 s of a loud chord.
QByteArray sample(const char *name);

// Writes bytes to a file, creating its folder; fails the test if it cannot.
void writeFile(const QString &path, const QByteArray &bytes);
// Sets a file's modification time so many seconds back, so that a change is told apart however
// coarse the file system's clock; fails the test if it cannot.
void touch(const QString &path, int secondsAgo);

// Sees every buffer the mixer hands to the audio output, on SDL's audio thread, with the
// mixer's lock held.
class MixListener
{
public:
    virtual ~MixListener() = default;
    virtual void mixed(const qint16 *samples, size_t count) = 0;
};

class MixTap;

// A sound session and the command layer on it, as the program wires them, with its audio output
// watched; the error boxes of failed commands are recorded (set boxes.showWith = &realBoxes to
// show them too).
class SoundStack
{
public:
    SoundStack();
    // Waits until the output has closed.
    ~SoundStack();
    SoundStack(const SoundStack &) = delete;
    SoundStack &operator=(const SoundStack &) = delete;

    Mci &mci() { return *m_mci; }
    // Whether the audio output is open now.
    bool outputIsOpen() const { return m_outputs->isOpen(); }
    // How many times the session has tried to open the audio output and had its answer.
    int opensTried() const { return m_outputs->tried.load(); }
    // How many times a hit sound has been readied on an output ahead of a hit.
    int hitsPrepared() const { return m_outputs->prepared.load(); }
    // Opens the audio output as the program does, by playing a hit (a moment of silence) and
    // waiting for its end; false if there is no output. It stays open for the session's idle
    // time, or as long as something plays.
    bool openOutput();
    // Closes every alias, the hit sound and the audio output, as the end of the program does,
    // waiting until it has closed, and starts again with a new session that opens audio when it
    // is next needed.
    void restart();

    // From now on, `listener` sees what the mixer hands to every output this stack opens. The tap
    // is set and removed on the sound worker as each output opens and closes, as nothing else may
    // call the mixer. Returns mixedSoFar() as it stood when the listener was added.
    qint64 listen(MixListener *listener);
    // Stops `listener` seeing buffers; once this returns, it is not called any more.
    void unlisten(MixListener *listener);
    // The samples mixed so far by every output of this stack (left and right counted separately).
    qint64 mixedSoFar() const;
    // Where the output stood (in mixedSoFar()'s count) each time the worker had handed it a hit.
    std::vector<qint64> hitsHandedOver() const;
    // The SoundFonts the mixer named when the last output opened, as the worker asked it.
    QByteArray soundFontsAtOpen() const;

    QtMessageBoxes realBoxes;
    MessageBoxRecorder boxes;

private:
    QTemporaryDir m_scratch;
    std::shared_ptr<MixTap> m_tap;
    std::shared_ptr<OutputWatch> m_outputs;
    std::unique_ptr<AudioSession> m_session;
    std::unique_ptr<Mci> m_mci;
};

// While alive, the sound stack plays into a raw file through SDL's disk driver (signed 16-bit
// stereo at 44.1 kHz, as the layer asks for), opening audio afresh; the previous driver
// settings come back afterwards.
class DiskAudio
{
public:
    DiskAudio(const QString &captureFile, SoundStack &sound);
    ~DiskAudio();
    DiskAudio(const DiskAudio &) = delete;
    DiskAudio &operator=(const DiskAudio &) = delete;

    // Waits until the output has written at least `samples` samples (left and right counted
    // separately) to the capture file; false if that has not happened within 20 seconds.
    bool waitForPlayed(qint64 samples) const;
    // Closes the audio output and returns every sample it played, left and right interleaved.
    std::vector<qint16> finish();

private:
    QString m_file;
    SoundStack &m_sound;
    std::optional<QByteArray> m_driver;
    std::optional<QByteArray> m_diskFile;
};

// Records what the mixer hands to the stack's audio output from now on (also across a close
// and a reopen), and where it stands: positions are counts of samples, left and right counted
// separately.
class MixCapture final : public MixListener
{
public:
    explicit MixCapture(SoundStack &sound);
    ~MixCapture() override;
    MixCapture(const MixCapture &) = delete;
    MixCapture &operator=(const MixCapture &) = delete;

    qint64 position() const;
    std::vector<qint16> samples() const;
    // Where the capture stood each time the worker had handed the output a hit since it began.
    std::vector<qint64> hitsHandedOver() const;

    void mixed(const qint16 *samples, size_t count) override;

private:
    SoundStack &m_sound;
    qint64 m_begun = 0; // the stack's mixedSoFar() when the capture began
    mutable std::mutex m_mutex;
    std::vector<qint16> m_samples;
};

// Index of the first sample at or after `from` that begins `length` samples of silence, or -1.
qint64 silenceFrom(const std::vector<qint16> &samples, size_t from, size_t length, int threshold);
// Waits until `capture` holds a sample louder than `threshold` at or after `from` and returns its
// index; -1 if none came within twenty seconds.
qint64 waitForSound(const MixCapture &capture, qint64 from, int threshold);
// Waits until `capture` holds `length` samples of silence at or after `from` and returns where
// they begin; -1 if they did not come within twenty seconds.
qint64 waitForSilence(const MixCapture &capture, qint64 from, qint64 length, int threshold);
// True once `capture` has recorded `samples` more samples than it had when called; false if
// that has not happened within twenty seconds.
bool waitForSamples(const MixCapture &capture, qint64 samples);

// The loudest sample in [from, to) (indexes of samples, not frames).
int peak(const std::vector<qint16> &samples, size_t from = 0, size_t to = size_t(-1));
// Index of the first sample at or after `from` whose magnitude exceeds `threshold`, or -1.
qint64 firstSound(const std::vector<qint16> &samples, size_t from, int threshold);

}
