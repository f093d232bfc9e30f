// SPDX-License-Identifier: GPL-3.0-or-later
// Whole games on the real window: Start and Stop, hits, the clock, the announcements, the result file, the music.
#include "GameWindowFixture.h"

#include "game/Round.h"
#include "system/AnsiCodePage.h"
#include "sound/Music.h"
#include "widgets/Pictures.h"
#include "support/FileSystemTricks.h"

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QMouseEvent>

namespace {

using Box = MessageBoxRecorder::Box;

// The music commands as the sound recorder logs them: kPlay starts the piece and kClose closes it.
const QString kPlay = QStringLiteral("mciSendString: play MIDI notify");
const QString kClose = QStringLiteral("mciExecute: close MIDI");

class GameTest : public GameWindowFixture
{
protected:
    // Expected log lines built from the settings' paths; the hit sound is played with the argument
    // 3 and readied by cueSound.
    QString openCommand() const { return QStringLiteral("mciSendString: open \"%1\" alias MIDI").arg(parts.settings.BgmPath); }
    QString hitCommand() const { return QStringLiteral("sndPlaySound: %1 3").arg(parts.settings.WavPath); }
    QString cueHitCommand() const { return QStringLiteral("cueSound: %1").arg(parts.settings.WavPath); }

    // Raises the middle head by hand and hits it, hits times.
    void hitTheMiddleHead(int hits)
    {
        for (int hit = 0; hit < hits; ++hit) {
            // Raised again before every press, since a head that has been hit does not score
            // again.
            form->Holes[4].frame = Class1::kUp;
            pressHole(4);
        }
    }

    void tickToTheEnd()
    {
        // Ticks from the current second up to 60, for example 50 ticks after 10 seconds, so the
        // game ends on its last tick.
        for (int second = parts.round.elapsedSeconds(); second < 60; ++second)
            form->Timer2_Timer();
    }

    // The result file's bytes for a score: the two lines in the locale's character set.
    QByteArray expectedFile(const char *score) const
    {
        // The first sentence is chosen only above 4800, so a score of exactly 4800 gets the
        // second.
        const QString verdict = QString::fromLatin1(score).toInt() > 4800 ? QStringLiteral("作者以上の腕前です。すごい。")
                                                                          : QStringLiteral("作者以下。まだまだだ。がんばれ。");
        // Both lines end in CR LF.
        return AnsiCodePage::encode(QStringLiteral("前回の記録 : %1\r\n%2\r\n").arg(QLatin1String(score), verdict)).value();
    }

