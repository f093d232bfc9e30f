// SPDX-License-Identifier: GPL-3.0-or-later
// The multimedia command layer against the real SDL2_mixer: aliases, errors, bad files, music
// and hit sound as the audio output plays them.
#include "support/SoundFixtures.h"

#include "sound/mixer/AudioDevice.h"
#include "sound/engine/AudioSession.h"
#include "sound/mci/MciError.h"
#include "sound/engine/MidiFile.h"
#include "support/ProgramPaths.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QtEndian>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <functional>
#include <mutex>

#include <gtest/gtest.h>


namespace {

using namespace SoundFixtures;

constexpr int kSilence = 300;            // below this a sample counts as silence (about -40 dBFS)
constexpr int kSamplesPerSecond = AudioDevice::kRate * AudioDevice::kChannels;

QString besideProgram(const char *name)
{
    return QFileInfo(kProgramPath).dir().filePath(QString::fromLatin1(name));
}

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

// Index of the first sample at or after `from` that begins `length` samples of silence.
qint64 silenceFrom(const std::vector<qint16> &samples, size_t from, size_t length)
{
    return SoundFixtures::silenceFrom(samples, from, length, kSilence);
}

class MciLayer : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The command layer, as the sound procedures call it.
    int mciSendString(const QString &command) { return sound.mci().mciSendString(command); }
    bool mciExecute(const QString &command) { return sound.mci().mciExecute(command); }
    bool sndPlaySound(const QString &file, unsigned flags) { return sound.mci().sndPlaySound(file, flags); }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString file(const QString &name, const QByteArray &bytes) const
    {
        writeFile(path(name), bytes);
        return path(name);
    }

    QTemporaryDir m_dir;
    SoundStack sound; // every test starts with no alias open
};

TEST_F(MciLayer, KeepsATableOfOpenAliasesAndAnswersWithErrorCodes)
{
    const QString bgm = quoted(besideProgram("bgm.mid"));
    EXPECT_EQ(mciSendString("open " + bgm + " alias MIDI"), 0);
    EXPECT_EQ(mciSendString("open " + bgm + " alias midi"), MciError::kDuplicateAlias);
    EXPECT_EQ(mciSendString("open " + bgm + " alias Other"), 0);
    EXPECT_EQ(mciSendString("play MIDI notify"), 0);
    EXPECT_EQ(mciSendString("play MIDI notify"), 0); // already playing: nothing changes
    EXPECT_EQ(mciSendString("play Nobody"), MciError::kInvalidDeviceName);
    EXPECT_EQ(mciSendString("pause MIDI"), MciError::kUnrecognizedCommand);
    EXPECT_EQ(mciSendString("close midi"), 0);
    EXPECT_EQ(mciSendString("close MIDI"), MciError::kInvalidDeviceName);
    EXPECT_EQ(mciSendString("play MIDI"), MciError::kInvalidDeviceName);
    EXPECT_EQ(mciSendString("close Other"), 0);
    // The unquoted form takes the file name up to the first blank.
    const QString spaced = file(QStringLiteral("my music/bgm.mid"), readFile(besideProgram("bgm.mid")));
    EXPECT_EQ(mciSendString("open " + spaced + " alias MIDI"), MciError::kUnrecognizedKeyword);
    EXPECT_EQ(mciSendString("open " + quoted(spaced) + " alias MIDI"), 0);
    EXPECT_EQ(mciSendString("close MIDI"), 0);
}

TEST_F(MciLayer, ExecuteShowsOneBoxForAFailedCommandAndNoneOtherwise)
{
    const MessageBoxRecorder &boxes = sound.boxes;
    EXPECT_FALSE(mciExecute(QStringLiteral("close MIDI")));
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("MCI エラー"));
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("デバイスが開かれていません。\n\nコマンド: close MIDI"));

    EXPECT_TRUE(mciExecute("open " + quoted(besideProgram("bgm.mid")) + " alias MIDI"));
    EXPECT_TRUE(mciExecute(QStringLiteral("close MIDI")));
    EXPECT_EQ(boxes.boxes.size(), 1);
}

TEST_F(MciLayer, ExecuteShowsTheRealBoxWithItsTextAndGoesOnWhenItIsClosed)
{
    sound.boxes.showWith = &sound.realBoxes;
    QString shownText;
    whenModalOpens([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            shownText = box->windowTitle() + QLatin1Char('|') + box->text();
        modal->close();
    });
    EXPECT_FALSE(mciExecute(QStringLiteral("close MIDI")));
    EXPECT_EQ(shownText, QStringLiteral("MCI エラー|デバイスが開かれていません。\n\nコマンド: close MIDI"));
}

