/*
 * Checks how a request code from a running program is carried out on the world, and what comes
 * back: the answer, whether to repaint and how long to wait. The delay rules are tested by
 * themselves from a table of settings. The other tests send codes through Perform to a freshly
 * initialised CGraphics, then look at the outcome and at the world, whose state and fast mode
 * carry over from one request to the next within a test.
 */
#include "run/hostrequest.h"

#include <gtest/gtest.h>

#include "base/appsettings.h"
#include "lang/host.h"
#include "tests/scopedsettings.h"
#include "world/graphics.h"

namespace {

// One row of settings with the two delays expected from them. With SlowDown at 300 in fast mode,
// SpeedInFastMode 0 gives a step delay of 0 and 1 gives 300; SpeedForSlowFast decides in the same
// way about the other delay.
struct DelayCase {
    const char* name;
    int slowDown;
    int speedInFastMode;
    int speedForSlowFast;
    int fastMode;
    int stepDelay;      // codes 3..9 and unknown codes
    int slowFastDelay;  // codes 32 and 33
};

class DelayRules : public testing::TestWithParam<DelayCase> {};

TEST_P(DelayRules, FollowTheSpeedSettings) {
    const DelayCase& c = GetParam();
    AppSettings settings;
    settings.SlowDown = c.slowDown;
    settings.SpeedInFastMode = c.speedInFastMode;
    settings.SpeedForSlowFast = c.speedForSlowFast;
    EXPECT_EQ(RunDelay(c.fastMode, settings), c.stepDelay);
    EXPECT_EQ(SlowFastDelay(settings), c.slowFastDelay);
}

INSTANTIATE_TEST_SUITE_P(Settings, DelayRules,
                         testing::Values(DelayCase{"NoSlowDownNeverWaits", 0, 1, 1, 0, 0, 0},
                                         DelayCase{"NoSlowDownInFastMode", 0, 1, 1, 1, 0, 0},
                                         DelayCase{"SlowModeWaits", 300, 0, 0, 0, 300, 0},
                                         DelayCase{"FastModeSkipsTheWait", 300, 0, 1, 1, 0, 300},
                                         DelayCase{"FastModeWaitsWhenAsked", 300, 1, 0, 1, 300, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class HostRequests : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(graphics.Init(), 0); }
    std::optional<HostOutcome> Perform(int code, int running = 1) {
        // fastMode is the fixture's own variable, and the fast and slow codes change it; later
        // calls see the new value.
        return PerformHostRequest(graphics, code, fastMode, running, settings);
    }

    // Init reads the room sizes from the process-wide settings.
    ScopedAppSettings processSettings;
    CGraphics graphics{appSettings()};
    // Apart from the process-wide settings: a test changes the delays here without touching what
    // graphics was built from.
    AppSettings settings;
    int fastMode = 0;
};

TEST_F(HostRequests, WorldOperationsAnswerOneAndRepaintEvenWhenBlocked) {
    // Takes the codes from first to last as one unbroken range.
    for (int code = kHostTurnRight; code <= kHostRemoveMark; ++code) {
        const auto outcome = Perform(code);
        ASSERT_TRUE(outcome) << code;
        EXPECT_EQ(outcome->answer, 1) << code;
        EXPECT_TRUE(outcome->repaint) << code;
    }
    graphics.direction = 2;  // facing the room's edge
    const auto blocked = Perform(kHostStep);
    // A step against the edge answers 1 like one that succeeds, so the answer does not tell
    // whether Robik moved.
    EXPECT_EQ(blocked->answer, 1);
}

TEST_F(HostRequests, ConditionsAnswerTheWorldWithoutRepaintOrDelay) {
    // Set above zero so that the delay of 0 expected below comes from the kind of code, not from
    // the settings.
    settings.SlowDown = 300;
    EXPECT_EQ(Perform(kHostIsFree)->answer, 1);
    EXPECT_EQ(Perform(kHostIsWall)->answer, 0);
    EXPECT_EQ(Perform(kHostIsMark)->answer, 0);
    // The world is changed directly, not by a request, so the conditions are tested against a
    // known state.
    graphics.PutBrick();
    EXPECT_EQ(Perform(kHostIsBrick)->answer, 1);
    graphics.PutMark();
    for (int code = kHostIsFree; code <= kHostIsBrick; ++code) {
        const auto outcome = Perform(code);
        EXPECT_FALSE(outcome->repaint) << code;
        EXPECT_EQ(outcome->delayMs, 0) << code;
    }
    EXPECT_EQ(Perform(kHostIsMark)->answer, 1);
}

TEST_F(HostRequests, FastAndSlowSwitchPaintingAndFastMode) {
    const auto fast = Perform(kHostSetFast);
    EXPECT_EQ(fastMode, 1);
    // Fast mode turns painting off, which is why this outcome asks for no repaint, while the way
    // back asks for one.
    EXPECT_FALSE(graphics.IsDrawingOn());
    EXPECT_FALSE(fast->repaint);
    const auto slow = Perform(kHostSetSlow);
    EXPECT_EQ(fastMode, 0);
    EXPECT_TRUE(graphics.IsDrawingOn());
    EXPECT_TRUE(slow->repaint);
    EXPECT_EQ(slow->answer, 1);
}

TEST_F(HostRequests, AskContinueFollowsRunning) {
    EXPECT_EQ(Perform(kHostAskContinue, 1)->answer, 0);
    EXPECT_EQ(Perform(kHostAskContinue, 0)->answer, kStopAnswer);
    EXPECT_FALSE(Perform(kHostAskContinue, 1)->repaint);
}

TEST_F(HostRequests, UnknownCodesRepaintDelayAndAnswerOne) {
    settings.SlowDown = 50;
    // Codes from the gaps between the known ones and far beyond them; kStopAnswer is an answer,
    // and as a request it is just another unknown code.
    for (int code : {0, 10, 15, 20, 31, 34, 47, 49, 1000, kStopAnswer}) {
        const auto outcome = Perform(code);
        ASSERT_TRUE(outcome) << code;
        EXPECT_EQ(outcome->answer, 1) << code;
        EXPECT_TRUE(outcome->repaint) << code;
        EXPECT_EQ(outcome->delayMs, 50) << code;
    }
    // Ten requests went through and none was counted as an operation.
    EXPECT_EQ(graphics.counter, 0);
}

// Run started, run ended and the nine run errors are the window's to answer, in its own order
// (the button, painting back on, the error dialog): carrying any of them out here as well would
// move Robik, count an operation or switch painting behind the window's back. Their neighbours
// are ordinary codes, carried out.
TEST_F(HostRequests, TheWindowsOwnCodesAreLeftToIt) {
    const struct {
        int code;
        bool windowsOwn;
    } cases[] = {
        {kHostRunStarted, true},
        {kHostRunEnded, true},
        {-1, true},
        {-2, true},
        {-3, true},
        {-4, true},
        {-5, true},
        {-6, true},
        {-7, true},
        {-8, true},
        {-9, true},
        {0, false},
        {kHostTurnRight, false},
        {-10, false},
        {kStopAnswer, false},
    };
    for (const auto& c : cases) {
        // A new world for each code, since the ordinary ones among them may change it.
        ASSERT_EQ(graphics.Init(), 0);
        graphics.PutBrick();
        // Set after PutBrick, so the expected 5 does not depend on whether placing the brick
        // counts.
        graphics.counter = 5;
        graphics.DrawingOff();
        // Taking the rectangle empties it, so one found afterwards must come from the request.
        graphics.TakeDirtyRect();
        fastMode = 1;
        const std::optional<HostOutcome> outcome = Perform(c.code);
        EXPECT_EQ(!outcome, c.windowsOwn) << c.code;
        // Ordinary codes are carried out and may change the world, so for them only the presence
        // of an outcome is checked.
        if (!c.windowsOwn) {
            continue;
        }
        // From here on each value must be as it was set above, with direction 0 and the one brick
        // at (1, 0) still as they were before the request.
        EXPECT_EQ(graphics.counter, 5) << c.code;
        EXPECT_EQ(graphics.direction, 0) << c.code;
        EXPECT_EQ(graphics.GetBricks(1, 0), 1) << c.code;
        EXPECT_FALSE(graphics.IsDrawingOn()) << c.code;
        EXPECT_FALSE(graphics.TakeDirtyRect()) << c.code;
        EXPECT_EQ(fastMode, 1) << c.code;
    }
}

}  // namespace
