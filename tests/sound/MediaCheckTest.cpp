// SPDX-License-Identifier: GPL-3.0-or-later
// The checks a music or hit-sound file passes before the audio library sees it, and how its format is told.
#include "support/SoundFixtures.h"
#include "support/StandardErrorCapture.h"

#include "sound/engine/AudioModule.h"
#include "sound/engine/AudioOutput.h"
#include "sound/engine/AudioWorker.h"
#include "sound/engine/MidiFile.h"
#include "sound/engine/MusicPiece.h"
#include "sound/engine/MusicFile.h"
#include "sound/engine/WaveFile.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace SoundFixtures;
using MidiFile::kMaxTracks;

// Turns a hex string into the raw bytes of MIDI events, so each event is written out byte for byte
// as the standard lays it out.
QByteArray events(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// A one-track piece with `count` events at its very start: `first`, then `next` for each other one.
QByteArray burst(int count, const char *first, const char *next)
{
    // Each `next` event is normally written with delta 0 and no status byte, so running status
    // repeats the status of `first` and every event falls on tick 0. For example, burst(3,
    // "00903c40", "003c40") gives three note-ons at the same instant.
    QByteArray body = events(first);
    // The loop starts at 1 because `first` already supplies one event; count 1 yields `first`
    // alone.
    for (int i = 1; i < count; ++i)
        body += events(next);
    // The end-of-track meta event closes the track, and the 0 asks midi() for a single-track
    // format 0 piece.
    return midi({track(body + events("00ff2f00"))}, 0);
}

// `count` note-ons, a few to a tick, 10 ms of the default tempo apart: dense but playable.
QByteArray spread(int count)
{
    // The first note-on carries the status byte; the rest rely on running status.
    QByteArray body = events("00903c40");
    // Every hundredth event steps the clock 10 ticks; the rest share its tick. Events 0..99 sound
    // together, 100..199 ten ticks later, and so on, so no instant holds more than 100 events.
    for (int i = 1; i < count; ++i)
        body += events(i % 100 == 0 ? "0a3c40" : "003c40"); // 10 ticks of 480 a beat = 10.4 ms
    return midi({track(body + events("00ff2f00"))}, 0);
}

// A note-on, its note-off 0x60 = 96 ticks later, and end of track: the smallest track that sounds,
// reused by many cases below.
const QByteArray kNote = events("00903c40" "60803c00" "00ff2f00");
// Two tracks, the first led by a tempo meta event (FF 51 with three data bytes), in midi()'s
// default format; later cases patch its header fields at fixed offsets.
const QByteArray kValidMidi = midi({track(events("00ff510307a120") + kNote), track(kNote)});

TEST(MidiFileCheck, AcceptsPiecesAndGivesBackOnlyTheirHeaderAndTracks)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        QByteArray expected;
    };
    // The first 14 bytes are "MThd", a 4-byte length and 6 bytes of data, so offset 14 is where
    // the tracks begin.
    QByteArray longHeader = kValidMidi;
    // Two extra header bytes go in right after the six standard ones.
    longHeader.insert(14, QByteArray("\x00\x00", 2));
    // The header length becomes 8 to match them; the check must skip the surplus, since the
    // expected result is the original 6-byte header.
    qToBigEndian<quint32>(8, longHeader.data() + 4);
    QByteArray alienChunk = kValidMidi;
    // An unknown chunk, "XFIH" with length 3 and three bytes, sits between header and tracks; it
    // must be dropped rather than read as a track.
    alienChunk.insert(14, "XFIH" + QByteArray("\x00\x00\x00\x03xyz", 7));
    // Each case pairs an input with the exact bytes expected back: trailing bytes, extra header
    // bytes, foreign chunks and any RIFF RMID wrapping are removed, while running status and a
    // missing end-of-track are kept as written.
    const Case cases[] = {
        {"plain", kValidMidi, kValidMidi},
        {"trailing bytes", kValidMidi + "garbage", kValidMidi},
        {"header longer than six bytes", longHeader, kValidMidi},
        {"foreign chunk before the tracks", alienChunk, kValidMidi},
        {"RIFF RMID", rmid(kValidMidi), kValidMidi},
        {"RIFF RMID with odd length", rmid(kValidMidi + "x"), kValidMidi},
        {"track without end-of-track event", midi({track(events("00903c40" "60803c00"))}, 0),
            midi({track(events("00903c40" "60803c00"))}, 0)},
        {"running status after a note-on", midi({track(events("00903c40" "603c00"))}, 0),
            midi({track(events("00903c40" "603c00"))}, 0)},
    };
    // Well-formed pieces at the edges of what the standard allows are still accepted as they are.
    const QByteArray edges[] = {
        midi(QList<QByteArray>(kMaxTracks, track(kNote))),
        midi({track(events("00ff0000" "00ff000200" "01" "00ff2001" "00" "00ff2101" "00" "00ff5405" "6000000000"
            "00ff5804" "04021808" "00ff5902" "0000" "00ff0100" "00ff7f03" "000102") + kNote)}, 0),
        midi({track(events("00ff510307a120" "00903c40" "00ff0100" "00903e40" "60803c00" "00803e00" "00ff2f00"))}, 0),
        midi({track(events("00f0057e7f0901f7" "00f70243f7" "00c000" "00903c40" "60803c00" "00ff2f00"))}, 0),
        burst(MidiFile::kMaxEventsPerBurst, "00903c40", "003c40"),
        burst(MidiFile::kMaxSysExPerBurst, "00f0057e7f0901f7", "00f0057e7f0901f7"),
        spread(MidiFile::kMaxEventsPerBurst * 4),
    };
    // Each edge is already a bare, well-formed piece, so the check must return it byte for byte
    // unchanged.
    for (const QByteArray &edge : edges) {
        // Only the first 80 hex digits are traced, enough to tell the pieces apart without
        // flooding the log.
        SCOPED_TRACE(edge.toHex().left(80).toStdString());
        const std::optional<QByteArray> smf = MidiFile::standardMidi(edge);
        ASSERT_TRUE(smf.has_value());
        // Equality proves nothing is rewritten or lost in a file that needs no trimming.
        EXPECT_EQ(*smf, edge);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QByteArray> smf = MidiFile::standardMidi(c.file);
        ASSERT_TRUE(smf.has_value());
        EXPECT_EQ(*smf, c.expected);
    }
}