TEST_F(MciLayer, AFileThatCannotBePlayedFailsTheOpenAndLeavesTheAliasClosed)
{
    QByteArray zeroChannels = wave(1, 44100, 16, 4410);
    zeroChannels[22] = 0;
    const QByteArray valid = readFile(besideProgram("bgm.mid"));
    ASSERT_FALSE(valid.isEmpty());
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("folder")));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("folder.mid")));
    struct Case
    {
        const char *name;
        QString path;
        int error;
    };
    const Case cases[] = {
        {"folder", path(QStringLiteral("folder")), MciError::kInvalidFile},
        {"folder named .mid", path(QStringLiteral("folder.mid")), MciError::kInvalidFile},
        {"missing file", path(QStringLiteral("none.mid")), MciError::kFileNotFound},
        {"empty path", QString(), MciError::kFileNotFound},
        {"zero-byte file", file(QStringLiteral("empty.mid"), {}), MciError::kInvalidFile},
        {"text named .mid", file(QStringLiteral("text.mid"), "Not a tune at all.\n"), MciError::kInvalidFile},
        {"truncated MIDI", file(QStringLiteral("cut.mid"), valid.left(valid.size() / 2)), MciError::kInvalidFile},
        {"WAV with 0 channels", file(QStringLiteral("zero.wav"), zeroChannels), MciError::kInvalidFile},
        {"WAV with 0 channels named .mid", file(QStringLiteral("zero.mid"), zeroChannels), MciError::kInvalidFile},
        {"WAV with 0 channels named .ogg", file(QStringLiteral("zero.ogg"), zeroChannels), MciError::kInvalidFile},
    };
    const MessageBoxRecorder &boxes = sound.boxes;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mciSendString("open " + quoted(c.path) + " alias MIDI"), c.error);
        EXPECT_EQ(mciSendString(QStringLiteral("play MIDI notify")), MciError::kInvalidDeviceName);
        EXPECT_FALSE(mciExecute(QStringLiteral("close MIDI")));
    }
    EXPECT_EQ(boxes.boxes.size(), qsizetype(std::size(cases)));
}

// A Stop reopens the file it has just closed, and is answered at once while the file is as it
// was: every change in between is still answered for.
TEST_F(MciLayer, AReopenAnswersForTheFileAsItIsNow)
{
    const QByteArray valid = readFile(besideProgram("bgm.mid"));
    const QString bgm = file(QStringLiteral("bgm.mid"), valid);
    const QString open = "open " + quoted(bgm) + " alias MIDI";
    struct Step
    {
        const char *what;
        std::function<void()> change;
        int error;
    };
    const Step steps[] = {
        {"as it was", [] {}, 0},
        {"as it was again", [] {}, 0},
        {"rewritten as text", [&] { writeFile(bgm, "Not a tune at all.\n"); }, MciError::kInvalidFile},
        {"a tune again", [&] { writeFile(bgm, valid); }, 0},
        {"deleted", [&] { ASSERT_TRUE(QFile::remove(bgm)); }, MciError::kFileNotFound},
        {"back", [&] { writeFile(bgm, valid); }, 0},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(mciSendString(open), step.error);
        mciSendString(QStringLiteral("close MIDI"));
    }
}

TEST_F(MciLayer, AHitSoundThatIsNotAPlayableWaveIsSilent)
{
    QByteArray zeroChannels = wave(1, 44100, 16, 4410);
    zeroChannels[22] = 0;
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("folder.wav")));
    const QString cases[] = {
        path(QStringLiteral("folder.wav")),
        path(QStringLiteral("none.wav")),
        file(QStringLiteral("empty.wav"), {}),
        file(QStringLiteral("text.wav"), "Not a sound.\n"),
        file(QStringLiteral("zero.wav"), zeroChannels),
        file(QStringLiteral("tune.wav"), readFile(besideProgram("bgm.mid"))),
        file(QStringLiteral("header.wav"), wave(1, 44100, 16, 4410).left(40)),
    };
    for (const QString &wav : cases) {
        SCOPED_TRACE(wav.toStdString());
        EXPECT_FALSE(sndPlaySound(wav, SND_ASYNC | SND_NODEFAULT));
    }
    EXPECT_TRUE(sndPlaySound(besideProgram("hit.wav"), SND_ASYNC | SND_NODEFAULT));
    EXPECT_FALSE(sndPlaySound(besideProgram("hit.wav"), SND_ASYNC | 0x8)); // looping is not offered
}

TEST_F(MciLayer, MusicPlaysFromAMidiFileOrAnRmidFileAtAnyPath)
{
    const QByteArray bgm = readFile(besideProgram("bgm.mid"));
    const QString cases[] = {
        file(QStringLiteral("音楽 フォルダ/alias MIDI/bgm.mid"), bgm),
        file(QStringLiteral("tune.rmi"), rmid(bgm)),
    };
    for (const QString &music : cases) {
        SCOPED_TRACE(music.toStdString());
        DiskAudio disk(path(QStringLiteral("capture.raw")), sound);
        MixCapture capture(sound);
        ASSERT_EQ(mciSendString("open " + quoted(music) + " alias MIDI"), 0);
        ASSERT_EQ(mciSendString(QStringLiteral("play MIDI notify")), 0);
        ASSERT_GE(waitForSound(capture, 0, kSilence), 0) << "the music was never heard";
        // More than a second of the piece, however slowly a busy machine writes it.
        ASSERT_TRUE(disk.waitForPlayed(qint64(kSamplesPerSecond) * 3 / 2));
        ASSERT_EQ(mciSendString(QStringLiteral("close MIDI")), 0);
        const std::vector<qint16> played = disk.finish();
        ASSERT_GT(played.size(), size_t(kSamplesPerSecond / 2));
        EXPECT_GT(peak(played), 3000);  // clearly audible
        EXPECT_LT(peak(played), 32767); // and never clipped
    }
}

