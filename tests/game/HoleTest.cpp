// SPDX-License-Identifier: GPL-3.0-or-later
// A hole's random rise and fall, its hit countdown and what it paints, driven by scripted values.
#include "game/Class1.h"
#include "game/HoleCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

namespace {

// Hands out scripted values; drawing more than the script holds fails the test.
struct Script
{
    // Values are handed out front first; drawn counts every call, including calls made after the
    // script runs out.
    std::deque<float> values;
    int drawn = 0;

    // The lambda captures this, so the Script must outlive every hole given its source; holes
    // given the same Script share one queue in call order. An empty queue fails the test and
    // returns 0.99f, which is above both thresholds in the cases below, so the extra draw leaves
    // the frame where it was.
    Class1::RandomSource source()
    {
        return [this] {
            ++drawn;
            if (values.empty()) {
                ADD_FAILURE() << "the hole drew more values than scripted";
                return 0.99f;
            }
            const float value = values.front();
            values.pop_front();
            return value;
        };
    }
};

// One copySprite call; the defaulted equality lets whole vectors of copies be compared in
// expectations.
struct Copy
{
    std::int16_t sourceX, x, y;
    bool operator==(const Copy &) const = default;
};

struct CanvasRecorder : HoleCanvas
{
    std::vector<Copy> copies;
    void copySprite(std::int16_t sourceX, std::int16_t x, std::int16_t y) override { copies.push_back({sourceX, x, y}); }
};

// nextafter toward zero gives the largest float below each threshold, so these cases and the exact
// 0.2f and 0.4f cases together pin the comparisons as strictly less than.
const float justBelow02 = std::nextafter(0.2f, 0.0f);
const float justBelow04 = std::nextafter(0.4f, 0.0f);

struct StepCase
{
    const char *name;
    std::int16_t before;
    std::vector<float> values; // exactly the values the step must draw
    std::int16_t after;
};

class HoleStep : public testing::TestWithParam<StepCase>
{
};

// The expected copy's source x is the new frame times 32; for example, ending in frame 2 means one
// copy from x 64 to the hole's (90, 150).
TEST_P(HoleStep, TakesItsValuesAndMovesAsTheRulesSay)
{
    const StepCase &step = GetParam();
    Script script{{step.values.begin(), step.values.end()}};
    CanvasRecorder canvas;
    Class1 hole(&canvas, script.source());
    hole.X = 90;
    hole.Y = 150;
    hole.frame = step.before;

    hole.Task();

    EXPECT_EQ(hole.frame, step.after);
    EXPECT_EQ(script.drawn, int(step.values.size()));
    ASSERT_EQ(canvas.copies.size(), 1u) << "every step paints the hole once";
    EXPECT_EQ(canvas.copies[0], (Copy{std::int16_t(step.after * 32), 90, 150}));
}

// In these cases Empty rises below 0.2, Peeking rises below 0.2 with one draw or else draws again
// and sinks below 0.4, Up sinks below 0.4, and Hit draws nothing; each case's name becomes its
// test name.
INSTANTIATE_TEST_SUITE_P(Transitions, HoleStep,
    testing::Values(
        StepCase{"EmptyRisesBelowTwoTenths", 0, {justBelow02}, 1},
        StepCase{"EmptyStaysAtExactlyTwoTenths", 0, {0.2f}, 0},
        StepCase{"EmptyStaysAbove", 0, {0.9f}, 0},
        StepCase{"PeekingRisesWithoutASecondDraw", 1, {justBelow02}, 2},
        StepCase{"PeekingSinksOnTheSecondDraw", 1, {0.2f, justBelow04}, 0},
        StepCase{"PeekingStaysAtExactlyFourTenths", 1, {0.5f, 0.4f}, 1},
        StepCase{"UpSinksBelowFourTenths", 2, {justBelow04}, 0},
        StepCase{"UpStaysAtExactlyFourTenths", 2, {0.4f}, 2},
        StepCase{"HitDrawsNothing", 3, {}, 3}),
    [](const testing::TestParamInfo<StepCase> &info) { return info.param.name; });

// Both holes share one script, so the rising first hole takes only 0.1 and the second hole's step
// draws 0.3.
TEST(Hole, APeekingHeadThatRisesLeavesTheNextValueToTheNextHole)
{
    Script script{{0.1f, 0.3f}};
    Class1 first(nullptr, script.source());
    Class1 second(nullptr, script.source());
    first.frame = Class1::kPeeking;

    first.Task();
    second.Task();

    EXPECT_EQ(first.frame, Class1::kUp);
    EXPECT_EQ(second.frame, Class1::kEmpty) << "0.3 went to the second hole and does not raise it";
    EXPECT_TRUE(script.values.empty());
}

// Frames painted by successive steps of a hole in the hit state.
std::vector<std::int16_t> stepsUntilEmpty(Class1 &hole, CanvasRecorder &canvas)
{
    // The loop is capped at ten steps so that a hole that never leaves Hit still ends the test;
    // source x divided by 32 turns each copy back into its frame.
    canvas.copies.clear();
    for (int step = 0; step < 10 && hole.frame == Class1::kHit; ++step)
        hole.Task();
    std::vector<std::int16_t> frames;
    for (const Copy &copy : canvas.copies)
        frames.push_back(std::int16_t(copy.sourceX / 32));
    return frames;
}

// The script is empty, so any draw made during the hit fails the test.
TEST(Hole, AHitShowsTheKnockedOutFaceForSixSteps)
{
    CanvasRecorder canvas;
    Script script;
    Class1 hole(&canvas, script.source());
    hole.frame = Class1::kHit;

    EXPECT_EQ(stepsUntilEmpty(hole, canvas), (std::vector<std::int16_t>{3, 3, 3, 3, 3, 0}));

    hole.frame = Class1::kHit; // the next hit lasts as long again
    EXPECT_EQ(stepsUntilEmpty(hole, canvas).size(), 6u);
}

TEST(Hole, AResetDuringAHitShortensThatHolesNextHitOnce)
{
    CanvasRecorder canvas;
    Script script;
    Class1 hole(&canvas, script.source());
    hole.frame = Class1::kHit;
    // Setting the frame directly below does not restart the countdown, so the next hit resumes it
    // at 3.
    for (int step = 0; step < 3; ++step) // countdown 5, 4, 3
        hole.Task();
    hole.frame = Class1::kEmpty; // the field is reset from outside

    hole.frame = Class1::kHit;
    EXPECT_EQ(stepsUntilEmpty(hole, canvas), (std::vector<std::int16_t>{3, 3, 0}));

    hole.frame = Class1::kHit;
    // The countdown is back to its full length once the shortened hit has ended.
    EXPECT_EQ(stepsUntilEmpty(hole, canvas).size(), 6u);
}

TEST(Hole, DrawCopiesTheFrameItShowsToItsPlace)
{
    CanvasRecorder canvas;
    // Draw needs no random source, so the hole is built with the canvas alone.
    Class1 hole(&canvas);
    hole.X = 150;
    hole.Y = 30;
    for (std::int16_t frame = 0; frame < 4; ++frame) {
        hole.frame = frame;
        hole.Draw();
    }
    EXPECT_EQ(canvas.copies, (std::vector<Copy>{{0, 150, 30}, {32, 150, 30}, {64, 150, 30}, {96, 150, 30}}));
}

}