// Each case must get an empty optional; none is accepted in a repaired form.
TEST(MidiFileCheck, RefusesWhatIsNotAWholeWellFormedPiece)
{
    struct Case
    {
        const char *name;
        QByteArray file;
    };
    QByteArray smpte = kValidMidi;
    // A division with its top bit set counts time in frames, not beats, and must be refused.
    qToBigEndian<quint16>(0xE728, smpte.data() + 12); // 25 frames a second, 40 ticks a frame
    QByteArray zeroDivision = kValidMidi;
    // Offset 12 holds the division; zero ticks a beat would leave time undefined.
    qToBigEndian<quint16>(0, zeroDivision.data() + 12);
    QByteArray moreTracksThanPresent = kValidMidi;
    // Offset 10 holds the track count; claiming 3 while only 2 tracks follow must fail rather than
    // read past the end.
    qToBigEndian<quint16>(3, moreTracksThanPresent.data() + 10);
    QByteArray hugeTrack = kValidMidi;
    // Offset 18 is the first track's length (14 header bytes plus the 4 of "MTrk"); a length near
    // 4 GiB must be caught without reading or allocating that much.
    qToBigEndian<quint32>(0xFFFFFFF0, hugeTrack.data() + 18);
    // Most cases are minimal broken pieces; the comment within the list separates malformed input
    // from input that is well formed but beyond what the player takes.
    const Case cases[] = {
        {"empty", {}},
        {"text", "This is not music, only a text file named .mid\n"},
        {"header only", kValidMidi.left(14)},
        {"header length too small", "MThd" + QByteArray("\x00\x00\x00\x04\x00\x00\x00\x01", 8)},
        {"no tracks", midi({}, 0)},
        {"format 3", midi({track(kNote)}, 3)},
        {"time-code division", smpte},
        {"zero division", zeroDivision},
        {"fewer tracks than the header counts", moreTracksThanPresent},
        {"track longer than the file", hugeTrack},
        {"data byte with no status before it", midi({track(events("003c40"))}, 0)},
        {"meta event running past the track", midi({track(events("00ff0320" "4142"))}, 0)},
        {"system exclusive running past the track", midi({track(events("00f005" "7e7f"))}, 0)},
        {"note cut short by the track's end", midi({track(events("00903c"))}, 0)},
        {"delta time longer than four bytes", midi({track(events("8080808000903c40"))}, 0)},
        {"real-time message in a track", midi({track(events("00f8"))}, 0)},
        {"RIFF RMID without a data chunk", "RIFF" + QByteArray("\x04\x00\x00\x00RMID", 8)},
        {"RIFF WAVE", wave(1, 44100, 16, 100)},
        // What the synthesiser's player refuses, or the standard forbids.
        {"running status after a meta event", midi({track(events("00903c40" "00ff0100" "003c00"))}, 0)},
        {"running status after a system-exclusive message", midi({track(events("00903c40" "00f0037e7ff7" "003c00"))}, 0)},
        {"running status after an escape", midi({track(events("00903c40" "00f70143" "003c00"))}, 0)},
        {"tempo of two bytes", midi({track(events("00ff5102a120") + kNote)}, 0)},
        {"tempo of four bytes", midi({track(events("00ff510400a12000") + kNote)}, 0)},
        {"tempo zero", midi({track(events("00ff5103000000") + kNote)}, 0)},
        {"time signature of three bytes", midi({track(events("00ff5803040218") + kNote)}, 0)},
        {"key signature of one byte", midi({track(events("00ff590100") + kNote)}, 0)},
        {"key signature of three bytes", midi({track(events("00ff5903000000") + kNote)}, 0)},
        {"SMPTE offset of four bytes", midi({track(events("00ff540460000000") + kNote)}, 0)},
        {"end of track with a byte", midi({track(events("00903c40" "60803c00" "00ff2f0100"))}, 0)},
        {"sequence number of one byte", midi({track(events("00ff000100") + kNote)}, 0)},
        {"empty system-exclusive message", midi({track(events("00f000") + kNote)}, 0)},
        {"empty escape", midi({track(events("00f700") + kNote)}, 0)},
        {"data byte with its top bit set", midi({track(events("00903cc0" "60803c00" "00ff2f00"))}, 0)},
        {"a track more than the player takes", midi(QList<QByteArray>(kMaxTracks + 1, track(kNote)))},
        {"an empty track", midi({track(kNote), track({})})},
        {"format 0 with two tracks", midi({track(kNote), track(kNote)}, 0)},
        {"100,000 note-ons at once", burst(100000, "00903c40", "003c40")},
        {"one event too many at once", burst(MidiFile::kMaxEventsPerBurst + 1, "00903c40", "003c40")},
        {"notes too dense for their tempo", midi({track(events("00ff5103000001")
            + burst(MidiFile::kMaxEventsPerBurst * 2, "00903c40", "013c40").mid(22))}, 0)},
        {"repeated resets at once", burst(MidiFile::kMaxSysExPerBurst + 1, "00f0057e7f0901f7", "00f0057e7f0901f7")},
        {"events spread over tracks, too many at once", midi(QList<QByteArray>(2,
            track(burst(MidiFile::kMaxEventsPerBurst / 2 + 1, "00903c40", "003c40").mid(22))))},
    };
    // No case may slip through as a partial or repaired piece.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(MidiFile::standardMidi(c.file).has_value());
    }
    // Every cut of a valid file short of its last track's end is refused, as an RMID too.
    for (qsizetype length = 0; length < kValidMidi.size(); ++length) {
        // The traced length pins down which cut, if any, was accepted.
        SCOPED_TRACE(length);
        EXPECT_FALSE(MidiFile::standardMidi(kValidMidi.left(length)).has_value());
        EXPECT_FALSE(MidiFile::standardMidi(rmid(kValidMidi.left(length))).has_value());
    }
}