// A wave file of `bytes` bytes whose first two seconds are a loud square wave and the rest is a
// hole in the file (silence that takes no room on the disk).
QString sparseWave(const QString &path, qint64 bytes)
{
    QByteArray head = wave(2, 44100, 16, 2 * 44100);
    qToLittleEndian<quint32>(quint32(bytes - 8), head.data() + 4);
    qToLittleEndian<quint32>(quint32(bytes - 44), head.data() + 40);
    writeFile(path, head);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.resize(bytes))
        ADD_FAILURE() << "cannot make " << path.toStdString();
    return path;
}

// Music of every format the mixer plays, told by its contents: heard from its start after a
// play, silent once closed, and no error box on the way.
TEST_F(MciLayer, MusicOfEveryFormatIsHeardAfterPlayAndSilentAfterClose)
{
    struct Case
    {
        const char *name;
        QString path;
    };
    const Case cases[] = {
        {"wave named .ogg", file(QStringLiteral("wave.ogg"), wave(2, 44100, 16, 2 * 44100))},
        {"8-bit mono wave", file(QStringLiteral("small.wav"), wave(1, 11025, 8, 11025))},
        {"AIFF", file(QStringLiteral("sound.aiff"), aiff(2, 48000, 16, 48000))},
        {"Ogg Vorbis named .mid", file(QStringLiteral("vorbis.mid"), sample("chord.ogg"))},
        {"Opus", file(QStringLiteral("chord.opus"), sample("chord.opus"))},
        {"FLAC", file(QStringLiteral("chord.flac"), sample("chord.flac"))},
        {"MP3 with its tag", file(QStringLiteral("chord.mp3"), sample("chord.mp3"))},
        {"module", file(QStringLiteral("tone.mod"), module())},
        {"300 MB wave", sparseWave(path(QStringLiteral("long.wav")), 300LL * 1024 * 1024)},
        {"a path with quotes and the alias keyword",
            file(QStringLiteral("say \"hi\" alias MIDI/\"it\".ogg"), sample("chord.ogg"))},
    };
    MessageBoxRecorder boxes;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DiskAudio disk(path(QStringLiteral("capture.raw")), sound);
        ASSERT_TRUE(sound.openOutput());
        MixCapture capture(sound);
        EXPECT_TRUE(mciExecute("open " + quoted(c.path) + " alias MIDI"));
        EXPECT_TRUE(mciExecute(QStringLiteral("play MIDI notify")));
        const qint64 started = waitForSound(capture, 0, kSilence);
        ASSERT_GE(started, 0) << "the music was never heard";
        ASSERT_TRUE(QTest::qWaitFor([&] { return capture.position() >= started + kSamplesPerSecond / 2; }, 20000));
        EXPECT_GT(peak(capture.samples(), size_t(started), size_t(started + kSamplesPerSecond / 2)), 2000);

        const qint64 closedAt = capture.position();
        EXPECT_TRUE(mciExecute(QStringLiteral("close MIDI")));
        // Silent soon after the close, and from then on: a quarter of a second of it.
        const qint64 stopped = waitForSilence(capture, closedAt, kSamplesPerSecond / 4, kSilence);
        ASSERT_GE(stopped, 0) << "the music went on after its close";
        ASSERT_TRUE(waitForSamples(capture, kSamplesPerSecond / 4));
        EXPECT_LT(peak(capture.samples(), size_t(stopped)), kSilence);
    }
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

