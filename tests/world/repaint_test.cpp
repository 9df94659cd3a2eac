#include <gtest/gtest.h>

#include <QImage>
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
    CGraphics g;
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

}  // namespace