// The header fields of a wave's "fmt " chunk, at their offsets in a file made by wave().
constexpr int kChannelsAt = 22;
// The block-alignment field: bytes per frame, channels times bytes per sample.
constexpr int kBlockAlignAt = 32;
// The data chunk's length, just after the "data" tag at offset 36.
constexpr int kDataLengthAt = 40;
// The canonical header: 12 bytes of RIFF, 24 of "fmt " and 8 of the data chunk header.
constexpr int kHeaderBytes = 44;

// Each case gives the number of sound bytes expected in the rewritten file; the checks below
// locate the data chunk by its tag rather than at a fixed offset.
TEST(WaveFileCheck, AcceptsPlainSoundAndCutsTheDataToWholeFramesPresent)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        qsizetype dataBytes;
    };
    // Two channels of 16 bits make 4-byte frames, so 1000 frames hold 4000 bytes.
    QByteArray claimsFourGigabytes = wave(2, 44100, 16, 1000);
    // A length of nearly 4 GiB while the file holds 4000 bytes: the check must clip to what is
    // present, not refuse.
    qToLittleEndian<quint32>(0xFFFFFFF0, claimsFourGigabytes.data() + kDataLengthAt);
    QByteArray halfFrame = wave(2, 44100, 16, 1000);
    // Dropping 2 bytes leaves 999 whole frames and half of the last.
    halfFrame.chop(2);
    // The length now matches the bytes present (3998); the check still cuts to 999 × 4 = 3996.
    qToLittleEndian<quint32>(4000 - 2, halfFrame.data() + kDataLengthAt);
    QByteArray listChunkFirst = wave(1, 22050, 8, 500);
    // A chunk of odd length 3 is followed by its pad byte, so the four bytes after the length are
    // its contents plus padding. The check must step over both to reach "fmt ".
    listChunkFirst.insert(12, "LIST" + QByteArray::fromHex("03000000" "61626300"));
    QByteArray extensible = wave(2, 48000, 24, 300);
    // The fmt chunk grows to 0x28 = 40 bytes: 16 base bytes, a 2-byte extension size and 22 bytes
    // of extension.
    extensible.replace(16, 4, QByteArray("\x28\x00\x00\x00", 4));
    // Format tag 0xFFFE marks the extensible layout.
    extensible.replace(20, 2, QByteArray("\xFE\xFF", 2));
    // The extension: its size (22), valid bits per sample (24), a channel mask and the sub-format
    // GUID, inserted where the data chunk used to begin.
    extensible.insert(36, QByteArray::fromHex("1600" "1800" "03000000" "0100" "000000001000800000aa00389b71"));
    // The expected data bytes are frames times channels times bytes per sample. For example,
    // 24-bit stereo gives 300 × 2 × 3 = 1800.
    const Case cases[] = {
        {"16-bit mono", wave(1, 44100, 16, 8820), 8820 * 2},
        {"8-bit with a chunk before fmt", listChunkFirst, 500},
        {"24-bit extensible", extensible, 300 * 6},
        {"32-bit float", wave(2, 44100, 32, 100, 3), 100 * 8},
        {"8 channels", wave(8, 44100, 16, 10), 10 * 16},
        {"data length beyond the file", claimsFourGigabytes, 1000 * 4},
        {"last frame cut short", halfFrame, 999 * 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // playable() returns a rebuilt file for the mixer, not the input as it came.
        const std::optional<QByteArray> clean = WaveFile::playable(c.file);
        ASSERT_TRUE(clean.has_value());
        // The index of the "data" tag, which is where the data chunk's header begins.
        const qsizetype fmtEnd = clean->indexOf("data");
        EXPECT_TRUE(clean->startsWith("RIFF"));
        // The RIFF size must cover everything after its own 8 bytes, so it is kept consistent with
        // the rebuilt file.
        EXPECT_EQ(qFromLittleEndian<quint32>(clean->constData() + 4), quint32(clean->size() - 8));
        // The data length must be rewritten to the whole frames actually present.
        EXPECT_EQ(qFromLittleEndian<quint32>(clean->constData() + fmtEnd + 4), quint32(c.dataBytes));
        // The file ends right after the sound plus any pad byte; every case here has an even byte
        // count, so the pad term is zero.
        EXPECT_EQ(clean->size(), fmtEnd + 8 + c.dataBytes + (c.dataBytes & 1));
    }
}