// A file that is damaged or cut short anywhere either fails the open (the alias stays closed)
// or plays what it can; nothing crashes, and a close always works.
TEST_F(MciLayer, DamagedOrTruncatedMusicOfEveryFormatNeverCrashes)
{
    QByteArray zeroChannels = wave(1, 44100, 16, 4410);
    zeroChannels[22] = 0;
    struct Format
    {
        const char *name;
        QByteArray bytes;
    };
    const Format formats[] = {
        {"wav", wave(2, 44100, 16, 44100)},
        {"aiff", aiff(2, 44100, 16, 44100)},
        {"ogg", sample("chord.ogg")},
        {"opus", sample("chord.opus")},
        {"flac", sample("chord.flac")},
        {"mp3", sample("chord.mp3")},
        {"mod", module()},
        {"mid", readFile(besideProgram("bgm.mid"))},
    };
    for (const Format &format : formats) {
        SCOPED_TRACE(format.name);
        const QByteArray &whole = format.bytes;
        ASSERT_GT(whole.size(), 1200);
        QList<QByteArray> variants;
        for (const qsizetype cut : {qsizetype(8), qsizetype(30), qsizetype(100), qsizetype(600), whole.size() / 3, whole.size() - 7})
            variants.append(whole.left(cut));
        QByteArray header = whole;
        for (int i = 4; i < 64; i += 3)
            header[i] = char(header[i] ^ 0x5A);
        variants.append(header);
        QByteArray body = whole;
        for (qsizetype i = whole.size() / 4; i < whole.size() / 4 + 512; ++i)
            body[i] = char((i * 131) & 0xFF);
        variants.append(body);
        variants.append(zeroChannels);

        DiskAudio disk(path(QStringLiteral("capture.raw")), sound);
        ASSERT_TRUE(sound.openOutput());
        MixCapture capture(sound);
        for (qsizetype v = 0; v < variants.size(); ++v) {
            SCOPED_TRACE(v);
            const QString music = file(QStringLiteral("damaged %1.%2").arg(v).arg(QLatin1String(format.name)), variants[v]);
            const int opened = mciSendString("open " + quoted(music) + " alias MIDI");
            if (opened != 0) {
                EXPECT_EQ(opened, MciError::kInvalidFile);
                EXPECT_EQ(mciSendString(QStringLiteral("play MIDI")), MciError::kInvalidDeviceName);
                continue;
            }
            EXPECT_EQ(mciSendString(QStringLiteral("play MIDI")), 0);
            ASSERT_TRUE(waitForSamples(capture, kSamplesPerSecond / 5));
            EXPECT_EQ(mciSendString(QStringLiteral("close MIDI")), 0);
        }
    }
}

// The synthesiser keeps its own log to itself: a chord of as many notes as the check lets
// through at once, and a channel asking for an instrument the SoundFont does not have, go
// unremarked on standard error.
TEST_F(MciLayer, TheSynthesiserSaysNothingOfItsOwnOnStandardError)
{
    QByteArray chord = QByteArray::fromHex("00b1007f" "00c17b" "00914840" "00903c40");
    for (int i = 4; i < MidiFile::kMaxEventsPerBurst; ++i)
        chord += char(0) + QByteArray(1, char(i % 128)) + char(0x40);
    const QString piece = file(QStringLiteral("chord.mid"), midi({track(chord + QByteArray::fromHex("8f00803c00" "00ff2f00"))}, 0));
    testing::internal::CaptureStderr();
    {
        DiskAudio disk(path(QStringLiteral("capture.raw")), sound);
        ASSERT_TRUE(sound.openOutput());
        MixCapture capture(sound);
        ASSERT_EQ(mciSendString("open " + quoted(piece) + " alias MIDI"), 0);
        ASSERT_EQ(mciSendString(QStringLiteral("play MIDI")), 0);
        ASSERT_GE(waitForSound(capture, 0, kSilence), 0);
        ASSERT_TRUE(waitForSamples(capture, kSamplesPerSecond / 2));
        EXPECT_GT(peak(capture.samples()), 2000);
        ASSERT_EQ(mciSendString(QStringLiteral("close MIDI")), 0);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("fluidsynth"), std::string::npos) << said.substr(0, 2000);
}

TEST_F(MciLayer, APieceThatHasEndedPlaysAgainOnlyAfterCloseAndOpen)
{
    // A note for the first 0.3 s of a piece of 0.4 s.
    const QString piece = file(QStringLiteral("note.mid"), notePiece(0.3, 0.4));
    DiskAudio disk(path(QStringLiteral("capture.raw")), sound);
    ASSERT_TRUE(sound.openOutput());
    const QString open = "open " + quoted(piece) + " alias MIDI";
    std::vector<qint16> mixed;
    qint64 reopenedAt = 0;
    {
        MixCapture capture(sound);
        ASSERT_EQ(mciSendString(open), 0);
        ASSERT_EQ(mciSendString(QStringLiteral("play MIDI")), 0);
        const qint64 heard = waitForSound(capture, 0, kSilence);
        ASSERT_GE(heard, 0);
        // The note has ended, and the piece with it.
        ASSERT_GE(waitForSilence(capture, heard, kSamplesPerSecond / 5, kSilence), 0);
        const qint64 playedAgainAt = capture.position();
        ASSERT_EQ(mciSendString(QStringLiteral("play MIDI")), 0); // stands at the end: nothing happens
        // Half a second of output after that play: all silence.
        ASSERT_TRUE(waitForSamples(capture, kSamplesPerSecond / 2));
        EXPECT_LT(peak(capture.samples(), size_t(playedAgainAt)), kSilence) << "the ended piece played again";
        ASSERT_EQ(mciSendString(QStringLiteral("close MIDI")), 0);
        ASSERT_EQ(mciSendString(open), 0);
        reopenedAt = capture.position();
        ASSERT_EQ(mciSendString(QStringLiteral("play MIDI")), 0);
        const qint64 again = waitForSound(capture, reopenedAt, kSilence);
        ASSERT_GE(again, 0) << "the reopened piece was never heard";
        // Until the whole piece, 0.4 s, and more has been mixed since it started again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return capture.position() > again + kSamplesPerSecond * 6 / 10; }, 30000));
        mixed = capture.samples();
    }
    const std::vector<qint16> played = disk.finish();

    const qint64 first = firstSound(mixed, 0, kSilence);
    ASSERT_GE(first, 0);
    const qint64 quiet = silenceFrom(mixed, size_t(first), kSamplesPerSecond / 10);
    ASSERT_GT(quiet, first);
    ASSERT_LT(quiet, reopenedAt);
    // Silence from the end of the piece until the reopen, then the piece from its start again.
    const qint64 second = firstSound(mixed, size_t(quiet), kSilence);
    ASSERT_GE(second, reopenedAt) << "sound before the reopen";
    const std::vector<qint16> firstNote(mixed.begin() + first, mixed.begin() + quiet);
    const int secondPeak = peak(mixed, size_t(second), size_t(second + (quiet - first)));
    EXPECT_GT(secondPeak, peak(firstNote) * 8 / 10);
    EXPECT_LT(secondPeak, peak(firstNote) * 12 / 10);
    // That is what the audio output played.
    EXPECT_NE(std::search(played.begin(), played.end(), firstNote.begin(), firstNote.end()), played.end());
}

