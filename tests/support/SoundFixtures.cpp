// SPDX-License-Identifier: GPL-3.0-or-later
// Small sound files made in memory for the sound tests, and a capture of what the audio output played.
#include "support/SoundFixtures.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace SoundFixtures {

namespace {
// A saved nullopt removes the variable; a saved value, even an empty one, is put back, so an unset
// variable and an empty one stay apart.
void restoreEnv(const char *name, const std::optional<QByteArray> &value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

// Gives nullopt for an unset variable and a value, possibly empty, for a set one, which restoreEnv
// relies on.
std::optional<QByteArray> envValue(const char *name)
{
    return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
}

// be32 and be16 give the big-endian order of MIDI and AIFF headers; le32 and le16 give the
// little-endian order of RIFF.
QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray be16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray le16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A delta time as a variable-length quantity.
QByteArray varLen(quint32 value)
{
    // The lowest seven bits go last, and each higher group of seven is put in front with its top
    // bit set. Example: 200 gives 0x48, then 200 >> 7 = 1 is prepended as 0x81, making 0x81 0x48;
    // 0 gives the single byte 0x00.
    QByteArray bytes(1, char(value & 0x7F));
    while (value >>= 7)
        bytes.prepend(char(0x80 | (value & 0x7F)));
    return bytes;
}
}

QByteArray track(const QByteArray &events)
{
    // The length counts only the events, not the eight bytes of tag and length.
    return "MTrk" + be32(quint32(events.size())) + events;
}

QByteArray midi(const QList<QByteArray> &tracks, quint16 format, quint16 division)
{
    // The header chunk's length is always 6: three 16-bit fields. The track count is taken from
    // the list given.
    QByteArray file = "MThd" + be32(6) + be16(format) + be16(quint16(tracks.size())) + be16(division);
    for (const QByteArray &t : tracks)
        file += t;
    return file;
}

QByteArray rmid(const QByteArray &smf)
{
    // The data chunk keeps the SMF's own size, while the pad byte counts in the RIFF size.
    // Example: a 27-byte SMF gives a data size of 27 and a body of 4 + 4 + 4 + 27 + 1 = 40.
    QByteArray body = "RMID" + QByteArray("data") + le32(quint32(smf.size())) + smf;
    if (smf.size() & 1)
        body += '\0';
    return "RIFF" + le32(quint32(body.size())) + body;
}

QByteArray notePiece(double noteSeconds, double totalSeconds)
{
    // At 120 beats a minute a beat is half a second, so 480 ticks a beat make 960 a second.
    // Example: noteSeconds 0.5 and totalSeconds 2 give a 480-tick note and a 1440-tick rest before
    // the end of track; any fraction of a tick is dropped.
    constexpr double kTicksPerSecond = 960; // 480 ticks a beat at 120 beats a minute
    const auto noteTicks = quint32(noteSeconds * kTicksPerSecond);
    const auto restTicks = quint32((totalSeconds - noteSeconds) * kTicksPerSecond);
    QByteArray events;
    events += QByteArray::fromHex("00c050");                       // square lead
    events += QByteArray::fromHex("00904864");                     // C5, fairly loud
    events += varLen(noteTicks) + QByteArray::fromHex("4800");     // running status: velocity 0 ends it
    events += varLen(restTicks) + QByteArray::fromHex("ff2f00");
    return midi({track(events)}, 0);
}

QByteArray wave(quint16 channels, quint32 rate, quint16 bits, quint32 frames, quint16 formatTag)
{
    // Bytes per frame across all channels: 2 channels of 16 bits give 4, and the byte rate written
    // below is then 44100 × 4 = 176400.
    const quint16 blockAlign = quint16(channels * bits / 8);
    QByteArray data;
    const qint64 bytes = qint64(frames) * blockAlign;
    data.reserve(bytes);
    for (qint64 i = 0; i < bytes; ++i) {
        // i / blockAlign is the frame number, so frames 0–49 are high and 50–99 low, a period of
        // 100 frames (441 Hz at 44100). qMax keeps the division off zero when blockAlign or bits /
        // 8 is 0.
        const bool high = (i / qMax<qint64>(blockAlign, 1) / 50) % 2 == 0;
        // Only a sample's last byte, its most significant in little-endian order, carries the
        // level; the lower bytes stay zero.
        const int sampleByte = i % qMax<qint64>(bits / 8, 1);
        const bool last = sampleByte == bits / 8 - 1;
        // 8-bit sound is unsigned around 0x80; wider sound is signed, most significant byte last.
        if (bits == 8)
            data += char(high ? 0xE0 : 0x20);
        else if (formatTag == 3)
            data += last ? char(high ? 0x3F : 0xBF) : char(0); // +0.5 and -0.5
        else
            data += last ? char(high ? 0x60 : 0xA0) : char(0);
    }
    // The fmt chunk is the plain 16-byte form, with no extension.
    QByteArray fmt = le16(formatTag) + le16(channels) + le32(rate) + le32(rate * blockAlign) + le16(blockAlign) + le16(bits);
    QByteArray body = "WAVE" + QByteArray("fmt ") + le32(quint32(fmt.size())) + fmt + QByteArray("data")
        + le32(quint32(data.size())) + data;
    return "RIFF" + le32(quint32(body.size())) + body;
}

QByteArray aiff(quint16 channels, quint32 rate, quint16 bits, quint32 frames)
{
    const int sampleBytes = bits / 8;
    QByteArray data;
    data.reserve(qint64(frames) * channels * sampleBytes);
    for (quint32 frame = 0; frame < frames; ++frame) {
        // Flips every 50 frames, as in wave(); every channel of a frame gets the same sample.
        const bool high = (frame / 50) % 2 == 0;
        for (int channel = 0; channel < channels; ++channel) {
            data += char(high ? 0x60 : 0xA0); // most significant byte first
            data += QByteArray(sampleBytes - 1, '\0');
        }
    }
    // The rate as an 80-bit extended number: a 15-bit exponent and a 64-bit mantissa whose top
    // bit is the integer bit.
    int exponent = 31;
    // Finds the highest set bit of rate. For 44100, which lies between 2^15 and 2^16, exponent
    // stops at 15, the stored exponent is 16383 + 15 = 16398, and the mantissa is rate shifted
    // left by 16, so its top bit is set. A rate of 0 gives exponent 0 and a zero mantissa.
    while (exponent > 0 && !(rate & (1u << exponent)))
        --exponent;
    QByteArray extended = be16(quint16(16383 + exponent)) + be32(rate << (31 - exponent)) + be32(0);
    QByteArray common = be16(channels) + be32(frames) + be16(bits) + extended;
    QByteArray body = "AIFF" + QByteArray("COMM") + be32(quint32(common.size())) + common + QByteArray("SSND")
        + be32(quint32(8 + data.size())) + be32(0) + be32(0) + data;
    // The pad byte counts in FORM's size but not in SSND's.
    if (data.size() & 1)
        body += '\0';
    return "FORM" + be32(quint32(body.size())) + body;
}

QByteArray module()
{
    constexpr int kSampleBytes = 64;
    // A 20-byte title field, zero-filled after its first four characters.
    QByteArray file(20, '\0');
    file.replace(0, 4, "tone");
    // Sample 1: one period of a square wave, looped; the other 30 are empty.
    QByteArray header(22, '\0');
    header += be16(kSampleBytes / 2) + QByteArray("\x00\x40", 2) + be16(0) + be16(kSampleBytes / 2);
    file += header;
    for (int i = 1; i < 31; ++i)
        file += QByteArray(22, '\0') + be16(0) + QByteArray("\x00\x00", 2) + be16(0) + be16(1);
    // Two orders of the one pattern, then the tag.
    file += char(2);
    file += char(127);
    file += QByteArray(128, '\0');
    file += "M.K.";
    // The pattern: sample 1 at period 428 on every channel in its first row, nothing after.
    QByteArray pattern(64 * 4 * 4, '\0');
    for (int channel = 0; channel < 4; ++channel) {
        char *cell = pattern.data() + channel * 4;
        cell[0] = char(0x01);  // sample 1 (high nibble 0), period 428 = 0x1AC
        cell[1] = char(0xAC);
        cell[2] = char(0x10);
        cell[3] = 0;
    }
    file += pattern;
    // One period of the square wave as signed 8-bit values: 32 bytes at +100, then 32 at -100.
    for (int i = 0; i < kSampleBytes; ++i)
        file += char(i < kSampleBytes / 2 ? 100 : -100);
    return file;
}

QByteArray sample(const char *name)
{
    // The folder is fixed at build time from the source tree. A file that cannot be opened gives
    // an empty array, not a test failure.
    QFile file(QStringLiteral(BURROWIX_SOURCE_DIR "/tests/sound/data/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // ASSERT_* in a void helper only returns from this function; the calling test goes on unless
    // it checks for a fatal failure.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // A short write fails the test as well as a failed open.
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void touch(const QString &path, int secondsAgo)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    // The time is set relative to now: 10 puts the modification time ten seconds in the past.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
}

// The mixer's post-mix hook, set on the worker while an output of the stack is open.
class MixTap
{
public:
    // Runs on SDL's audio thread for each mixed buffer. The bytes are read as signed 16-bit
    // samples, so a 4096-byte buffer gives a count of 2048.
    static void hook(void *self, quint8 *stream, int length)
    {
        auto *tap = static_cast<MixTap *>(self);
        const auto *samples = reinterpret_cast<const qint16 *>(stream);
        const size_t count = size_t(length) / 2;
        // Listeners are called and the count is advanced under one lock, so the count listen()
        // returns is exactly where a new listener's first buffer begins.
        const std::lock_guard lock(tap->listenersMutex);
        for (MixListener *listener : tap->listeners)
            listener->mixed(samples, count);
        tap->mixed += qint64(count);
    }

    // The listeners and the count change together, so a listener knows where it began.
    std::mutex listenersMutex;
    std::vector<MixListener *> listeners;
    // Atomic so that mixedSoFar() and afterHit can read it without taking the listeners' lock.
    std::atomic<qint64> mixed = 0;

    // Guards hits and soundFonts, which the sound worker writes and the test thread reads.
    mutable std::mutex workerMutex;
    std::vector<qint64> hits;
    QByteArray soundFonts;
};

SoundStack::SoundStack()
    : m_tap(std::make_shared<MixTap>())
    , m_outputs(std::make_shared<OutputWatch>())
{
    // The outputs may outlive the stack (a session whose threads did not end in time): they keep
    // the tap alive.
    m_outputs->afterOpen = [tap = m_tap] {
        // Set right after each output opens. The tap stays valid because the lambda holds its
        // shared_ptr.
        Mix_SetPostMix(&MixTap::hook, tap.get());
        const char *fonts = Mix_GetSoundFonts();
        const std::lock_guard lock(tap->workerMutex);
        tap->soundFonts = fonts ? QByteArray(fonts) : QByteArray();
    };
    // The tap is removed before each close, pairing each afterOpen.
    m_outputs->beforeClose = [] { Mix_SetPostMix(nullptr, nullptr); };
    m_outputs->afterHit = [tap = m_tap] {
        const std::lock_guard lock(tap->workerMutex);
        // Each hit is stamped with the total mixed at the moment the worker hands it over.
        tap->hits.push_back(tap->mixed.load());
    };
    // Makes the first session; m_mci and m_session are still empty, so the resets in restart() do
    // nothing here.
    restart();
}

qint64 SoundStack::listen(MixListener *listener)
{
    const std::lock_guard lock(m_tap->listenersMutex);
    m_tap->listeners.push_back(listener);
    // The returned count is where this listener's first sample falls in mixedSoFar()'s numbering.
    return m_tap->mixed.load();
}

void SoundStack::unlisten(MixListener *listener)
{
    const std::lock_guard lock(m_tap->listenersMutex);
    // The hook calls listeners under this same lock, so a call already running finishes before
    // this returns.
    std::erase(m_tap->listeners, listener);
}

qint64 SoundStack::mixedSoFar() const
{
    return m_tap->mixed.load();
}

std::vector<qint64> SoundStack::hitsHandedOver() const
{
    const std::lock_guard lock(m_tap->workerMutex);
    return m_tap->hits;
}

QByteArray SoundStack::soundFontsAtOpen() const
{
    const std::lock_guard lock(m_tap->workerMutex);
    return m_tap->soundFonts;
}

SoundStack::~SoundStack()
{
    // m_mci is made on *m_session, so it goes first.
    m_mci.reset();
    m_session.reset();
    EXPECT_TRUE(m_outputs->waitForClosed());
}

void SoundStack::restart()
{
    m_mci.reset();
    m_session.reset();
    // A session whose threads were slow to end may still be closing its output.
    EXPECT_TRUE(m_outputs->waitForClosed());
    // Each session gets a new module but the same watch, so tried, prepared and the tap hooks
    // carry over from one session to the next.
    m_session = std::make_unique<AudioSession>(std::make_unique<WatchedAudioModule>(m_outputs));
    m_mci = std::make_unique<Mci>(*m_session, [this](const QString &text, const QString &title) {
        boxes.showMessageBox(text, title, QApplication::activeWindow());
    });
}

bool SoundStack::openOutput()
{
    const QString silence = m_scratch.filePath(QStringLiteral("silence.wav"));
    // One frame of mono 16-bit sound; its only sample, the last two bytes, is then zeroed so that
    // the hit is silent.
    QByteArray moment = wave(1, 44100, 16, 1);
    moment.replace(moment.size() - 2, 2, QByteArray(2, '\0'));
    writeFile(silence, moment);
    // A hit that played proves the output opened; a busy machine may already have closed it
    // again by the time this thread looks.
    return m_mci->sndPlaySound(silence, 0);
}

DiskAudio::DiskAudio(const QString &captureFile, SoundStack &sound)
    : m_file(captureFile)
    , m_sound(sound)
    , m_driver(envValue("SDL_AUDIODRIVER"))
    , m_diskFile(envValue("SDL_DISKAUDIOFILE"))
{
    // The current output is closed first; the new session opens audio only when it is next needed,
    // and by then the disk driver is selected.
    m_sound.restart();
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(captureFile));
}

DiskAudio::~DiskAudio()
{
    // The disk output is closed under the disk settings before the previous driver variables come
    // back.
    m_sound.restart();
    restoreEnv("SDL_AUDIODRIVER", m_driver);
    restoreEnv("SDL_DISKAUDIOFILE", m_diskFile);
}

bool DiskAudio::waitForPlayed(qint64 samples) const
{
    // The capture file holds two bytes a sample, so its size is halved before it is compared.
    return QTest::qWaitFor([&] { return QFileInfo(m_file).size() / 2 >= samples; }, 20000);
}

std::vector<qint16> DiskAudio::finish()
{
    // Closing the output first lets the file be read whole. A file that cannot be opened gives no
    // samples, and an odd trailing byte is dropped.
    m_sound.restart();
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<qint16> samples(size_t(bytes.size()) / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = qFromLittleEndian<qint16>(bytes.constData() + 2 * i);
    return samples;
}

MixCapture::MixCapture(SoundStack &sound)
    : m_sound(sound)
{
    // Taken under the same lock that adds the listener, so hit positions can be made relative to
    // this capture's first sample.
    m_begun = m_sound.listen(this);
}

MixCapture::~MixCapture()
{
    m_sound.unlisten(this);
}

qint64 MixCapture::position() const
{
    const std::lock_guard lock(m_mutex);
    return qint64(m_samples.size());
}

std::vector<qint16> MixCapture::samples() const
{
    const std::lock_guard lock(m_mutex);
    return m_samples;
}

std::vector<qint64> MixCapture::hitsHandedOver() const
{
    std::vector<qint64> hits;
    // Hits handed over before the capture began are left out. Example: begun at 1000, a hit at
    // 1500 becomes 500.
    for (const qint64 at : m_sound.hitsHandedOver())
        if (at >= m_begun)
            hits.push_back(at - m_begun);
    return hits;
}

void MixCapture::mixed(const qint16 *samples, size_t count)
{
    const std::lock_guard lock(m_mutex);
    m_samples.insert(m_samples.end(), samples, samples + count);
}

qint64 silenceFrom(const std::vector<qint16> &samples, size_t from, size_t length, int threshold)
{
    size_t quiet = 0;
    for (size_t i = from; i < samples.size(); ++i) {
        // quiet counts the current run of samples at or below threshold, and any louder sample
        // resets it. Example: with length 3 and samples quiet from index 5, i = 7 returns 7 + 1 -
        // 3 = 5.
        quiet = std::abs(int(samples[i])) > threshold ? 0 : quiet + 1;
        if (quiet == length)
            return qint64(i + 1 - length);
    }
    return -1;
}

qint64 waitForSound(const MixCapture &capture, qint64 from, int threshold)
{
    qint64 found = -1;
    const bool heard = QTest::qWaitFor([&] {
        // Each try copies the whole capture under its lock and searches again from `from`;
        // qWaitFor handles events between tries.
        found = firstSound(capture.samples(), size_t(from), threshold);
        return found >= 0;
    }, 20000);
    return heard ? found : -1;
}

qint64 waitForSilence(const MixCapture &capture, qint64 from, qint64 length, int threshold)
{
    qint64 found = -1;
    const bool quiet = QTest::qWaitFor([&] {
        found = silenceFrom(capture.samples(), size_t(from), size_t(length), threshold);
        return found >= 0;
    }, 20000);
    return quiet ? found : -1;
}

bool waitForSamples(const MixCapture &capture, qint64 samples)
{
    // The target is fixed from the position at the time of the call.
    const qint64 until = capture.position() + samples;
    return QTest::qWaitFor([&] { return capture.position() >= until; }, 20000);
}

int peak(const std::vector<qint16> &samples, size_t from, size_t to)
{
    int loudest = 0;
    // `to` is clamped to the sample count, so the default size_t(-1) means up to the end; an empty
    // range gives 0.
    for (size_t i = from; i < qMin(to, samples.size()); ++i)
        loudest = qMax(loudest, std::abs(int(samples[i])));
    return loudest;
}

qint64 firstSound(const std::vector<qint16> &samples, size_t from, int threshold)
{
    // Only a sample strictly louder than threshold counts, so one equal to it is quiet, as in
    // silenceFrom.
    for (size_t i = from; i < samples.size(); ++i)
        if (std::abs(int(samples[i])) > threshold)
            return qint64(i);
    return -1;
}

}