// Each case must be refused outright, not repaired.
TEST(WaveFileCheck, RefusesAnythingButASaneWave)
{
    struct Case
    {
        const char *name;
        QByteArray file;
    };
    QByteArray zeroChannels = wave(1, 44100, 16, 100);
    // Channel count 0 would make every frame size zero.
    qToLittleEndian<quint16>(0, zeroChannels.data() + kChannelsAt);
    QByteArray wrongBlockAlign = wave(2, 44100, 16, 100);
    // Stereo 16-bit needs 4 bytes a frame; claiming 2 disagrees with the other fields.
    qToLittleEndian<quint16>(2, wrongBlockAlign.data() + kBlockAlignAt);
    // A well-formed wave with zero frames has nothing to play.
    QByteArray emptyData = wave(1, 44100, 16, 0);
    // Keeping 36 bytes ends the file right after the fmt chunk, before any data chunk header.
    QByteArray noData = wave(1, 44100, 16, 10).left(kHeaderBytes - 8);
    // Thirty bytes stop partway through the fmt chunk.
    QByteArray cutFormat = wave(1, 44100, 16, 10).left(30);
    // The RIFF header is followed by a 2-byte data chunk, then the 24-byte fmt chunk taken from a
    // normal wave, so the data comes before the format it depends on.
    QByteArray dataBeforeFormat = "RIFF" + QByteArray("\x00\x00\x00\x00WAVE", 8) + QByteArray("data\x02\x00\x00\x00\x01\x02", 10)
        + wave(1, 44100, 16, 1).mid(12, 24);
    QByteArray unknownSubFormat = wave(1, 44100, 16, 10);
    // As in the extensible accept case, the fmt chunk is resized to 40 bytes with tag 0xFFFE.
    unknownSubFormat.replace(16, 4, QByteArray("\x28\x00\x00\x00", 4));
    unknownSubFormat.replace(20, 2, QByteArray("\xFE\xFF", 2));
    // The extension has a size of 22, 16 valid bits and a channel mask, but a sub-format GUID the
    // check does not take.
    unknownSubFormat.insert(36, QByteArray::fromHex("1600" "1000" "04000000" "0100" "00000000100080000000000000000000"));
    // The neighbouring cases mark the edges, for instance 8 channels accepted but 9 refused. The
    // last case, at 1000 Hz, runs 120001 frames, 120.001 seconds and so just over two minutes.
    const Case cases[] = {
        {"empty", {}},
        {"text", "RIFF? no, just text\n"},
        {"0 channels", zeroChannels},
        {"9 channels", wave(9, 44100, 16, 100)},
        {"rate 0", wave(1, 0, 16, 100)},
        {"rate 999", wave(1, 999, 16, 100)},
        {"rate 384001", wave(1, 384001, 16, 100)},
        {"12 bits", wave(1, 44100, 12, 100)},
        {"64-bit float", wave(1, 44100, 64, 100, 3)},
        {"compressed (ADPCM)", wave(1, 44100, 4, 100, 2)},
        {"block alignment not matching", wrongBlockAlign},
        {"no sound", emptyData},
        {"no data chunk", noData},
        {"fmt chunk cut short", cutFormat},
        {"data before fmt", dataBeforeFormat},
        {"extensible with an unknown sub-format", unknownSubFormat},
        {"longer than two minutes", wave(1, 1000, 8, 120001)},
        {"a MIDI file", kValidMidi},
        {"a RIFF RMID file", rmid(kValidMidi)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(WaveFile::playable(c.file).has_value());
    }
}

}