TEST_F(MciLayer, AHitStartsWithinOneAudioBufferAndTheNextHitCutsItOff)
{
    const QString hit = besideProgram("hit.wav");
    DiskAudio disk(path(QStringLiteral("capture.raw")), sound);
    ASSERT_TRUE(sound.openOutput());
    constexpr qint64 kBufferSamples = AudioDevice::kFrames * AudioDevice::kChannels;
    constexpr qint64 kHitSamples = kSamplesPerSecond / 5; // the hit sound lasts 0.2 s
    constexpr qint64 kHeadSamples = 64;
    std::vector<qint16> mixed;
    // Where the output stood when each call began, and once the worker had handed each hit to
    // the output, in samples.
    qint64 calledAt[2] = {};
    qint64 handedAt[2] = {};
    {
        MixCapture capture(sound);
        // The second hit must reach the output while the first still sounds: a test thread held
        // up for longer than the sound lasts tries the pair again.
        bool overlapped = false;
        for (int attempt = 0; attempt < 5 && !overlapped; ++attempt) {
            SCOPED_TRACE(attempt);
            // Out of silence: the previous pair has ended.
            ASSERT_GE(waitForSilence(capture, capture.position(), kHitSamples, kSilence), 0);
            for (int i = 0; i < 2; ++i) {
                calledAt[i] = capture.position();
                const size_t handed = capture.hitsHandedOver().size();
                ASSERT_TRUE(sndPlaySound(hit, SND_ASYNC | SND_NODEFAULT));
                ASSERT_TRUE(QTest::qWaitFor([&] { return capture.hitsHandedOver().size() > handed; }, 20000));
                handedAt[i] = capture.hitsHandedOver()[handed];
                if (i == 0) {
                    ASSERT_GE(waitForSound(capture, calledAt[0], kSilence), 0) << "the first hit was never heard";
                }
            }
            const qint64 first = firstSound(capture.samples(), size_t(calledAt[0]), kSilence);
            overlapped = handedAt[1] + 2 * kBufferSamples < first + kHitSamples;
        }
        ASSERT_TRUE(overlapped) << "the second hit never reached the output while the first sounded";
        // Until 0.4 s after the second hit have been mixed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return capture.position() > handedAt[1] + kSamplesPerSecond * 4 / 10; }, 30000));
        mixed = capture.samples();
    }
    const std::vector<qint16> played = disk.finish();

    // The first hit starts out of silence; the second is found by the first one's opening
    // samples, which it can only show unmixed if the first hit was cut off.
    const qint64 first = firstSound(mixed, size_t(calledAt[0]), kSilence);
    ASSERT_GE(first, calledAt[0]);
    ASSERT_LE(size_t(first + kHeadSamples), mixed.size());
    const auto head = mixed.begin() + first;
    const qint64 second = std::search(mixed.begin() + calledAt[1], mixed.end(), head, head + kHeadSamples) - mixed.begin();
    ASSERT_LT(size_t(second), mixed.size()) << "the second hit never sounded alone";
    const qint64 onset[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Once the worker has handed the sound to the output, it is in one of the next two
        // buffers the mixer fills. (That the call itself does not wait for the sound is shown
        // with the audio thread held, below.)
        EXPECT_LE(onset[i], handedAt[i] + 2 * kBufferSamples);
        RecordProperty(i ? "secondHitDelayFrames" : "firstHitDelayFrames", int((onset[i] - calledAt[i]) / AudioDevice::kChannels));
    }
    // From the second hit on, the output is that hit alone: exactly what the first hit's own
    // beginning sounded like, with nothing of the first one's tail mixed in.
    const qint64 span = second - first;
    ASSERT_LE(size_t(second + span), mixed.size());
    const std::vector<qint16> firstStart(head, head + span);
    const std::vector<qint16> secondStart(mixed.begin() + second, mixed.begin() + second + span);
    EXPECT_TRUE(firstStart == secondStart);
    // And that is what the audio output played.
    EXPECT_NE(std::search(played.begin(), played.end(), secondStart.begin(), secondStart.end()), played.end());
}

