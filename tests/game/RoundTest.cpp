// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of one round without a window: the clock to 60, hits on raised heads only, the 16-bit
// limits, reset, the author's record and the result file's text.
#include "game/Class1.h"
#include "game/Round.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A round with hits points scored, hit on a raised head each time.
Round roundWithHits(int hits)
{
    Round round;
    Class1 hole;
    for (int i = 0; i < hits; ++i) {
        hole.frame = Class1::kUp;
        round.hit(hole);
    }
    return round;
}

TEST(Round, TheClockEndsTheGameOnTheTickThatReachesSixtyAndHoldsAtItsLimit)
{
    const struct
    {
        int ticks;
        std::int16_t elapsed;
        std::vector<int> endingTicks; // which of the ticks said the game ended
    } cases[] = {
        {0, 0, {}},
        {1, 1, {}},
        {59, 59, {}},
        {60, 60, {60}},
        {61, 61, {60}},          // left running, the clock goes on and does not end again
        {32767, 32767, {60}},
        {40000, 32767, {60}},    // held at the 16-bit limit instead of wrapping to negative
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ticks);
        Round round;
        round.start();
        std::vector<int> ended;
        for (int tick = 1; tick <= c.ticks; ++tick)
            if (round.tick())
                ended.push_back(tick);
        EXPECT_EQ(round.elapsedSeconds(), c.elapsed);
        EXPECT_EQ(ended, c.endingTicks);
        EXPECT_EQ(round.score(), 0);
    }
}

TEST(Round, OnlyAFullyRaisedHeadIsHitAndScoresAHundred)
{
    const struct
    {
        std::int16_t frame;
        bool hit;
        std::int16_t frameAfter;
    } cases[] = {
        {Class1::kEmpty, false, Class1::kEmpty},
        {Class1::kPeeking, false, Class1::kPeeking},
        {Class1::kUp, true, Class1::kHit},
        {Class1::kHit, false, Class1::kHit}, // a knocked-out face does not score twice
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frame);
        Round round;
        Class1 hole;
        hole.frame = c.frame;
        EXPECT_EQ(round.hit(hole), c.hit);
        EXPECT_EQ(hole.frame, c.frameAfter);
        EXPECT_EQ(round.score(), c.hit ? 100 : 0);
        EXPECT_EQ(round.scoreText(), c.hit ? QStringLiteral("100") : QStringLiteral("0"));
        EXPECT_EQ(round.elapsedSeconds(), 0);
    }
}

TEST(Round, TheScoreHoldsAtItsSixteenBitLimit)
{
    const struct
    {
        int hits;
        std::int16_t score;
    } cases[] = {{48, 4800}, {327, 32700}, {328, 32767}, {400, 32767}};
    for (const auto &c : cases)
        EXPECT_EQ(roundWithHits(c.hits).score(), c.score) << c.hits << " hits";
}

TEST(Round, StartStopAndResetAreSeparateSteps)
{
    Round round = roundWithHits(3);
    EXPECT_FALSE(round.isRunning()) << "a round starts idle";
    round.start();
    for (int tick = 0; tick < 7; ++tick)
        round.tick();
    EXPECT_TRUE(round.isRunning());

    // The end of a game stops the round first and announces its numbers, then resets them.
    round.stop();
    EXPECT_FALSE(round.isRunning());
    EXPECT_EQ(round.elapsedSeconds(), 7);
    EXPECT_EQ(round.score(), 300);
    round.reset();
    EXPECT_EQ(round.elapsedSeconds(), 0);
    EXPECT_EQ(round.score(), 0);
    EXPECT_EQ(round.scoreText(), QStringLiteral("0"));

    // The next game counts from zero again.
    round.start();
    EXPECT_FALSE(round.tick());
    EXPECT_EQ(round.elapsedSeconds(), 1);
}

TEST(Round, OnlyAScoreAboveTheAuthorsRecordBeatsItAndTheResultFileSaysSo)
{
    const QString below = QStringLiteral("作者以下。まだまだだ。がんばれ。");
    const QString above = QStringLiteral("作者以上の腕前です。すごい。");
    const struct
    {
        int hits;
        const char *score;
        bool beats;
    } cases[] = {{0, "0", false}, {47, "4700", false}, {48, "4800", false}, {49, "4900", true}, {400, "32767", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.score);
        const Round round = roundWithHits(c.hits);
        EXPECT_EQ(round.scoreText(), QString::fromLatin1(c.score));
        EXPECT_EQ(round.beatsAuthor(), c.beats);
        EXPECT_EQ(round.scoreFileText(), QStringLiteral("前回の記録 : ") + QString::fromLatin1(c.score)
                      + QStringLiteral("\r\n") + (c.beats ? above : below) + QStringLiteral("\r\n"));
    }
}

}