namespace {

using namespace SoundFixtures;

// The length of the ID3 tag in front of an MP3 sample.
qsizetype id3Length(const QByteArray &mp3)
{
    // Without the "ID3" mark, no tag precedes the audio.
    if (!mp3.startsWith("ID3"))
        return 0;
    qsizetype size = 0;
    // Bytes 6 to 9 hold the tag size as four 7-bit groups, most significant first. For example, 00
    // 00 02 01 gives 2 × 128 + 1 = 257.
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | quint8(mp3[i]);
    // The 10-byte tag header is not counted in its size field, so it is added back.
    return 10 + size;
}

// Works on a copy and overwrites in place, with.size() bytes at `at`, to damage one header field
// while leaving every later offset unchanged.
QByteArray patched(QByteArray bytes, qsizetype at, const QByteArray &with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

// The mixer of the audio module beside the test, on a thread of its own as in the program:
// the decoders' check, and the mixer's own load of a piece, on the dummy driver.
class Mixer
{
public:
    // Nothing is opened here; the output is opened lazily by the first loads().
    Mixer() = default;
    // The destructor body runs before any member is destroyed, so the worker thread still exists
    // to release the output on the thread that opened it. The job's true result only satisfies
    // onMixerThread's signature.
    ~Mixer()
    {
        onMixerThread([this] {
            m_output.reset();
            return true;
        });
    }
    // Jobs posted to the worker capture `this`, so a copy would leave them pointing at the wrong
    // object.
    Mixer(const Mixer &) = delete;
    Mixer &operator=(const Mixer &) = delete;

    // The decoder check that MusicFile::fromPath consults for the compressed formats.
    DecoderCheck::Function check() { return m_module.decoderCheck(); }

    // Whether the mixer loads the file at `path`, read whole and unchecked, as `format`.
    bool loads(const QString &path, MusicFormat format)
    {
        // Any error opening the file counts as the mixer not loading it.
        OpenedFile opened = MediaFile::open(path);
        if (opened.error != MediaError::None)
            return false;
        // The source is the whole file in the given format, with no check or header rewrite, as
        // the mixer would get it unguarded.
        MusicSource source;
        source.format = format;
        source.file = std::move(opened.file);
        source.length = opened.size;
        // Capturing `source` by reference is sound because onMixerThread blocks until the job has
        // run.
        return onMixerThread([this, &source] {
            // The output is opened once, on the mixer thread, and reused by every later load.
            if (!m_output)
                m_output = m_module.open();
            // A failed open counts as a failed load.
            return m_output && m_output->loadMusic(source) != nullptr;
        });
    }

private:
    // Runs `job` on the worker thread and blocks the caller until its result is set, so the
    // references captured by `job` and by the posted lambda stay alive for the whole run.
    bool onMixerThread(std::function<bool()> job)
    {
        std::promise<bool> done;
        m_thread.post([&] { done.set_value(job()); });
        return done.get_future().get();
    }

    // Declaration order matters: m_thread is destroyed first, after the destructor has already
    // reset m_output, and m_module outlives both.
    AudioModule m_module;
    std::unique_ptr<AudioOutput> m_output;
    AudioWorker m_thread;
};

// Each test gets a fresh temporary folder and its own mixer and worker thread.
class MusicFileCheck : public testing::Test
{
protected:
    // Stops at once if there is no folder to write to or the module gives no decoder check, since
    // every test depends on both.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_NE(m_mixer.check(), nullptr);
    }

    // The name becomes the file name on disk, so a case's name and extension are what the code
    // under test sees.
    QString file(const QString &name, const QByteArray &bytes) const
    {
        writeFile(m_dir.filePath(name), bytes);
        return m_dir.filePath(name);
    }

    // Passes the mixer's check through a function, so fromPath gets it on the caller's side of the
    // call.
    MusicFile::Opened open(const QString &path)
    {
        return MusicFile::fromPath(path, [this] { return m_mixer.check(); });
    }

    QTemporaryDir m_dir;
    Mixer m_mixer;
};

// Each name's extension deliberately disagrees with the contents, so only detection by content
// gives the expected format.
TEST_F(MusicFileCheck, TellsEachFormatByItsContentsWhateverTheName)
{
    const QByteArray mp3 = sample("chord.mp3");
    // The tag cases below need bytes to cut off, so the sample must begin with a tag.
    ASSERT_GT(id3Length(mp3), 0) << "the sample has a tag in front";
    struct Case
    {
        const char *name;
        QByteArray bytes;
        MusicFormat format;
    };
    // "flac behind a tag" places an MP3's ID3 tag ahead of FLAC data, so the format must be told
    // from what follows the tag, not from the tag itself.
    const Case cases[] = {
        {"tune.mp3", midi({track(kNote)}, 0), MusicFormat::Midi},
        {"tune.wav", rmid(kValidMidi), MusicFormat::Midi},
        {"wave.ogg", wave(2, 44100, 16, 4410), MusicFormat::Wave},
        {"wave", wave(1, 8000, 8, 800, 7), MusicFormat::Wave}, // mu-law
        {"sound.mid", aiff(2, 44100, 16, 4410), MusicFormat::Aiff},
        {"vorbis.mid", sample("chord.ogg"), MusicFormat::OggVorbis},
        {"opus.ogg", sample("chord.opus"), MusicFormat::OggOpus},
        {"flac.wav", sample("chord.flac"), MusicFormat::Flac},
        {"mp3.ogg", mp3, MusicFormat::Mp3},
        {"mp3 without its tag", mp3.mid(id3Length(mp3)), MusicFormat::Mp3},
        {"flac behind a tag", mp3.left(id3Length(mp3)) + sample("chord.flac"), MusicFormat::Flac},
        {"module.mid", module(), MusicFormat::Module},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const MusicFile::Opened opened = open(file(QString::fromUtf8(c.name), c.bytes));
        // On failure, the reason is printed beside the assertion.
        ASSERT_EQ(opened.error, MediaError::None) << opened.reason.constData();
        EXPECT_EQ(opened.source.format, c.format);
        EXPECT_GT(opened.source.size(), 0);
        // A file taken as it is carries no reason; a reason alone marks one that was accepted with
        // a note.
        EXPECT_TRUE(opened.reason.isEmpty()) << opened.reason.constData();
    }
}

TEST_F(MusicFileCheck, AWaveOrAiffReachesTheMixerAsACleanHeaderAndTheWholeFramesOfItsFile)
{
    // A wave with a list chunk in front of its format, and a data chunk that claims four
    // gigabytes while the file holds 1000 and a half frames.
    QByteArray riff = wave(2, 44100, 16, 1000) + "xy";
    // A LIST chunk of 4 bytes at offset 12 shifts every later field 12 bytes on.
    riff.insert(12, "LIST" + QByteArray::fromHex("04000000" "494e464f"));
    // The data length, at 40 in a plain wave, is now at 52; it is set near 4 GiB.
    riff = patched(riff, 12 + 40, QByteArray::fromHex("f0ffffff"));
    const MusicFile::Opened wav = open(file(QStringLiteral("long.wav"), riff));
    ASSERT_EQ(wav.error, MediaError::None);
    // The mixer gets a fresh 44-byte header rather than the file's own chunks.
    EXPECT_EQ(wav.source.head.size(), 44);
    EXPECT_FALSE(wav.source.head.contains("LIST"));
    // The sound starts after the 12 LIST bytes and the original 44-byte header, at 56.
    EXPECT_EQ(wav.source.offset, 12 + 44);
    // Only the 1000 whole frames are kept: the impossible length is ignored and the trailing half
    // frame dropped.
    EXPECT_EQ(wav.source.length, 4000);
    // The rebuilt header's data length agrees with the bytes the mixer will read.
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.source.head.constData() + 40), 4000u);

    // The 54-byte AIFF header is followed by 801 sound bytes: 400 whole 2-byte mono frames and one
    // stray byte.
    const MusicFile::Opened aif = open(file(QStringLiteral("cut.aiff"), aiff(1, 22050, 16, 500).left(54 + 801)));
    ASSERT_EQ(aif.error, MediaError::None);
    EXPECT_EQ(aif.source.length, 800);
    // Offset 22 is the frame count in the COMM chunk, after the 12-byte FORM header, the 8-byte
    // COMM header and the 2-byte channel count. It is rewritten from 500 to the 400 frames
    // present.
    EXPECT_EQ(qFromBigEndian<quint32>(aif.source.head.constData() + 22), 400u); // the frame count
}