TEST_F(MciLayer, WithoutASoundDeviceEverythingGoesOnSilently)
{
    const std::optional<QByteArray> driver = qEnvironmentVariableIsSet("SDL_AUDIODRIVER")
        ? std::optional(qgetenv("SDL_AUDIODRIVER")) : std::nullopt;
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sound.openOutput()); // a hit answers at once, from what is known
    const QString open = "open " + quoted(besideProgram("bgm.mid")) + " alias MIDI";
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(mciSendString(open), 0);
        EXPECT_EQ(mciSendString(QStringLiteral("play MIDI notify")), 0);
        EXPECT_FALSE(sndPlaySound(besideProgram("hit.wav"), SND_ASYNC | SND_NODEFAULT));
        EXPECT_EQ(mciSendString(QStringLiteral("close MIDI")), 0);
    }
    EXPECT_EQ(mciSendString(QStringLiteral("close MIDI")), MciError::kInvalidDeviceName);
    if (driver)
        qputenv("SDL_AUDIODRIVER", *driver);
    else
        qunsetenv("SDL_AUDIODRIVER");
    // The device is back (a sound server started): the next game's play opens it.
    EXPECT_EQ(mciSendString(open), 0);
    EXPECT_EQ(mciSendString(QStringLiteral("play MIDI notify")), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return sound.outputIsOpen(); }, 15000));
    EXPECT_EQ(mciSendString(QStringLiteral("close MIDI")), 0);
    sound.restart();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// The output as the worker opened and closed it (the module ends SDL's audio with its output).
bool audioIsOpen(const SoundStack &sound)
{
    return sound.outputIsOpen();
}

bool audioIsClosed(const SoundStack &sound)
{
    return !sound.outputIsOpen();
}

constexpr int kDeadline = 15000; // milliseconds: generous, for a busy machine

// The audio output (and SDL's audio thread with it) is open only while music is wanted (from
// its play to its close, even once the piece has ended) or something can be heard.
TEST_F(MciLayer, TheOutputIsOpenOnlyWhileSomethingPlays)
{
    const QString piece = file(QStringLiteral("note.mid"), notePiece(0.2, 0.3));
    const QString open = "open " + quoted(piece) + " alias MIDI";
    MixCapture capture(sound); // stays set while the output closes and opens again
    ASSERT_EQ(mciSendString(open), 0);
    QTest::qWait(300);
    EXPECT_TRUE(audioIsClosed(sound)) << "an open that is not played opened the output";

    ASSERT_EQ(mciSendString(QStringLiteral("play MIDI notify")), 0);
    const qint64 heard = waitForSound(capture, 0, kSilence);
    ASSERT_GE(heard, 0) << "the music was never heard";
    ASSERT_TRUE(audioIsOpen(sound));
    // The note has ended, and the piece (0.1 s longer) with it.
    ASSERT_GE(waitForSilence(capture, heard, kSamplesPerSecond / 5, kSilence), 0);
    // The piece has ended, but the device is still open: a game goes on, and its hits must
    // find the output open.
    QTest::qWait(int(AudioSession::kIdleClose.count()) + 1000);
    EXPECT_TRUE(audioIsOpen(sound)) << "the output closed while the music was still open";

    ASSERT_EQ(mciSendString(QStringLiteral("close MIDI")), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return audioIsClosed(sound); }, kDeadline));
    // Stop, as the game does it: the reopened piece is not loaded until it is played.
    ASSERT_EQ(mciSendString(open), 0);

    // A hit opens the output, which closes again once the sound has ended.
    const qint64 hitFrom = capture.position();
    ASSERT_TRUE(sndPlaySound(besideProgram("hit.wav"), SND_ASYNC | SND_NODEFAULT));
    EXPECT_GE(waitForSound(capture, hitFrom, kSilence), 0) << "the hit was never heard";
    EXPECT_TRUE(QTest::qWaitFor([this] { return audioIsClosed(sound); }, kDeadline));

    // And the music plays again after all that.
    const qint64 againFrom = capture.position();
    ASSERT_EQ(mciSendString(QStringLiteral("play MIDI notify")), 0);
    EXPECT_GE(waitForSound(capture, againFrom, kSilence), 0) << "the music was not heard again";
    EXPECT_TRUE(audioIsOpen(sound));
    ASSERT_EQ(mciSendString(QStringLiteral("close MIDI")), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return audioIsClosed(sound); }, kDeadline));
}

