/*
 * Checks the rules of the room on real CGraphics objects: stepping, turning, stacking, marks, the
 * operation counter and the notices sent to a host. The usual path is to write the process-wide
 * settings, call Init, arrange cells and Robik directly, run an operation and read the state back.
 * Init comes after the settings because the room gets its size there. Heights are in brick units,
 * a wall block being worth five, and a step depends on the difference between two stack heights.
 * Later suites cover the text and version queries, and sizes that Init must refuse.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <cstring>
#include <functional>
#include <string>

#include "base/messages.h"
#include "tests/world/roomtestutil.h"

namespace {

// An empty 8 by 8 room, 10 units high, with the default jump limit of 2. Robik starts at (0, 0)
// facing +x, so tests that don't place him act on cell (1, 0).
class RulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseRoomSettings(8, 8, 10);
        ASSERT_EQ(g.Init(), 0);
    }
    // Sets the position without taking a step, so the counter stays as it was.
    void Place(int x, int y, int dir) {
        g.robotX = x;
        g.robotY = y;
        g.direction = dir;
    }
    // Adds to whatever the cell holds. The height grows by 5 for each wall block and 1 for each
    // brick, as long as the room height of 10 allows it.
    void Stack(int x, int y, int walls, int bricks) {
        for (int i = 0; i < walls; ++i) {
            g.AddWall(x, y);
        }
        for (int i = 0; i < bricks; ++i) {
            g.AddBrick(x, y);
        }
    }
    CGraphics g{appSettings()};
};

TEST_F(RulesTest, FreshRoomIsEmptyWithRobikAtTheCornerFacingX) {
    EXPECT_EQ(g.robotX, 0);
    EXPECT_EQ(g.robotY, 0);
    EXPECT_EQ(g.direction, 0);
    EXPECT_EQ(g.counter, 0);
    EXPECT_TRUE(g.IsDrawingOn());
    EXPECT_EQ(g.IsMarkHere(), 0);
    EXPECT_TRUE(g.CanStep());
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            EXPECT_EQ(g.GetHeight(x, y) + g.GetMark(x, y), 0);
        }
    }
}

TEST_F(RulesTest, InitEmptiesAnEarlierRoom) {
    // The stack in front is 5 + 2 = 7 high, so the step below is refused but still counted. The
    // counter is thus 1 before the second Init clears it.
    Stack(1, 0, 1, 2);
    g.SetMark(3, 3, 1);
    g.Step();
    g.Init();
    EXPECT_EQ(g.GetHeight(1, 0), 0);
    EXPECT_EQ(g.GetMark(3, 3), 0);
    EXPECT_EQ(g.robotX, 0);
    EXPECT_EQ(g.counter, 0);
}

TEST(RulesSingleCell, ANarrowRoomHasNoWayForward) {
    // With a width of 1, the cell in front of the starting position is x = 1, already outside.
    UseRoomSettings(1, 3, 10);
    CGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    EXPECT_FALSE(g.CanStep());
    EXPECT_TRUE(g.IsWallAhead());
}

struct EdgeCase {
    int x, y, dir;
};

// RulesTest is already a gtest Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class EdgeTest : public RulesTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeTest, TheEdgeActsAsAWallAndStillCounts) {
    const EdgeCase c = GetParam();
    Place(c.x, c.y, c.dir);
    EXPECT_FALSE(g.IsFrontInside());
    EXPECT_TRUE(g.IsWallAhead());
    EXPECT_FALSE(g.IsBrickAhead());
    EXPECT_FALSE(g.CanStep());
    const int before = g.counter;
    g.Step();
    g.PutBrick();
    g.TakeBrick();
    g.PutWall();
    g.TakeWall();
    // Step, PutBrick and TakeBrick count even when they can do nothing; the two wall operations
    // don't count.
    EXPECT_EQ(g.counter, before + 3);
    EXPECT_EQ(g.robotX, c.x);
    EXPECT_EQ(g.robotY, c.y);
    // Looks at the whole room, so a brick or block that landed in some other cell would show.
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            EXPECT_EQ(g.GetHeight(x, y), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FourEdges, EdgeTest,
                         ::testing::Values(EdgeCase{7, 3, 0}, EdgeCase{3, 7, 1}, EdgeCase{0, 3, 2},
                                           EdgeCase{3, 0, 3}));

// Own values build the stack under Robik, front values the one before him. He moves when front
// height minus own height is less than maxJump.
struct ClimbCase {
    const char* name;
    int maxJump;
    int ownWalls, ownBricks;
    int frontWalls, frontBricks;
    bool moves;
};

class ClimbTest : public ::testing::TestWithParam<ClimbCase> {};

// The room is made here and not in a fixture because the jump limit differs by case and has to be
// set before Init.
TEST_P(ClimbTest, StepsWhenTheRiseIsBelowTheLimit) {
    const ClimbCase c = GetParam();
    UseRoomSettings(8, 8, 10, c.maxJump);
    CGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    // Init left the direction at 0, so from (2, 2) the front cell is (3, 2).
    g.robotX = 2;
    g.robotY = 2;
    for (int i = 0; i < c.ownWalls; ++i) {
        g.AddWall(2, 2);
    }
    for (int i = 0; i < c.ownBricks; ++i) {
        g.AddBrick(2, 2);
    }
    for (int i = 0; i < c.frontWalls; ++i) {
        g.AddWall(3, 2);
    }
    for (int i = 0; i < c.frontBricks; ++i) {
        g.AddBrick(3, 2);
    }
    EXPECT_EQ(g.CanStep(), c.moves);
    g.Step();
    EXPECT_EQ(g.robotX, c.moves ? 3 : 2);
    // A refused step costs one count, just like a successful one.
    EXPECT_EQ(g.counter, 1);
}

// A wall block stops him by its height alone: 5 is not below 2, but it is below 6, while a brick
// on top makes 6 and stops him again. With a block under him as well, 6 - 5 = 1 is an ordinary
// step.
INSTANTIATE_TEST_SUITE_P(Rises, ClimbTest,
                         ::testing::Values(ClimbCase{"OneBrickUp", 2, 0, 0, 0, 1, true},
                                           ClimbCase{"TwoBricksUp", 2, 0, 0, 0, 2, false},
                                           ClimbCase{"DownFromFour", 2, 0, 4, 0, 0, true},
                                           ClimbCase{"DownFromAWall", 2, 2, 0, 0, 0, true},
                                           ClimbCase{"LevelWalls", 2, 1, 0, 1, 0, true},
                                           ClimbCase{"WallStopsAtTwo", 2, 0, 0, 1, 0, false},
                                           ClimbCase{"WallClimbedAtSix", 6, 0, 0, 1, 0, true},
                                           ClimbCase{"WallPlusBrickAtSix", 6, 0, 0, 1, 1, false},
                                           ClimbCase{"OneAboveOwnWall", 2, 1, 0, 1, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RulesTest, TurningWrapsAndCountsEveryTurn) {
    for (int i = 0; i < 4; ++i) {
        g.TurnRight();
        EXPECT_EQ(g.direction, (i + 1) % 4);
    }
    EXPECT_EQ(g.counter, 4);
    // Four right turns came back to 0, so a left turn has to wrap to 3 and not go to -1.
    g.TurnLeft();
    EXPECT_EQ(g.direction, 3);
    EXPECT_EQ(g.counter, 5);
}

TEST_F(RulesTest, TurningAnyDirectionLandsOnTheSideItsRemainderNames) {
    for (int start = -9; start <= 9; ++start) {
        // In C++ the remainder of a negative number is zero or negative, hence the added 4 and the
        // second remainder. For start -9, right is -8 % 4 = 0, and left is -10 % 4 = -2, which
        // becomes 2.
        const int right = ((start + 1) % 4 + 4) % 4;
        const int left = ((start - 1) % 4 + 4) % 4;
        g.direction = start;
        g.TurnRight();
        EXPECT_EQ(g.direction, right) << start;
        g.direction = start;
        g.TurnLeft();
        EXPECT_EQ(g.direction, left) << start;
    }
}

// A step is taken exactly when the front is inside and the rise to the front cell's stack is
// below the jump limit, for Robik on every cell, on places beside the room that only a damaged
// file or a caller gives him, and facing each side or none.
TEST(RulesStep, FollowsTheRuleOnAndBesideTheRoomFacingAnyWay) {
    UseRoomSettings(5, 4, 10, 3);
    CGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    // A fixed seed gives the same stacks on every run, so a failure can be repeated. Heights go
    // from 0 to 8, which gives rises on both sides of the limit of 3.
    FillRandomStacks(g, 20261226, 8);
    // Goes two cells beyond the room on each side, so Robik also starts from places with no stack,
    // where the height reads as 0.
    for (int x = -2; x <= g.Width() + 1; ++x) {
        for (int y = -2; y <= g.Depth() + 1; ++y) {
            for (int dir = -5; dir <= 8; ++dir) {
                g.robotX = x;
                g.robotY = y;
                g.direction = dir;
                // The front must be read before Step, since a successful step moves Robik and the
                // front cell with him.
                const int frontX = g.FrontX();
                const int frontY = g.FrontY();
                const bool allowed = g.IsFrontInside() &&
                                     g.GetHeight(frontX, frontY) - g.GetHeight(x, y) < g.MaxJump();
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y) + " facing " +
                             std::to_string(dir));
                EXPECT_EQ(g.CanStep(), allowed);
                g.Step();
                EXPECT_EQ(g.robotX, allowed ? frontX : x);
                EXPECT_EQ(g.robotY, allowed ? frontY : y);
                // A step leaves the direction as it was, even a value outside 0 to 3; only turning
                // brings it back into range.
                EXPECT_EQ(g.direction, dir);
            }
        }
    }
}

TEST_F(RulesTest, FrontCellFollowsTheDirection) {
    // Indexed by direction, around (3, 3): 0 adds to x, 1 adds to y, 2 takes from x and 3 takes
    // from y.
    const int expected[4][2] = {{4, 3}, {3, 4}, {2, 3}, {3, 2}};
    for (int dir = 0; dir < 4; ++dir) {
        Place(3, 3, dir);
        EXPECT_EQ(g.FrontX(), expected[dir][0]) << dir;
        EXPECT_EQ(g.FrontY(), expected[dir][1]) << dir;
    }
}

TEST_F(RulesTest, PutBrickStopsAtTheHighestStack) {
    // One unit below the room height of 10: the first brick fits, the second is refused, and both
    // are counted.
    Stack(1, 0, 0, 9);
    g.PutBrick();
    EXPECT_EQ(g.GetBricks(1, 0), 10);
    g.PutBrick();
    EXPECT_EQ(g.GetBricks(1, 0), 10);
    EXPECT_EQ(g.counter, 2);
}

struct WallRoomCase {
    int frontWalls, frontBricks;
    bool accepts;
};

class PutWallTest : public RulesTest, public ::testing::WithParamInterface<WallRoomCase> {};

// A refused block leaves the stack as it was; there is no partial wall. The counter stays 0 in
// both outcomes.
TEST_P(PutWallTest, NeedsFiveFreeUnitsAndNeverCounts) {
    const WallRoomCase c = GetParam();
    Stack(1, 0, c.frontWalls, c.frontBricks);
    const int height = g.GetHeight(1, 0);
    g.PutWall();
    EXPECT_EQ(g.GetHeight(1, 0), c.accepts ? height + 5 : height);
    EXPECT_EQ(g.counter, 0);
}

// Height 10: a stack of 5 leaves room for a block, one of 6 does not.
INSTANTIATE_TEST_SUITE_P(FrontStacks, PutWallTest,
                         ::testing::Values(WallRoomCase{0, 0, true}, WallRoomCase{0, 5, true},
                                           WallRoomCase{0, 6, false}, WallRoomCase{1, 0, true},
                                           WallRoomCase{1, 1, false}, WallRoomCase{2, 0, false}));

// GetWalls gives the number of blocks, not their height in units. TakeBrick finds no brick on the
// block and still counts, while TakeWall removes it without counting.
TEST_F(RulesTest, TakeBrickLeavesWallBlocksAlone) {
    Stack(1, 0, 1, 0);
    g.TakeBrick();
    EXPECT_EQ(g.GetWalls(1, 0), 1);
    EXPECT_EQ(g.counter, 1);
    g.TakeWall();
    EXPECT_EQ(g.GetWalls(1, 0), 0);
    EXPECT_EQ(g.counter, 1);
}

TEST_F(RulesTest, AWallBlockGoesUnderExistingBricks) {
    Stack(1, 0, 0, 2);
    g.PutWall();
    EXPECT_EQ(g.GetWalls(1, 0), 1);
    EXPECT_EQ(g.GetBricks(1, 0), 2);
    EXPECT_EQ(g.GetHeight(1, 0), 7);
    // The brick comes off the top, leaving 5 + 1 = 6, though the wall block was put in later.
    g.TakeBrick();
    EXPECT_EQ(g.GetHeight(1, 0), 6);
}

TEST_F(RulesTest, MarksAreSetNotToggledAndNeverCount) {
    g.PutMark();
    g.PutMark();
    EXPECT_EQ(g.IsMarkHere(), 1);
    g.RemoveMark();
    g.RemoveMark();
    EXPECT_EQ(g.IsMarkHere(), 0);
    EXPECT_EQ(g.counter, 0);
    // Any nonzero value tried here is stored as a plain 1, so callers can compare marks directly.
    g.SetMark(0, 0, 5);
    EXPECT_EQ(g.IsMarkHere(), 1);
    g.SetMark(0, 0, 0);
    EXPECT_EQ(g.IsMarkHere(), 0);
}

TEST_F(RulesTest, AccessorsOutsideTheRoomAnswerZeroAndChangeNothing) {
    // One step past each side, then a pair so far out that an index made from it without a range
    // check would miss the room entirely.
    const int outside[][2] = {{-1, 0}, {0, -1}, {8, 0}, {0, 8}, {1000000, 1000000}};
    for (const auto& p : outside) {
        g.AddBrick(p[0], p[1]);
        g.AddWall(p[0], p[1]);
        g.SetMark(p[0], p[1], 1);
        g.RemoveBrick(p[0], p[1]);
        g.RemoveWall(p[0], p[1]);
        EXPECT_EQ(g.GetWalls(p[0], p[1]), 0);
        EXPECT_EQ(g.GetBricks(p[0], p[1]), 0);
        EXPECT_EQ(g.GetMark(p[0], p[1]), 0);
        EXPECT_FALSE(g.IsInside(p[0], p[1], 0));
    }
    // The third coordinate is a height and obeys the same half-open range: 0 to 9 are inside a
    // room 10 high.
    EXPECT_TRUE(g.IsInside(7, 7, 9));
    EXPECT_FALSE(g.IsInside(7, 7, 10));
    EXPECT_FALSE(g.IsInside(0, 0, -1));
}

// result is 0 when the text was copied and -1 when the call was refused; text matters only for the
// copied cases.
struct InfoCase {
    int index;
    int size;
    int result;
    const char* text;
};

class InfoTest : public ::testing::TestWithParam<InfoCase> {};

// No Init is needed, as these answers don't depend on a room. The sizes passed never exceed the
// real 64 bytes of the buffer.
TEST_P(InfoTest, CopiesOnlyWhatFits) {
    const InfoCase c = GetParam();
    CGraphics g{appSettings()};
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(g.GetInfo(c.index, buffer, c.size), c.result);
    if (c.result == 0) {
        EXPECT_STREQ(buffer, c.text);
    } else {
        // The fill character is still there, so a refused call has not begun to write.
        EXPECT_EQ(buffer[0], '#');
    }
}

// The pairs sit on either side of the smallest accepted size. For index 1 that is the 10
// characters plus the terminator, 11; index 3 wants 17 for 7 characters and index 4 wants 5 for an
// empty text, so the length alone doesn't give it. Unknown indexes are refused even with 64 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, InfoTest,
                         ::testing::Values(InfoCase{3, 16, -1, ""}, InfoCase{3, 17, 0, "1.0.0.8"},
                                           InfoCase{1, 10, -1, ""},
                                           InfoCase{1, 11, 0, "21.09.2003"}, InfoCase{4, 4, -1, ""},
                                           InfoCase{4, 5, 0, ""}, InfoCase{5, 64, -1, ""},
                                           InfoCase{-1, 64, -1, ""}, InfoCase{0, 0, -1, ""}));

// The first four values match the parts of 1.0.0.8. Indexes 4 to 7 give 0, while an index outside
// 0 to 7 gives -1, so the two can be told apart.
TEST(VersionByteTest, FourPartsThenZerosThenNothing) {
    CGraphics g{appSettings()};
    const int expected[] = {1, 0, 0, 8, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(g.GetVersionByte(i), expected[i]);
    }
    EXPECT_EQ(g.GetVersionByte(8), -1);
    EXPECT_EQ(g.GetVersionByte(-1), -1);
}

// Stands in for the window that receives counter notices. It consumes that one event type and
// passes other events on to QObject.
class CounterHost : public QObject {
  public:
    int notices = 0;

  protected:
    bool event(QEvent* e) override {
        if (e->type() == EventType(WM_COUNTER_CHANGED)) {
            ++notices;
            return true;
        }
        return QObject::event(e);
    }
};

struct CounterCase {
    const char* name;
    std::function<void(CGraphics&)> operation;
    int counted;
};

class CounterTest : public RulesTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CounterTest, CountsAndNotifiesOnlyTheCountedOperations) {
    CounterHost host;
    // Attached after the Init in SetUp, whose own notice would otherwise be counted too.
    g.SetHost(&host);
    // Away from the edges, so each operation has a real cell in front of it.
    g.robotX = 3;
    g.robotY = 3;
    GetParam().operation(g);
    // Notices are posted, not sent, and no event loop runs here; this delivers the ones waiting
    // for the host.
    QCoreApplication::sendPostedEvents(&host);
    EXPECT_EQ(g.counter, GetParam().counted);
    EXPECT_EQ(host.notices, GetParam().counted);
}

// The room is empty, so TakeNothing shows that an attempt counts without a brick to take. Wall and
// mark operations, conditions and the painting switch leave both numbers at 0.
INSTANTIATE_TEST_SUITE_P(
    Operations, CounterTest,
    ::testing::Values(CounterCase{"TurnRight", [](CGraphics& g) { g.TurnRight(); }, 1},
                      CounterCase{"TurnLeft", [](CGraphics& g) { g.TurnLeft(); }, 1},
                      CounterCase{"Step", [](CGraphics& g) { g.Step(); }, 1},
                      CounterCase{"PutBrick", [](CGraphics& g) { g.PutBrick(); }, 1},
                      CounterCase{"TakeNothing", [](CGraphics& g) { g.TakeBrick(); }, 1},
                      CounterCase{"PutWall", [](CGraphics& g) { g.PutWall(); }, 0},
                      CounterCase{"TakeWall", [](CGraphics& g) { g.TakeWall(); }, 0},
                      CounterCase{"PutMark", [](CGraphics& g) { g.PutMark(); }, 0},
                      CounterCase{"RemoveMark", [](CGraphics& g) { g.RemoveMark(); }, 0},
                      CounterCase{"Conditions",
                                  [](CGraphics& g) {
                                      g.CanStep();
                                      g.IsWallAhead();
                                      g.IsBrickAhead();
                                      g.IsMarkHere();
                                  },
                                  0},
                      CounterCase{"PaintingSwitch",
                                  [](CGraphics& g) {
                                      g.DrawingOff();
                                      g.DrawingOn();
                                  },
                                  0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RulesTest, InitResetsTheCounterAndNotifies) {
    CounterHost host;
    // Done before the host is attached, so the single notice can come only from Init, and the
    // counter has a 1 to clear.
    g.TurnRight();
    g.SetHost(&host);
    g.Init();
    QCoreApplication::sendPostedEvents(&host);
    EXPECT_EQ(g.counter, 0);
    EXPECT_EQ(host.notices, 1);
}

TEST_F(RulesTest, WithoutAHostNothingIsPosted) {
    CounterHost host;
    g.SetHost(&host);
    // A null host detaches the earlier one; counting goes on, but no notice is posted.
    g.SetHost(nullptr);
    g.Step();
    g.Init();
    QCoreApplication::sendPostedEvents(&host);
    EXPECT_EQ(host.notices, 0);
    EXPECT_EQ(g.counter, 0);
}

struct BadSizes {
    int maxX, maxY, maxZ;
};

class UnusableSizesTest : public ::testing::TestWithParam<BadSizes> {};

// After a failed Init the object must still accept each call below: operations do nothing harmful,
// heights read as 0 and the scene image is null.
TEST_P(UnusableSizesTest, InitFailsAndEverySlotStaysSafe) {
    AppSettings& settings = appSettings();
    settings = AppSettings{};
    settings.MaxX = GetParam().maxX;
    settings.MaxY = GetParam().maxY;
    settings.MaxZ = GetParam().maxZ;
    CSceneGraphics g{appSettings()};
    EXPECT_EQ(g.Init(), -1);
    EXPECT_FALSE(g.HasRoom());
    g.Step();
    g.PutBrick();
    g.TakeBrick();
    g.PutWall();
    g.TakeWall();
    g.PutMark();
    g.TurnLeft();
    g.RedrawAll();
    g.DrawRobot(0, 0, 1);
    EXPECT_EQ(g.GetHeight(0, 0), 0);
    EXPECT_TRUE(g.SceneImage().isNull());
    // The record is shared by the whole process, so the bad sizes must not reach later tests. The
    // checks above are EXPECT, not ASSERT, so a failed one doesn't skip this line.
    settings = AppSettings{};
}

// One case each for a zero width, a negative depth, a MaxZ of 6 that leaves no height (16 gives 10
// elsewhere), and a width and a height that are too large.
INSTANTIATE_TEST_SUITE_P(Settings, UnusableSizesTest,
                         ::testing::Values(BadSizes{0, 8, 16}, BadSizes{8, -3, 16},
                                           BadSizes{8, 8, 6}, BadSizes{5000, 8, 16},
                                           BadSizes{8, 8, 1 << 30}));

}  // namespace