// Our own guards, which the mixer lacks: it would crash on some of these or read past the file.
TEST_F(MusicFileCheck, RefusesWhatTheMixerCannotPlaySafely)
{
    QByteArray wave0 = wave(1, 44100, 16, 4410);
    // Offset 22 is the low byte of the channel count; for a mono file this leaves 0.
    wave0[22] = 0;
    // A folder named like a music file must be refused like a bad file, not reported missing.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("folder.ogg")));
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // The same zero-channel wave appears under two names, so the refusal cannot depend on the
    // extension. The AIFF cases patch the channel count (20), the 10-byte rate (28) and the sample
    // size (26), and cut the file just before its sound.
    const Case cases[] = {
        {"empty", {}},
        {"text", "Not a sound at all, only some text.\n"},
        {"noise", QByteArray(5000, '\x5a')},
        {"wave with 0 channels", wave0},
        {"wave with 0 channels named .ogg", wave0},
        {"wave with block alignment 0", patched(wave(1, 44100, 16, 4410), 32, QByteArray(2, '\0'))},
        {"wave with rate 0", wave(1, 0, 16, 100)},
        {"wave of 64-bit float", wave(1, 44100, 64, 100, 3)},
        {"wave of ADPCM", wave(1, 44100, 4, 100, 2)},
        {"wave without sound", wave(1, 44100, 16, 0)},
        {"wave cut in its header", wave(1, 44100, 16, 100).left(30)},
        {"AIFF with 0 channels", patched(aiff(1, 44100, 16, 100), 20, QByteArray(2, '\0'))},
        {"AIFF at rate 0", patched(aiff(1, 44100, 16, 100), 28, QByteArray(10, '\0'))},
        {"AIFF of 12 bits", patched(aiff(1, 44100, 16, 100), 26, QByteArray("\x00\x0c", 2))},
        {"AIFF without sound", aiff(1, 44100, 16, 100).left(46)},
        {"MIDI cut short", kValidMidi.left(kValidMidi.size() - 3)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MusicFile::Opened opened = open(file(QString::fromUtf8(c.name), c.bytes));
        EXPECT_EQ(opened.error, MediaError::Unusable);
        // A refused file must not stay open in the result.
        EXPECT_FALSE(opened.source.file.isOpen());
        // Every refusal carries a reason for the user.
        EXPECT_FALSE(opened.reason.isEmpty());
    }
    // A directory that exists is unusable rather than not found.
    EXPECT_EQ(open(m_dir.filePath(QStringLiteral("folder.ogg"))).error, MediaError::Unusable);
    EXPECT_EQ(open(m_dir.filePath(QStringLiteral("none.ogg"))).error, MediaError::NotFound);
    // An empty path is treated as a missing file.
    EXPECT_EQ(open(QString()).error, MediaError::NotFound);
}

// Each compressed sample and module whole, cut at several lengths and damaged in its headers: the
// check says yes exactly when the mixer, handed the same file, loads it; except where the mixer
// loads a piece that then plays nothing, which the check refuses.
TEST_F(MusicFileCheck, AcceptsWhatTheMixerLoadsAndRefusesWhatItDoesNot)
{
    struct Variant
    {
        QByteArray name;
        QByteArray bytes;
        // Set where the mixer accepts a damaged file but produces no sound; the check must refuse
        // those.
        bool mixerPlaysNothing = false;
    };
    struct Format
    {
        MusicFormat format;
        QByteArray whole;
        QList<Variant> damaged; // header fields made impossible
    };
    const QByteArray ogg = sample("chord.ogg");
    const QByteArray opus = sample("chord.opus");
    const QByteArray flac = sample("chord.flac");
    const QByteArray mp3 = sample("chord.mp3");
    const QByteArray mod = module();
    const qsizetype tag = id3Length(mp3);
    // STREAMINFO begins at 8 (4 for "fLaC", 4 for the block header); its 20-bit sample rate starts
    // at byte 18.
    QByteArray flacRate0 = patched(flac, 18, QByteArray(2, '\0'));
    // The rate's last 4 bits are the top half of byte 20, so keeping only its low nibble finishes
    // zeroing it.
    flacRate0[20] = char(quint8(flacRate0[20]) & 0x0F);
    QByteArray moduleNoOrders = mod;
    // Byte 950 is cleared; the variant's name calls this a module with no song.
    moduleNoOrders[950] = 0;
    // Each damaged offset targets one header field. For Ogg, 5 holds the page's header-type flag,
    // and 39 and 40 fall on the Vorbis channel count and rate after the 28-byte page header. Opus
    // has its version at 36 and channel count at 37. A FLAC first block type of 4 replaces
    // STREAMINFO. For FLAC 8 bits, the 5-bit bits-per-sample field, split across bytes 20 and 21,
    // is set to 7, meaning 8 bits.
    const Format formats[] = {
        {MusicFormat::OggVorbis, ogg,
            {{"not beginning a stream", patched(ogg, 5, QByteArray(1, '\0'))},
                {"0 channels", patched(ogg, 39, QByteArray(1, '\0'))},
                {"rate 0", patched(ogg, 40, QByteArray(4, '\0'))},
                {"setup header zeroed", patched(ogg, 200, QByteArray(400, '\0'))}}},
        {MusicFormat::OggOpus, opus,
            {{"0 channels", patched(opus, 37, QByteArray(1, '\0'))},
                {"version 16", patched(opus, 36, QByteArray(1, '\x10'))},
                {"tags zeroed", patched(opus, 90, QByteArray(200, '\0'))}}},
        {MusicFormat::Flac, flac,
            {{"rate 0", flacRate0, true},
                {"no stream information", patched(flac, 4, QByteArray(1, '\x04'))},
                {"8 bits", patched(flac, 20, QByteArray(1, char((quint8(flac[20]) & 0xFE))))
                        .replace(21, 1, QByteArray(1, char((quint8(flac[21]) & 0x0F) | 0x70))),
                    true}}},
        {MusicFormat::Mp3, mp3,
            {{"first frame zeroed", patched(mp3, tag, QByteArray(2000, '\0'))},
                {"garbage after the first frames", mp3.left(tag + 2000) + QByteArray(20000, '\x33')},
                {"tag only", mp3.left(tag)},
                {"tag in front of a wave", mp3.left(tag) + wave(1, 44100, 16, 4410)}}},
        {MusicFormat::Module, mod,
            {{"no song", moduleNoOrders}, {"patterns zeroed", patched(mod, 1084, QByteArray(1024, '\0'))}}},
    };
    // Every format is tried whole, at six cut lengths and with its damaged variants, giving each
    // file both to the check and to the unguarded mixer.
    for (const Format &f : formats) {
        QList<Variant> variants = {{"whole", f.whole}};
        // Fixed cuts fall in the first headers; half-length and one-byte-short cuts fall inside
        // the audio.
        for (const qsizetype length : {qsizetype(4), qsizetype(30), qsizetype(100), qsizetype(1100),
                 f.whole.size() / 2, f.whole.size() - 1})
            variants.append({"cut to " + QByteArray::number(length), f.whole.left(length)});
        variants += f.damaged;
        for (const Variant &v : variants) {
            // Prefixing the format name keeps file names distinct between formats.
            const QByteArray name = QByteArray(musicFormatName(f.format)) + " " + v.name;
            SCOPED_TRACE(name.constData());
            const QString path = file(QString::fromUtf8(name), v.bytes);
            const MusicFile::Opened opened = open(path);
            // The mixer is handed the same file, declared as the format it really is.
            const bool loads = m_mixer.loads(path, f.format);
            // Acceptance must match a successful load, except that a load producing no sound must
            // be refused.
            EXPECT_EQ(opened.error == MediaError::None, loads && !v.mixerPlaysNothing) << opened.reason.constData();
            // A variant flagged as producing no sound must really load in the mixer, so the flag
            // cannot mask a plain refusal.
            EXPECT_TRUE(loads || !v.mixerPlaysNothing);
        }
    }
}

// Waits until the raw capture at `path` holds a clearly audible sample, however long a busy
// machine takes to load the piece; the index of the first such sample, or -1 after 20 seconds.
qint64 waitForSound(const QString &path)
{
    // Stays -1 until a poll finds sound.
    qint64 found = -1;
    // Polls the capture file, processing events between tries, for up to 20000 ms.
    const bool heard = QTest::qWaitFor([&] {
        QFile capture(path);
        // The driver may not have created the file yet.
        if (!capture.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = capture.readAll();
        if (bytes.size() < 2)
            return false; // the driver has not written yet
        // Reads the capture as 16-bit samples in the machine's byte order; an odd last byte is
        // left out.
        std::vector<qint16> samples(size_t(bytes.size() / 2));
        std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
        found = firstSound(samples, 0, 3000);
        return found >= 0;
    }, 20000);
    // A found index from a poll that then timed out cannot occur, but the result is tied to
    // `heard` all the same.
    return heard ? found : -1;
}

// The synthesiser's player takes kMaxTracks tracks: a piece of that many sounds, even its last
// track, and a piece of one more is refused, with its reason.
TEST_F(MusicFileCheck, APieceOfAsManyTracksAsThePlayerTakesSoundsAndOneMoreIsRefused)
{
    // The first 14 bytes are the MIDI header, so what remains is the single track chunk carrying
    // the audible notes.
    const QByteArray noteTrack = notePiece(1.5, 2.0).mid(14); // the piece's one track chunk
    const auto piece = [&](int tracks) {
        // The other tracks hold only end-of-track and are silent, so any sound heard must come
        // from the last track, proving the player reads that far.
        QList<QByteArray> chunks(tracks - 1, track(events("00ff2f00")));
        chunks.append(noteTrack);
        // The track count in the file name keeps the two files apart.
        return file(QStringLiteral("%1 tracks.mid").arg(tracks), midi(chunks));
    };
    const QString atLimit = piece(kMaxTracks);
    // One track over the limit is refused before any player is involved.
    const MusicFile::Opened tooMany = open(piece(kMaxTracks + 1));
    EXPECT_EQ(tooMany.error, MediaError::Unusable);
    EXPECT_FALSE(tooMany.reason.isEmpty());
    // The file at the limit must pass the check before it is played.
    ASSERT_EQ(open(atLimit).error, MediaError::None);

    // The capture file receives the mixed output in place of a sound card.
    SoundStack sound;
    const QString capture = m_dir.filePath(QStringLiteral("capture.raw"));
    DiskAudio disk(capture, sound);
    // The piece is opened and played through MCI command strings, under the alias MIDI.
    ASSERT_EQ(sound.mci().mciSendString("open \"" + atLimit + "\" alias MIDI"), 0);
    ASSERT_EQ(sound.mci().mciSendString(QStringLiteral("play MIDI")), 0);
    // Any audible sample within 20 seconds counts as success.
    EXPECT_GE(waitForSound(capture), 0);
    EXPECT_EQ(sound.mci().mciSendString(QStringLiteral("close MIDI")), 0);
}

// An MP3 whose first frames are sound and the rest noise plays its sound, and the decoder never
// gets to the noise, which it would report again and again as it looked for frames there: the
// one line on standard error is ours.
TEST_F(MusicFileCheck, AnMp3ThatTurnsIntoGarbagePlaysUpToThereWithOneLine)
{
    const QByteArray mp3 = sample("chord.mp3");
    // A fixed seed gives the same garbage on every run.
    std::mt19937 noise(19);
    // 256 KiB of noise follows the real frames.
    QByteArray garbage(256 * 1024, Qt::Uninitialized);
    for (char &byte : garbage)
        byte = char(noise());
    const QString path = file(QStringLiteral("damaged.mp3"), mp3 + garbage);
    const MusicFile::Opened opened = open(path);
    ASSERT_EQ(opened.error, MediaError::None);
    // Accepted up to the end of the real frames; the lower bound allows up to 200 bytes, such as a
    // closing tag, to be left out.
    EXPECT_GT(opened.source.length, mp3.size() - 200); // the frames, perhaps without a closing tag
    EXPECT_LE(opened.source.length, mp3.size());
    // The file is accepted with a reason noting the damage.
    EXPECT_FALSE(opened.reason.isEmpty());

    SoundStack sound;
    const QString capture = m_dir.filePath(QStringLiteral("capture.raw"));
    DiskAudio disk(capture, sound);
    // Captures what the process writes to standard error while the piece is played.
    StandardErrorCapture errors(m_dir.filePath(QStringLiteral("stderr.txt")));
    ASSERT_EQ(sound.mci().mciSendString("open \"" + path + "\" alias MIDI"), 0);
    ASSERT_EQ(sound.mci().mciSendString(QStringLiteral("play MIDI")), 0);
    const qint64 heard = waitForSound(capture);
    EXPECT_GE(heard, 0);
    // Twice the length of the sound after it was first heard: the decoder has read all there is.
    EXPECT_TRUE(disk.waitForPlayed(qMax<qint64>(heard, 0) + 3 * 44100 * 2));
    EXPECT_EQ(sound.mci().mciSendString(QStringLiteral("close MIDI")), 0);
    // Every line but SDL's notes about its disk driver.
    QList<QByteArray> lines;
    // The lines SDL writes with the "CRITICAL:" prefix, and empty lines, are left out of the
    // count.
    for (const QByteArray &line : errors.text().split('\n'))
        if (!line.isEmpty() && !line.startsWith("CRITICAL:"))
            lines.append(line);
    // Exactly one line must remain; on failure, up to 2000 bytes of the lines are printed.
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').left(2000).constData();
    // The one line must name the damaged file.
    EXPECT_TRUE(lines[0].contains("damaged.mp3")) << lines[0].constData();
}

}
