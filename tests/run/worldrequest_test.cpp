/*
 * Checks what PerformWorldRequest answers for a raw request code and what it changes in the room.
 * The table sends one code to a freshly built room and compares the answer, Robik's place and
 * direction, the bricks, the mark and the counter. A second test turns the conditions round to see
 * their other answers.
 */
#include <gtest/gtest.h>

#include <optional>

#include "run/worldrequest.h"
#include "tests/world/roomtestutil.h"

namespace {

struct RequestCase {
    int code;
    // Empty for a code that is not carried out on the room; such a code must leave the room as it
    // was.
    std::optional<int> answer;
    int robotX, direction, frontBricks, mark, counter;
};

class WorldRequestTest : public ::testing::TestWithParam<RequestCase> {};

// Robik at (2, 2) facing +x, one brick in front, no mark.
TEST_P(WorldRequestTest, CarriesOutTheWorldPartOfTheRequests) {
    const RequestCase c = GetParam();
    UseRoomSettings(8, 8, 10);
    CGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    g.robotX = 2;
    g.robotY = 2;
    g.AddBrick(3, 2);
    EXPECT_EQ(PerformWorldRequest(g, c.code), c.answer);
    EXPECT_EQ(g.robotX, c.robotX);
    EXPECT_EQ(g.direction, c.direction);
    EXPECT_EQ(g.GetBricks(3, 2), c.frontBricks);
    EXPECT_EQ(g.GetMark(2, 2), c.mark);
    EXPECT_EQ(g.counter, c.counter);
}

// Code 5 turns from direction 0 to 3, so directions wrap around. Codes 3 to 7 raise the counter to
// 1; the mark codes 8 and 9 leave it at 0.
INSTANTIATE_TEST_SUITE_P(
    Codes, WorldRequestTest,
    ::testing::Values(
        RequestCase{3, 1, 2, 1, 1, 0, 1}, RequestCase{4, 1, 3, 0, 1, 0, 1},
        RequestCase{5, 1, 2, 3, 1, 0, 1}, RequestCase{6, 1, 2, 0, 2, 0, 1},
        RequestCase{7, 1, 2, 0, 0, 0, 1}, RequestCase{8, 1, 2, 0, 1, 1, 0},
        RequestCase{9, 1, 2, 0, 1, 0, 0}, RequestCase{16, 1, 2, 0, 1, 0, 0},
        RequestCase{17, 0, 2, 0, 1, 0, 0}, RequestCase{18, 0, 2, 0, 1, 0, 0},
        RequestCase{19, 1, 2, 0, 1, 0, 0}, RequestCase{0, std::nullopt, 2, 0, 1, 0, 0},
        RequestCase{1, std::nullopt, 2, 0, 1, 0, 0}, RequestCase{2, std::nullopt, 2, 0, 1, 0, 0},
        RequestCase{10, std::nullopt, 2, 0, 1, 0, 0}, RequestCase{48, std::nullopt, 2, 0, 1, 0, 0},
        RequestCase{-3, std::nullopt, 2, 0, 1, 0, 0}));

// Codes 16 and 17 answer as opposites, and so do 18 and 19; here the four answers are the reverse
// of those in the table.
TEST(WorldRequestConditions, AnswerTrueAsOne) {
    UseRoomSettings(8, 8, 10);
    CGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    g.PutMark();
    g.direction = 2;
    EXPECT_EQ(PerformWorldRequest(g, 17), 1);
    EXPECT_EQ(PerformWorldRequest(g, 18), 1);
    EXPECT_EQ(PerformWorldRequest(g, 16), 0);
    EXPECT_EQ(PerformWorldRequest(g, 19), 0);
}

}  // namespace