// The output is closed and the piece not loaded when the play comes: the piece still begins
// from its start, whatever the loading took, and the first hit of a game is heard.
TEST_F(MciLayer, APlayWhileNothingIsLoadedStartsThePieceFromItsBeginning)
{
    // A note for the first 0.4 s of a piece of 0.6 s.
    const QString piece = file(QStringLiteral("note.mid"), notePiece(0.4, 0.6));
    MixCapture capture(sound); // stays set while the output closes and opens again
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        ASSERT_TRUE(QTest::qWaitFor([this] { return audioIsClosed(sound); }, kDeadline));
        ASSERT_EQ(mciSendString("open " + quoted(piece) + " alias MIDI"), 0);
        const qint64 before = capture.position();
        ASSERT_EQ(mciSendString(QStringLiteral("play MIDI notify")), 0);
        const qint64 heard = waitForSound(capture, before, kSilence);
        ASSERT_GE(heard, 0) << "the music was never heard";
        // The note has ended, and the piece (0.2 s longer) with it.
        ASSERT_GE(waitForSilence(capture, heard, kSamplesPerSecond / 4, kSilence), 0);
        const qint64 hitFrom = capture.position();
        ASSERT_TRUE(sndPlaySound(besideProgram("hit.wav"), SND_ASYNC | SND_NODEFAULT));
        const qint64 hitHeard = waitForSound(capture, hitFrom, kSilence);
        ASSERT_GE(hitHeard, 0) << "the hit was never heard";
        ASSERT_GE(waitForSilence(capture, hitHeard, kSamplesPerSecond / 20, kSilence), 0);
        ASSERT_EQ(mciSendString(QStringLiteral("close MIDI")), 0);

        const std::vector<qint16> mixed = capture.samples();
        const qint64 first = firstSound(mixed, size_t(before), kSilence);
        ASSERT_GE(first, before);
        const qint64 quiet = silenceFrom(mixed, size_t(first), kSamplesPerSecond / 20);
        ASSERT_GT(quiet, first);
        // The whole note was heard: nothing of the piece's start was skipped while it loaded.
        EXPECT_GT(quiet - first, qint64(kSamplesPerSecond * 0.37));
        // Then the hit.
        EXPECT_GE(firstSound(mixed, size_t(quiet), kSilence), quiet);
    }
}

// A cue (Start pressed, not yet let go) loads the piece with the output open, silently; the play
// that follows starts it from its beginning. A cue that no play follows lets the output close.
TEST_F(MciLayer, ACueReadiesThePieceSilentlyAndGoesAgainIfNoPlayFollows)
{
    const QString piece = file(QStringLiteral("note.mid"), notePiece(0.4, 0.6));
    MixCapture capture(sound);
    EXPECT_EQ(mciSendString(QStringLiteral("cue MIDI")), MciError::kInvalidDeviceName);
    ASSERT_EQ(mciSendString("open " + quoted(piece) + " alias MIDI"), 0);

    ASSERT_EQ(mciSendString(QStringLiteral("cue MIDI")), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return audioIsOpen(sound); }, kDeadline)) << "the cue opened no output";
    ASSERT_TRUE(QTest::qWaitFor([this] { return audioIsClosed(sound); }, kDeadline)) << "an unplayed cue kept the output open";
    EXPECT_LT(firstSound(capture.samples(), 0, kSilence), 0) << "the cue alone was heard";

    ASSERT_EQ(mciSendString(QStringLiteral("cue MIDI")), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return audioIsOpen(sound); }, kDeadline));
    const qint64 before = capture.position();
    ASSERT_EQ(mciSendString(QStringLiteral("play MIDI notify")), 0);
    const qint64 heard = waitForSound(capture, before, kSilence);
    ASSERT_GE(heard, 0) << "the cued music was never heard";
    ASSERT_GE(waitForSilence(capture, heard, kSamplesPerSecond / 4, kSilence), 0);
    const std::vector<qint16> mixed = capture.samples();
    const qint64 quiet = silenceFrom(mixed, size_t(heard), kSamplesPerSecond / 20);
    EXPECT_GT(quiet - heard, qint64(kSamplesPerSecond * 0.37)) << "the piece did not start from its beginning";

    ASSERT_EQ(mciSendString(QStringLiteral("close MIDI")), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return audioIsClosed(sound); }, kDeadline));
}

// Holds the mixer's lock in the audio thread (a post-mix hook runs under it) until released or
// until a deadline, as a synthesiser working through a dense burst of notes would.
class BusyAudioThread final : public MixListener
{
public:
    explicit BusyAudioThread(SoundStack &sound) : m_sound(sound) { m_sound.listen(this); }
    ~BusyAudioThread() override
    {
        release();
        m_sound.unlisten(this);
    }
    // Waits until the audio thread is inside the hook, holding the lock.
    bool holding()
    {
        std::unique_lock lock(m_mutex);
        m_armed = true;
        return m_changed.wait_for(lock, std::chrono::milliseconds(kDeadline), [this] { return m_inside; });
    }
    // True if the hook is still holding the lock, as it was told.
    bool stillHolding()
    {
        const std::lock_guard lock(m_mutex);
        return m_inside && !m_timedOut;
    }
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_armed = false;
        m_changed.notify_all();
    }

    void mixed(const qint16 *, size_t) override
    {
        BusyAudioThread *busy = this;
        std::unique_lock lock(busy->m_mutex);
        if (!busy->m_armed)
            return;
        busy->m_inside = true;
        busy->m_changed.notify_all();
        busy->m_timedOut = !busy->m_changed.wait_for(lock, std::chrono::milliseconds(2 * kDeadline), [busy] { return !busy->m_armed; });
        busy->m_inside = false;
    }

