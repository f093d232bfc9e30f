// The checks a music or hit-sound file passes before the audio library sees it.
#include "support/SoundFixtures.h"

#include "sound/engine/MidiFile.h"
#include "sound/engine/WaveFile.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using namespace SoundFixtures;

QByteArray events(const char *hex)
{
    return QByteArray::fromHex(hex);
}

const QByteArray kNote = events("00903c40" "60803c00" "00ff2f00");
const QByteArray kValidMidi = midi({track(events("00ff510307a120") + kNote), track(kNote)});

TEST(MidiFileCheck, AcceptsPiecesAndGivesBackOnlyTheirHeaderAndTracks)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        QByteArray expected;
    };
    QByteArray longHeader = kValidMidi;
    longHeader.insert(14, QByteArray("\x00\x00", 2));
    qToBigEndian<quint32>(8, longHeader.data() + 4);
    QByteArray alienChunk = kValidMidi;
    alienChunk.insert(14, "XFIH" + QByteArray("\x00\x00\x00\x03xyz", 7));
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
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QByteArray> smf = MidiFile::standardMidi(c.file);
        ASSERT_TRUE(smf.has_value());
        EXPECT_EQ(*smf, c.expected);
    }
}

TEST(MidiFileCheck, RefusesWhatIsNotAWholeWellFormedPiece)
{
    struct Case
    {
        const char *name;
        QByteArray file;
    };
    QByteArray smpte = kValidMidi;
    qToBigEndian<quint16>(0xE728, smpte.data() + 12); // 25 frames a second, 40 ticks a frame
    QByteArray zeroDivision = kValidMidi;
    qToBigEndian<quint16>(0, zeroDivision.data() + 12);
    QByteArray moreTracksThanPresent = kValidMidi;
    qToBigEndian<quint16>(3, moreTracksThanPresent.data() + 10);
    QByteArray hugeTrack = kValidMidi;
    qToBigEndian<quint32>(0xFFFFFFF0, hugeTrack.data() + 18);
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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(MidiFile::standardMidi(c.file).has_value());
    }
    // Every cut of a valid file short of its last track's end is refused, as an RMID too.
    for (qsizetype length = 0; length < kValidMidi.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(MidiFile::standardMidi(kValidMidi.left(length)).has_value());
        EXPECT_FALSE(MidiFile::standardMidi(rmid(kValidMidi.left(length))).has_value());
    }
}

// The header fields of a wave's "fmt " chunk, at their offsets in a file made by wave().
constexpr int kChannelsAt = 22;
constexpr int kBlockAlignAt = 32;
constexpr int kDataLengthAt = 40;
constexpr int kHeaderBytes = 44;

TEST(WaveFileCheck, AcceptsPlainSoundAndCutsTheDataToWholeFramesPresent)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        qsizetype dataBytes;
    };
    QByteArray claimsFourGigabytes = wave(2, 44100, 16, 1000);
    qToLittleEndian<quint32>(0xFFFFFFF0, claimsFourGigabytes.data() + kDataLengthAt);
    QByteArray halfFrame = wave(2, 44100, 16, 1000);
    halfFrame.chop(2);
    qToLittleEndian<quint32>(4000 - 2, halfFrame.data() + kDataLengthAt);
    QByteArray listChunkFirst = wave(1, 22050, 8, 500);
    listChunkFirst.insert(12, "LIST" + QByteArray::fromHex("03000000" "61626300"));
    QByteArray extensible = wave(2, 48000, 24, 300);
    extensible.replace(16, 4, QByteArray("\x28\x00\x00\x00", 4));
    extensible.replace(20, 2, QByteArray("\xFE\xFF", 2));
    extensible.insert(36, QByteArray::fromHex("1600" "1800" "03000000" "0100" "000000001000800000aa00389b71"));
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
        const std::optional<QByteArray> clean = WaveFile::playable(c.file);
        ASSERT_TRUE(clean.has_value());
        const qsizetype fmtEnd = clean->indexOf("data");
        EXPECT_TRUE(clean->startsWith("RIFF"));
        EXPECT_EQ(qFromLittleEndian<quint32>(clean->constData() + 4), quint32(clean->size() - 8));
        EXPECT_EQ(qFromLittleEndian<quint32>(clean->constData() + fmtEnd + 4), quint32(c.dataBytes));
        EXPECT_EQ(clean->size(), fmtEnd + 8 + c.dataBytes + (c.dataBytes & 1));
    }
}

TEST(WaveFileCheck, RefusesAnythingButASaneWave)
{
    struct Case
    {
        const char *name;
        QByteArray file;
    };
    QByteArray zeroChannels = wave(1, 44100, 16, 100);
    qToLittleEndian<quint16>(0, zeroChannels.data() + kChannelsAt);
    QByteArray wrongBlockAlign = wave(2, 44100, 16, 100);
    qToLittleEndian<quint16>(2, wrongBlockAlign.data() + kBlockAlignAt);
    QByteArray emptyData = wave(1, 44100, 16, 0);
    QByteArray noData = wave(1, 44100, 16, 10).left(kHeaderBytes - 8);
    QByteArray cutFormat = wave(1, 44100, 16, 10).left(30);
    QByteArray dataBeforeFormat = "RIFF" + QByteArray("\x00\x00\x00\x00WAVE", 8) + QByteArray("data\x02\x00\x00\x00\x01\x02", 10)
        + wave(1, 44100, 16, 1).mid(12, 24);
    QByteArray unknownSubFormat = wave(1, 44100, 16, 10);
    unknownSubFormat.replace(16, 4, QByteArray("\x28\x00\x00\x00", 4));
    unknownSubFormat.replace(20, 2, QByteArray("\xFE\xFF", 2));
    unknownSubFormat.insert(36, QByteArray::fromHex("1600" "1000" "04000000" "0100" "00000000100080000000000000000000"));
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
