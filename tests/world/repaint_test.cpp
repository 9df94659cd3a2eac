#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <random>
#include <string>

#include "tests/world/roomtestutil.h"

namespace {

// The cheap repaint after each operation must leave the very scene a full RedrawAll paints.
struct RoomCase {
    const char* name;
    int maxX, maxY, height, maxJump;
    int tallest;  // -1: every stack full
    std::uint32_t seed;
};

class RepaintTest : public ::testing::TestWithParam<RoomCase> {};

std::string FirstDifference(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "none";
}

TEST_P(RepaintTest, OperationsRepaintTheSamePixelsAsAFullRedraw) {
    const RoomCase c = GetParam();
    UseRoomSettings(c.maxX, c.maxY, c.height, c.maxJump);
    CSceneGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    if (c.tallest < 0) {
        FillFull(g);
    } else {
        FillRandomStacks(g, c.seed, c.tallest);
    }
    g.robotX = c.maxX / 2;
    g.robotY = c.maxY / 2;
    g.RedrawAll();

    std::mt19937 random(c.seed);
    const char* names[] = {"Step",    "TurnLeft", "TurnRight", "PutBrick",  "TakeBrick",
                           "PutWall", "TakeWall", "PutMark",   "RemoveMark"};
    for (int i = 0; i < 150; ++i) {
        const int op = static_cast<int>(random() % 12);
        switch (op) {
            case 0:
            case 9:
            case 10:
                g.Step();
                break;
            case 1:
                g.TurnLeft();
                break;
            case 2:
            case 11:
                g.TurnRight();
                break;
            case 3:
                g.PutBrick();
                break;
            case 4:
                g.TakeBrick();
                break;
            case 5:
                g.PutWall();
                break;
            case 6:
                g.TakeWall();
                break;
            case 7:
                g.PutMark();
                break;
            case 8:
                g.RemoveMark();
                break;
        }
        const QImage cheap = g.SceneImage();
        g.RedrawAll();
        const QImage full = g.SceneImage();
        ASSERT_EQ(cheap, full) << "operation " << i << " (" << names[op < 9 ? op : 0]
                               << ") first difference at " << FirstDifference(cheap, full);
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, RepaintTest,
                         ::testing::Values(RoomCase{"EmptyDefault", 8, 8, 10, 2, 0, 1},
                                           RoomCase{"LowStacks", 8, 8, 10, 2, 3, 2},
                                           RoomCase{"RandomStacks", 8, 8, 10, 4, 10, 3},
                                           RoomCase{"ClimberOnWalls", 10, 5, 12, 7, 12, 4},
                                           RoomCase{"LargestRandom", 20, 20, 20, 3, 20, 5},
                                           RoomCase{"LargestFull", 20, 20, 20, 2, -1, 6},
                                           RoomCase{"SingleCell", 1, 1, 1, 2, 1, 7},
                                           RoomCase{"OneRow", 12, 1, 6, 3, 6, 8},
                                           RoomCase{"OneColumn", 1, 12, 6, 3, 6, 9},
                                           RoomCase{"LowCeiling", 6, 9, 1, 2, 1, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// Scripted sequences aimed at the places where a repaint of the changed area alone could go
// wrong. Letters: S step, L left, R right, P put brick, T take brick, W put wall, w take wall,
// M mark, m remove mark, F painting off, O painting on.
struct ScriptCase {
    const char* name;
    int maxX, maxY, height, maxJump;
    std::function<void(CGraphics&)> build;
    int robotX, robotY, direction;
    const char* script;
};

class RepaintScriptTest : public ::testing::TestWithParam<ScriptCase> {};

void Raise(CGraphics& g, int x, int y, int walls, int bricks) {
    for (int i = 0; i < walls; ++i) {
        g.AddWall(x, y);
    }
    for (int i = 0; i < bricks; ++i) {
        g.AddBrick(x, y);
    }
}

void Perform(CGraphics& g, char op) {
    switch (op) {
        case 'S':
            g.Step();
            break;
        case 'L':
            g.TurnLeft();
            break;
        case 'R':
            g.TurnRight();
            break;
        case 'P':
            g.PutBrick();
            break;
        case 'T':
            g.TakeBrick();
            break;
        case 'W':
            g.PutWall();
            break;
        case 'w':
            g.TakeWall();
            break;
        case 'M':
            g.PutMark();
            break;
        case 'm':
            g.RemoveMark();
            break;
        case 'F':
            g.DrawingOff();
            break;
        case 'O':
            g.DrawingOn();
            break;
        default:
            FAIL() << "unknown operation " << op;
    }
}

TEST_P(RepaintScriptTest, EveryStepLeavesTheFullRedrawsPicture) {
    const ScriptCase& c = GetParam();
    UseRoomSettings(c.maxX, c.maxY, c.height, c.maxJump);
    CSceneGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    c.build(g);
    g.robotX = c.robotX;
    g.robotY = c.robotY;
    g.direction = c.direction;
    g.RedrawAll();
    const std::string script = c.script;
    for (std::size_t i = 0; i < script.size(); ++i) {
        Perform(g, script[i]);
        if (!g.IsDrawingOn()) {
            continue;  // a full redraw now would paint what painting off keeps back
        }
        const QImage cheap = g.SceneImage();
        g.RedrawAll();
        const QImage full = g.SceneImage();
        ASSERT_EQ(cheap, full) << "after " << script.substr(0, i + 1) << " first difference at "
                               << FirstDifference(cheap, full);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, RepaintScriptTest,
    ::testing::Values(
        // Full stacks on every side: Robik's figure is cut by the stacks painted after him.
        ScriptCase{"TallStacksAroundRobik", 8, 8, 10, 2,
                   [](CGraphics& g) {
                       Raise(g, 4, 3, 2, 0);
                       Raise(g, 3, 4, 1, 5);
                       Raise(g, 4, 4, 2, 0);
                       Raise(g, 2, 3, 0, 10);
                       Raise(g, 3, 2, 1, 4);
                       Raise(g, 5, 5, 2, 0);
                   },
                   3, 3, 0, "TTTTTPPPRTTTPPRRWwWRSLSRSTPMRRRSm"},
        // Marks under bricks and under Robik, covered and uncovered again.
        ScriptCase{"MarksUnderBricks", 6, 6, 6, 3,
                   [](CGraphics& g) {
                       g.SetMark(2, 1, 1);
                       g.SetMark(3, 2, 1);
                       Raise(g, 3, 2, 0, 1);
                   },
                   1, 1, 0, "PPTMSMRPPLSTTTLLSmRSMLTTPW"},
        // Walls stacked under bricks in front, up to the ceiling and off again.
        ScriptCase{"WallsUnderBricks", 5, 5, 11, 7, [](CGraphics& g) { Raise(g, 3, 2, 0, 3); }, 2,
                   2, 0, "WWPPPPwwwTTSLLSRRWSW"},
        // Along the edges and in the corners, where the room's back walls meet the stacks.
        ScriptCase{"EdgesAndCorners", 4, 3, 5, 6,
                   [](CGraphics& g) {
                       Raise(g, 0, 1, 1, 0);
                       Raise(g, 1, 0, 0, 5);
                       Raise(g, 3, 2, 1, 0);
                   },
                   0, 0, 0, "TTTTTPSLSSSLWRRSSSSRSSSWPRRSMSLLLTTSS"},
        // A ceiling of one brick: Robik's figure reaches the top of the scene.
        ScriptCase{"OneBrickCeiling", 3, 3, 1, 2, [](CGraphics&) {}, 1, 1, 0, "PSTSPRPRPRPSSLSLSM"},
        // Changes while painting is off show in full after it is on again.
        ScriptCase{"PaintingOffThenOn", 8, 8, 10, 2, [](CGraphics& g) { Raise(g, 5, 4, 1, 3); }, 3,
                   3, 0, "FSPPRSMLSTOSSFRRSSPOLPTFO"},
        // A climber that stands on a wall column beside a taller one.
        ScriptCase{"ClimbingWalls", 6, 6, 15, 8,
                   [](CGraphics& g) {
                       Raise(g, 2, 2, 1, 0);
                       Raise(g, 3, 3, 2, 4);
                       Raise(g, 2, 3, 3, 0);
                   },
                   1, 2, 0, "SMRSLSRTTTTSLPPPPWRRSSLSS"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