private:
    SoundStack &m_sound;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false;
    bool m_inside = false;
    bool m_timedOut = false;
};

TEST_F(MciLayer, StopAndHitsReturnWhileTheAudioThreadHoldsTheMixer)
{
    const QString open = "open " + quoted(besideProgram("bgm.mid")) + " alias MIDI";
    ASSERT_EQ(mciSendString(open), 0);
    {
        MixCapture capture(sound);
        ASSERT_EQ(mciSendString(QStringLiteral("play MIDI notify")), 0);
        ASSERT_GE(waitForSound(capture, 0, kSilence), 0) << "the music was never heard";
    }
    {
        BusyAudioThread busy(sound);
        ASSERT_TRUE(busy.holding());
        // Stop as the game does it, and hits: each returns although the mixer is held (so a hit
        // played without waiting returns before a sample of it can have been mixed).
        EXPECT_EQ(mciSendString(QStringLiteral("close MIDI")), 0);
        EXPECT_EQ(mciSendString(open), 0);
        EXPECT_TRUE(sndPlaySound(besideProgram("hit.wav"), SND_ASYNC | SND_NODEFAULT));
        EXPECT_FALSE(sndPlaySound(path(QStringLiteral("none.wav")), SND_ASYNC | SND_NODEFAULT));
        EXPECT_TRUE(busy.stillHolding()) << "the calls only returned once the audio thread let go";
    }
    // Once the audio thread goes on, the worker catches up: the music stops and the output closes.
    EXPECT_TRUE(QTest::qWaitFor([this] { return audioIsClosed(sound); }, kDeadline));
    EXPECT_EQ(mciSendString(QStringLiteral("close MIDI")), 0);
}

// The samples the disk driver has written to `capture` so far.
std::vector<qint16> capturedSoFar(const QString &capture)
{
    const QByteArray bytes = readFile(capture);
    std::vector<qint16> samples(size_t(bytes.size()) / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = qFromLittleEndian<qint16>(bytes.constData() + 2 * i);
    return samples;
}

TEST_F(MciLayer, AHitSoundFileThatChangesIsReadAgain)
{
    const QString capture = path(QStringLiteral("capture.raw"));
    DiskAudio disk(capture, sound);
    // Silent music holds the output open, so the capture file runs on from one hit to the next.
    QByteArray silence = wave(2, 44100, 16, 4410);
    std::fill(silence.begin() + 44, silence.end(), char(0));
    ASSERT_EQ(mciSendString("open " + quoted(file(QStringLiteral("silence.wav"), silence)) + " alias MIDI"), 0);
    ASSERT_EQ(mciSendString(QStringLiteral("play MIDI notify")), 0);

    const QString hit = file(QStringLiteral("hit.wav"), wave(1, 44100, 16, 4410));
    EXPECT_TRUE(sndPlaySound(hit, SND_ASYNC | SND_NODEFAULT));
    // Until the first sound has been heard and has ended.
    qint64 heardUntil = -1;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const std::vector<qint16> played = capturedSoFar(capture);
        const qint64 first = firstSound(played, 0, kSilence);
        heardUntil = first < 0 ? -1 : silenceFrom(played, size_t(first), kSamplesPerSecond / 20);
        return heardUntil > 0;
    }, kDeadline));

    writeFile(hit, "Not a sound any more.\n");
    EXPECT_FALSE(sndPlaySound(hit, SND_ASYNC | SND_NODEFAULT));
    writeFile(hit, wave(2, 22050, 8, 2205));
    EXPECT_TRUE(sndPlaySound(hit, SND_ASYNC | SND_NODEFAULT));
    // The new sound is heard after the silence that followed the first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstSound(capturedSoFar(capture), size_t(heardUntil), kSilence) >= 0; }, kDeadline));
    EXPECT_EQ(mciSendString(QStringLiteral("close MIDI")), 0);
}

TEST_F(MciLayer, TheMusicUsesOurSoundFontWhateverTheEnvironmentNames)
{
    qputenv("SDL_SOUNDFONTS", "/usr/share/sounds/sf2/FluidR3_GM.sf2");
    qputenv("SDL_FORCE_SOUNDFONTS", "1");
    ASSERT_TRUE(sound.openOutput());
    EXPECT_EQ(sound.soundFontsAtOpen(), QByteArray(AudioDevice::kSoundFonts[0]));
    qunsetenv("SDL_SOUNDFONTS");
    qunsetenv("SDL_FORCE_SOUNDFONTS");
}

}