    // Idle means every hole is empty, Start is shown, both timers are stopped, both displays read
    // 0, and the round is reset and not running.
    bool idle() const
    {
        bool holesEmpty = true;
        for (const Class1 &hole : form->Holes)
            holesEmpty = holesEmpty && hole.frame == Class1::kEmpty;
        return holesEmpty && label("Label1")->text() == QStringLiteral("Start") && !timer("Timer1")->isActive()
            && !timer("Timer2")->isActive() && label("Label3")->text() == QStringLiteral("0")
            && label("Label5")->text() == QStringLiteral("0") && parts.round.elapsedSeconds() == 0 && parts.round.score() == 0
            && !parts.round.isRunning();
    }
};

TEST_F(GameTest, AWholeGameWithTheHeadsTheGeneratorRaises)
{
    form->Picture1_Click();
    EXPECT_EQ(label("Label1")->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(timer("Timer1")->isActive());
    EXPECT_TRUE(timer("Timer2")->isActive());
    EXPECT_EQ(timer("Timer1")->interval(), 200);
    EXPECT_EQ(timer("Timer2")->interval(), 1000);
    EXPECT_EQ(timer("Timer1")->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(sounds.calls.last(), kPlay);

    // Boxes are recorded with the time display and the music as they were when each was shown.
    QStringList timeShown;
    qsizetype soundsWhenLastBoxShown = 0;
    // Each box records the time shown and how many sound calls existed when it appeared.
    boxes.onShow = [&](const Box &) {
        timeShown << label("Label3")->text();
        soundsWhenLastBoxShown = sounds.calls.size();
    };

    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    int hits = 0;
    for (int second = 1; second <= 60; ++second) {
        // Five Timer1 steps of 200 ms, then one Timer2 tick, make each second.
        for (int step = 0; step < 5; ++step)
            form->Timer1_Timer();
        for (int index = 0; index < 9; ++index) {
            // Only fully raised heads are pressed, and no more than six, so the score ends at 600.
            if (form->Holes[index].frame != Class1::kUp || hits >= 6)
                continue;
            // The buttons cycle left, right, middle: any of them hits.
            pressHole(index, buttons[hits % 3]);
            ++hits;
            ASSERT_EQ(form->Holes[index].frame, Class1::kHit) << "the knocked-out face shows at once";
            // Each hit adds 100 to the score display at once.
            ASSERT_EQ(label("Label5")->text(), QString::number(hits * 100));
            ASSERT_EQ(sounds.calls.last(), hitCommand());
        }
        form->Timer2_Timer();
        // Before the last tick, the time shows the elapsed seconds and no box has appeared.
        if (second < 60) {
            ASSERT_EQ(label("Label3")->text(), QString::number(second));
            ASSERT_TRUE(boxes.boxes.isEmpty());
        }
    }
    ASSERT_EQ(hits, 6) << "the generator raised too few heads to hit";

    EXPECT_EQ(boxes.boxes, (QList<Box>{{QStringLiteral("得点 600点"), QStringLiteral("得点発表")},
                                        {QStringLiteral("得点は、tokuten.txtに保存されました。"), QStringLiteral("保存")},
                                        {QStringLiteral("なお、もう一度プレイすると、今のデータは消えます。"), QStringLiteral("注意")}}));
    EXPECT_EQ(timeShown, QStringList(3, QStringLiteral("60"))) << "the displays keep the result during the announcements";
    EXPECT_EQ(readFile(scoreFilePath()), expectedFile("600"));
    EXPECT_TRUE(idle());
    // Only the sounds made after the last box are compared: a close and a reopen, with no play.
    EXPECT_EQ(sounds.calls.mid(soundsWhenLastBoxShown), (QStringList{kClose, openCommand()}))
        << "the music plays on under the announcements and is rewound after them";
}

TEST_F(GameTest, TheResultIsComparedWithTheAuthorsRecord)
{
    const struct
    {
        int hits;
        const char *score;
        bool congratulated;
    } games[] = {{0, "0", false}, {48, "4800", false}, {49, "4900", true}};
    for (const auto &game : games) {
        SCOPED_TRACE(game.score);
        // Boxes are cleared per game, while the same window plays all three games in turn.
        boxes.boxes.clear();
        form->Picture1_Click();
        hitTheMiddleHead(game.hits);
        tickToTheEnd();

        QList<Box> expected{{QStringLiteral("得点 %1点").arg(QLatin1String(game.score)), QStringLiteral("得点発表")}};
        if (game.congratulated)
            expected.append({QStringLiteral("おめでとう。あなたは作者を抜きました。"), QStringLiteral("作者以上")});
        expected.append({QStringLiteral("得点は、tokuten.txtに保存されました。"), QStringLiteral("保存")});
        expected.append({QStringLiteral("なお、もう一度プレイすると、今のデータは消えます。"), QStringLiteral("注意")});
        EXPECT_EQ(boxes.boxes, expected);
        EXPECT_EQ(readFile(scoreFilePath()), expectedFile(game.score)) << "only the last game's result is kept";
        EXPECT_TRUE(idle());
    }
}

TEST_F(GameTest, OnlyAFullyRaisedHeadScoresOnce)
{
    form->Picture1_Click();
    // An empty, peeking or already hit head is left as it was, and the score stays 0.
    for (std::int16_t frame : {Class1::kEmpty, Class1::kPeeking, Class1::kHit}) {
        form->Holes[0].frame = frame;
        pressHole(0);
        EXPECT_EQ(form->Holes[0].frame, frame);
    }
    EXPECT_EQ(label("Label5")->text(), QStringLiteral("0"));

    // The second press of a double click is tested at the first press's place, and the head is already hit.
    form->Holes[8].frame = Class1::kUp;
    // The press lands at the hole's X, Y corner.
    const QPoint head(form->Holes[8].X, form->Holes[8].Y);
    QTest::mouseClick(form.get(), Qt::LeftButton, {}, head);
    // The second press of a double click arrives as a MouseButtonDblClick event, sent straight to
    // the window.
    QMouseEvent second(QEvent::MouseButtonDblClick, head, form->mapToGlobal(head), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(form.get(), &second);
    EXPECT_EQ(label("Label5")->text(), QStringLiteral("100"));
    // Only one hit sound is logged for the click and the double click together.
    EXPECT_EQ(sounds.calls.count(hitCommand()), 1);
    EXPECT_EQ(form->Holes[8].frame, Class1::kHit);

    // Presses in the gaps and margins do nothing, even next to a raised head.
    form->Holes[4].frame = Class1::kUp;
    // Points between and around the holes, some beside hole 4, which stays up and unscored.
    for (QPoint miss : {QPoint(122, 90), QPoint(90, 122), QPoint(29, 29), QPoint(200, 100), QPoint(100, 240)})
        QTest::mouseClick(form.get(), Qt::LeftButton, {}, miss);
    EXPECT_EQ(form->Holes[4].frame, Class1::kUp);
    EXPECT_EQ(label("Label5")->text(), QStringLiteral("100"));
}

TEST_F(GameTest, StopEndsTheGameWithoutAWordAndRewindsTheMusic)
{
    form->Picture1_Click();
    hitTheMiddleHead(3);
    // Ten seconds in with three hits, so Stop ends a game that has a score.
    for (int second = 0; second < 10; ++second)
        form->Timer2_Timer();
    // The sounds before Stop are set aside, so only Stop's own are compared.
    const qsizetype before = sounds.calls.size();

    form->Picture1_Click();

    EXPECT_TRUE(idle());
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_FALSE(QFile::exists(scoreFilePath()));
    EXPECT_EQ(sounds.calls.mid(before), (QStringList{kClose, openCommand()}));

    form->Picture1_Click();
    EXPECT_EQ(sounds.calls.last(), kPlay) << "the next game plays the piece from its start";
}

// A press on Start (on the box or on its caption) readies the music and the hit sound before the
// button is let go; the release then plays the music. A press on Stop readies nothing, and
// neither does another button.
TEST_F(GameTest, APressOnStartCuesTheMusicBeforeTheClickPlaysIt)
{
    const QString kCue = QStringLiteral("mciSendString: cue MIDI");
    for (const char *pressed : {"Picture1", "Label1"}) {
        SCOPED_TRACE(pressed);
        QWidget *start = child<QWidget>(form.get(), QLatin1String(pressed));
        const QPoint inside(4, 4);

        const qsizetype beforePress = sounds.calls.size();
        QTest::mousePress(start, Qt::LeftButton, {}, inside);
        // The music is cued first, then the hit sound.
        EXPECT_EQ(sounds.calls.mid(beforePress), (QStringList{kCue, cueHitCommand()}));
        EXPECT_FALSE(parts.round.isRunning()) << "the press alone started the game";
        QTest::mouseRelease(start, Qt::LeftButton, {}, inside);
        EXPECT_EQ(sounds.calls.last(), kPlay);
        // The release completes the click that starts the game and plays the music.
        ASSERT_TRUE(parts.round.isRunning());

        // Stop: its press readies nothing, and the click rewinds the music as it always did.
        const qsizetype before = sounds.calls.size();
        QTest::mousePress(start, Qt::LeftButton, {}, inside);
        // A press on Stop adds no sound call at all.
        EXPECT_EQ(sounds.calls.size(), before);
        QTest::mouseRelease(start, Qt::LeftButton, {}, inside);
        EXPECT_EQ(sounds.calls.mid(before), (QStringList{kClose, openCommand()}));
    }
    const qsizetype before = sounds.calls.size();
    // A right press on Start and a left press on another picture must cue nothing.
    QTest::mousePress(child<QWidget>(form.get(), QStringLiteral("Picture1")), Qt::RightButton, {}, QPoint(4, 4));
    QTest::mousePress(child<QWidget>(form.get(), QStringLiteral("Picture3")), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(sounds.calls.size(), before) << "a right press, or a press on another button, readied the music";
    // The pending left press is released only after the check, at (200, 200) in Picture3's
    // coordinates.
    QTest::mouseRelease(child<QWidget>(form.get(), QStringLiteral("Picture3")), Qt::LeftButton, {}, QPoint(200, 200));
}

TEST_F(GameTest, AResultThatCannotBeSavedIsReportedAndTheOldOneKept)
{
    QDir().mkpath(scoreFilePath()); // a folder in the way cannot be replaced, not even by root
    // A file inside the folder shows that the failed save leaves its contents alone.
    QFile old(scoreFilePath() + QStringLiteral("/kept"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("previous") > 0);
    old.close();

    form->Picture1_Click();
    hitTheMiddleHead(2);
    tickToTheEnd();

    ASSERT_EQ(boxes.boxes.size(), 3);
    EXPECT_EQ(boxes.boxes[1].title, QStringLiteral("保存"));
    // The second box reports the failure, names the path, and ends with WriteFailure's reason for
    // EISDIR.
    EXPECT_TRUE(boxes.boxes[1].text.startsWith(QStringLiteral("得点を保存できませんでした。"))) << qPrintable(boxes.boxes[1].text);
    EXPECT_TRUE(boxes.boxes[1].text.contains(scoreFilePath()));
    EXPECT_TRUE(boxes.boxes[1].text.endsWith(QStringLiteral("\n同じ名前のフォルダがあります。"))) << "why, in Japanese";
    EXPECT_EQ(readFile(scoreFilePath() + QStringLiteral("/kept")), QByteArray("previous"));
    EXPECT_TRUE(idle());
}

TEST_F(GameTest, AResultThatTheDiskHasNoRoomForIsReportedAndTheOldOneKept)
{
    QFile old(scoreFilePath());
    // An old result file with the lines for 4900 exists before the game.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write(expectedFile("4900")) > 0);
    old.close();

    form->Picture1_Click();
    hitTheMiddleHead(2);
    {
        const FileSizeLimit fullDisk(8); // the new file cannot grow past 8 bytes
        // Only the end of the game, where the result is saved, runs under the 8-byte limit;
        // leaving the block lifts it.
        tickToTheEnd();
    }

    ASSERT_EQ(boxes.boxes.size(), 3);
    EXPECT_EQ(boxes.boxes[1].title, QStringLiteral("保存"));
    EXPECT_TRUE(boxes.boxes[1].text.startsWith(QStringLiteral("得点を保存できませんでした。"))) << qPrintable(boxes.boxes[1].text);
    EXPECT_EQ(readFile(scoreFilePath()), expectedFile("4900")) << "the old result, byte for byte";
    // Only the three original files remain: no partial or temporary file is left beside the old
    // result.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{"bgm.mid", "hit.wav", "tokuten.txt"}));
}

TEST_F(GameTest, ClosingTheWindowEndsTheGameAtOnceEvenUnderTheCloseFailureBox)
{
    form->Picture1_Click();
    hitTheMiddleHead(1);
    for (int second = 0; second < 59; ++second)
        form->Timer2_Timer();
    // The music is not open, as with a file that cannot be played: the close says so in a box.
    parts.music.CloseMusic();
    boxes.boxes.clear();
    bool timersRanUnderTheBox = true;
    // Records whether either timer still ran when the close failure box appeared.
    boxes.onShow = [&](const Box &) {
        timersRanUnderTheBox = timer("Timer1")->isActive() || timer("Timer2")->isActive();
        // The box waits for the player while events go on; the last second must not come.
        QCoreApplication::processEvents();
    };

    // Closing at second 59 must stop both timers before the box, so the 60th tick never ends the
    // game.
    form->close();

    ASSERT_EQ(boxes.boxes.size(), 1) << "only the close failure";
    EXPECT_FALSE(timersRanUnderTheBox);
    EXPECT_FALSE(timer("Timer1")->isActive());
    EXPECT_FALSE(timer("Timer2")->isActive());
    // The time stays at 59: the last second never came.
    EXPECT_EQ(label("Label3")->text(), QStringLiteral("59"));
    // No result is saved for a game ended by closing.
    EXPECT_FALSE(QFile::exists(scoreFilePath()));
}

// The announcements in real message boxes, closed with their OK button as a player would.
TEST_F(GameTest, TheRealMessageBoxesShowTheAnnouncements)
{
    // Boxes go to real message boxes; a 20 ms timer clicks each one's single button as it appears.
    boxes.showWith = &parts.realBoxes;
    QList<Box> seen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Ticks with no visible box do nothing.
        if (!box || !box->isVisible())
            return;
        seen.append({box->text(), box->windowTitle()});
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_TRUE(box->buttons().first()->icon().isNull()) << "a plain OK button";
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    });
    closer.start(20);

    form->Picture1_Click();
    hitTheMiddleHead(1);
    tickToTheEnd();

    // Three real boxes are seen, with no congratulation among them for 100 points.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0], (Box{QStringLiteral("得点 100点"), QStringLiteral("得点発表")}));
    EXPECT_EQ(seen[2].title, QStringLiteral("注意"));
    EXPECT_TRUE(idle());
}

}
