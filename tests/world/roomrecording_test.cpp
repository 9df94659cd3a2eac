#include <gtest/gtest.h>

#include <QImage>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/world/roomtestutil.h"
#include "world/pathtrail.h"
#include "world/roomhistory.h"
#include "world/roomrecording.h"
#include "world/roomreplay.h"
#include "world/scenegraphics.h"
#include "world/scenepicture.h"

namespace {

// One letter an operation: S step, L left, R right, P put a brick, T take one, C check (mark),
// U uncheck.
RoomOperation OperationOf(char letter) {
    switch (letter) {
        case 'S':
            return RoomOperation::Step;
        case 'L':
            return RoomOperation::TurnLeft;
        case 'R':
            return RoomOperation::TurnRight;
        case 'P':
            return RoomOperation::PutBrick;
        case 'T':
            return RoomOperation::TakeBrick;
        case 'C':
            return RoomOperation::PutMark;
        default:
            return RoomOperation::RemoveMark;
    }
}

// A 5 x 4 room of height 6 with a brick, a stack too high to climb, a wall block and a mark,
// Robik at (1, 1) facing +x; the counter starts at 3, as a run may find it.
void BuildRoom(CGraphics& room) {
    UseRoomSettings(5, 4, 6);
    ASSERT_EQ(room.Init(), 0);
    room.AddBrick(2, 1);
    room.AddBrick(1, 2);
    room.AddBrick(1, 2);
    room.AddWall(3, 3);
    room.SetMark(0, 1, 1);
    room.robotX = 1;
    room.robotY = 1;
    room.counter = 3;
}

// Carries out and records `operations`, keeping the room after each prefix of them.
std::vector<RoomData> RecordRun(CGraphics& room, RoomRecording& recording,
                                const std::vector<RoomOperation>& operations) {
    std::vector<RoomData> after{TakeSnapshot(room)};
    recording.Start(room);
    std::uint32_t place = 0;
    for (const RoomOperation operation : operations) {
        recording.Record(operation, place++, room);
        PerformRoomOperation(room, operation);
        after.push_back(TakeSnapshot(room));
    }
    recording.Finish();
    return after;
}

std::vector<RoomOperation> OperationsOf(const std::string& letters) {
    std::vector<RoomOperation> operations;
    for (const char letter : letters) {
        operations.push_back(OperationOf(letter));
    }
    return operations;
}

std::vector<RoomOperation> RandomOperations(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    const std::string letters = "SSSSLRPTCU";
    std::vector<RoomOperation> operations;
    for (std::size_t i = 0; i < count; ++i) {
        operations.push_back(OperationOf(letters[random() % letters.size()]));
    }
    return operations;
}

class RunReplayCases : public ::testing::TestWithParam<const char*> {
  protected:
    void TearDown() override { appSettings() = AppSettings{}; }
};

// The room at each position is the room the run's first that many operations made, whichever
// position was shown before it.
TEST_P(RunReplayCases, EveryPositionIsTheRoomAfterThatManyOperations) {
    CGraphics room{appSettings()};
    BuildRoom(room);
    RoomRecording recording;
    const std::vector<RoomData> after = RecordRun(room, recording, OperationsOf(GetParam()));
    ASSERT_EQ(recording.FirstPosition(), 0u);
    ASSERT_EQ(recording.LastPosition(), after.size() - 1);
    std::vector<std::size_t> order;
    for (std::size_t p = 0; p < after.size(); ++p) {
        order.push_back(p);
    }
    for (std::size_t p = after.size(); p-- > 0;) {
        order.push_back(p);
    }
    std::mt19937 random(7);
    for (int i = 0; i < 40; ++i) {
        order.push_back(random() % after.size());
    }
    for (const std::size_t p : order) {
        SCOPED_TRACE(p);
        EXPECT_EQ(recording.StateAt(p), after[p]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunReplayCases,
    ::testing::Values("", "S", "SSSS",          // to the edge and against it
                      "RSSSLSPTTT",             // down, a brick put, taken, nothing to take
                      "SLSRS",                  // onto one brick, then on
                      "RSSLS",                  // against the stack too high
                      "LLSCRRSUCUU",            // marks, which do not count
                      "RRRRLLLL", "PPPPPPPPPP"  // a stack up to the room's height
                      ));

TEST(RunRecordingTest, SeeksBackAndForthAcrossCheckpoints) {
    CGraphics room{appSettings()};
    BuildRoom(room);
    RoomRecording recording;
    const std::vector<RoomData> after =
        RecordRun(room, recording, RandomOperations(3 * RoomRecording::kChunkOperations + 17, 11));
    std::mt19937 random(5);
    const std::size_t chunk = RoomRecording::kChunkOperations;
    std::vector<std::size_t> order = {after.size() - 1, 0,         chunk,     chunk - 1, chunk + 1,
                                      2 * chunk,        chunk - 1, 3 * chunk, 1};
    for (int i = 0; i < 200; ++i) {
        order.push_back(random() % after.size());
        order.push_back(order.back() + 1 < after.size() ? order.back() + 1 : 0);
    }
    for (const std::size_t p : order) {
        SCOPED_TRACE(p);
        ASSERT_EQ(recording.StateAt(p), after[p]);
    }
    // Beyond either end the nearest end is shown.
    EXPECT_EQ(recording.StateAt(after.size() + 100), after.back());
    appSettings() = AppSettings{};
}

TEST(RunRecordingTest, EachPositionKnowsTheWordOfTheOperationThatMadeIt) {
    CGraphics room{appSettings()};
    BuildRoom(room);
    RoomRecording recording;
    RecordRun(room, recording, RandomOperations(RoomRecording::kChunkOperations + 5, 3));
    EXPECT_EQ(recording.PlaceAt(0), RoomRecording::kNoPlace);
    for (const std::size_t p : {std::size_t{1}, RoomRecording::kChunkOperations,
                                RoomRecording::kChunkOperations + 1, recording.LastPosition()}) {
        EXPECT_EQ(recording.PlaceAt(p), p - 1) << p;
    }
    EXPECT_EQ(recording.PlaceAt(recording.LastPosition() + 1), RoomRecording::kNoPlace);
    appSettings() = AppSettings{};
}

// The counter reset while the run goes on (the one room change a run allows besides its own)
// counts on from the next operation; a position shows the room right after its operation.
TEST(RunRecordingTest, ACounterResetDuringTheRunIsReplayedWhereItHappened) {
    CGraphics room{appSettings()};
    BuildRoom(room);
    RoomRecording recording;
    recording.Start(room);
    std::vector<int> counters{room.counter};
    const std::vector<RoomOperation> operations =
        RandomOperations(RoomRecording::kChunkOperations + 10, 4);
    const std::set<std::size_t> resets = {2, 5, RoomRecording::kChunkOperations,
                                          RoomRecording::kChunkOperations + 3};
    for (std::size_t i = 0; i < operations.size(); ++i) {
        if (resets.count(i) != 0) {
            room.counter = 0;
        }
        recording.Record(operations[i], 0, room);
        PerformRoomOperation(room, operations[i]);
        counters.push_back(room.counter);
    }
    room.counter = 0;
    recording.Finish();
    for (std::size_t p = counters.size(); p-- > 0;) {
        EXPECT_EQ(recording.StateAt(p).counter, counters[p]) << p;
    }
    appSettings() = AppSettings{};
}

TEST(RunRecordingTest, ARunBeyondTheLimitKeepsItsLastOperations) {
    CGraphics room{appSettings()};
    BuildRoom(room);
    RoomRecording recording;
    recording.Start(room);
    const std::size_t total = RoomRecording::kMaxOperations + 2 * RoomRecording::kChunkOperations;
    for (std::size_t i = 0; i < total; ++i) {
        recording.Record(RoomOperation::TurnRight, 0, room);
        room.TurnRight();
    }
    recording.Finish();
    const std::size_t first = recording.FirstPosition();
    EXPECT_GT(first, 0u);
    EXPECT_GE(total - first, RoomRecording::kMaxOperations);
    EXPECT_EQ(recording.LastPosition(), total);
    EXPECT_EQ(recording.StateAt(0).direction, static_cast<int>(first % 4));
    EXPECT_EQ(recording.StateAt(first + 3).counter, 3 + static_cast<int>(first + 3));
    EXPECT_EQ(recording.StateAt(total), TakeSnapshot(room));
    EXPECT_EQ(recording.PlaceAt(first), RoomRecording::kNoPlace);
    appSettings() = AppSettings{};
}

// A million operations of a full-sized room stay well within the memory a replay may take.
TEST(RunRecordingTest, AMillionOperationsTakeLessThanFiftyMegabytes) {
    UseRoomSettings(20, 20, 20);
    CGraphics room{appSettings()};
    ASSERT_EQ(room.Init(), 0);
    FillRandomStacks(room, 3, 8);
    RoomRecording recording;
    recording.Start(room);
    for (const RoomOperation operation : RandomOperations(1'000'000, 9)) {
        recording.Record(operation, 0, room);
        PerformRoomOperation(room, operation);
    }
    recording.Finish();
    EXPECT_LT(recording.MemoryBytes(), std::size_t{50} << 20);
    EXPECT_EQ(recording.StateAt(recording.LastPosition()), TakeSnapshot(room));
    appSettings() = AppSettings{};
}

struct TrailCase {
    const char* operations;
    // x, y and the sides crossed of every cell of the trail.
    std::set<std::tuple<int, int, int>> cells;
};

class TrailCases : public ::testing::TestWithParam<TrailCase> {
  protected:
    void TearDown() override { appSettings() = AppSettings{}; }
};

TEST_P(TrailCases, HoldsTheSidesOfEveryStepThatMoved) {
    CGraphics room{appSettings()};
    BuildRoom(room);
    RoomRecording recording;
    RecordRun(room, recording, OperationsOf(GetParam().operations));
    std::set<std::tuple<int, int, int>> cells;
    const PathTrail& trail = recording.Trail();
    for (int x = 0; x < room.Width(); ++x) {
        for (int y = 0; y < room.Depth(); ++y) {
            if (trail.SidesAt(x, y) != 0) {
                cells.insert({x, y, trail.SidesAt(x, y)});
            }
        }
    }
    EXPECT_EQ(cells, GetParam().cells);
    EXPECT_EQ(trail.IsEmpty(), GetParam().cells.empty());
}

// Sides: 1 towards +x, 2 +y, 4 -x, 8 -y. From (1, 1) facing +x: (2, 1) holds one brick,
// (1, 2) two, (3, 3) a wall block.
INSTANTIATE_TEST_SUITE_P(
    Runs, TrailCases,
    ::testing::Values(TrailCase{"", {}}, TrailCase{"LLRRPTC", {}},
                      TrailCase{"S", {{1, 1, 1}, {2, 1, 4}}},
                      TrailCase{"SS", {{1, 1, 1}, {2, 1, 5}, {3, 1, 4}}},
                      // Back over the same side: no new side.
                      TrailCase{"SLLS", {{1, 1, 1}, {2, 1, 4}}},
                      // The stack too high and the edge stop him: only real steps count.
                      TrailCase{"RSLLLSS", {{1, 1, 4}, {0, 1, 1}}},
                      TrailCase{"SSSSS", {{1, 1, 1}, {2, 1, 5}, {3, 1, 5}, {4, 1, 4}}},
                      TrailCase{"LSLSLS", {{1, 1, 8}, {1, 0, 6}, {0, 0, 3}, {0, 1, 8}}}));

class RoomReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildRoom(room);
        after = RecordRun(room, recording, OperationsOf("SLSPRRSCT"));
    }
    void TearDown() override { appSettings() = AppSettings{}; }

    CGraphics room{appSettings()};
    RoomHistory history{&appSettings()};
    RoomRecording recording;
    RoomReplay replay{room, history, recording};
    std::vector<RoomData> after;
};

TEST_F(RoomReplayTest, MovesThroughTheRunAndLeavesTheRoomAsItWas) {
    const RoomData end = TakeSnapshot(room);
    ASSERT_TRUE(replay.Back());
    EXPECT_TRUE(replay.IsOpen());
    EXPECT_EQ(replay.Position(), after.size() - 2);
    EXPECT_EQ(TakeSnapshot(room), after[after.size() - 2]);
    ASSERT_TRUE(replay.MoveTo(0));
    EXPECT_EQ(TakeSnapshot(room), after[0]);
    ASSERT_TRUE(replay.Back());  // already at the start
    EXPECT_EQ(replay.Position(), 0u);
    for (std::size_t p = 1; p < after.size(); ++p) {
        ASSERT_TRUE(replay.Forward());
        EXPECT_EQ(TakeSnapshot(room), after[p]) << p;
    }
    ASSERT_TRUE(replay.Forward());  // already at the end
    EXPECT_EQ(replay.Position(), after.size() - 1);
    ASSERT_TRUE(replay.MoveTo(3));
    replay.Leave();
    EXPECT_FALSE(replay.IsOpen());
    EXPECT_EQ(TakeSnapshot(room), end);
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(RoomReplayTest, AKeptStateIsOneStepThatUndoTakesBack) {
    const RoomData end = TakeSnapshot(room);
    ASSERT_TRUE(replay.MoveTo(2));
    ASSERT_TRUE(replay.Keep());
    EXPECT_FALSE(replay.IsOpen());
    EXPECT_EQ(TakeSnapshot(room), after[2]);
    ASSERT_TRUE(history.CanUndo());
    ASSERT_TRUE(history.Undo(room));
    EXPECT_EQ(TakeSnapshot(room), end);
    ASSERT_TRUE(history.Redo(room));
    EXPECT_EQ(TakeSnapshot(room), after[2]);
    // Keeping the end itself changes nothing and is no step.
    ASSERT_TRUE(history.Undo(room));
    ASSERT_TRUE(replay.Open());
    ASSERT_TRUE(replay.Keep());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(replay.Keep());  // closed
}

// A room changed since the run shows the run's own end on the timeline and comes back on leaving.
TEST_F(RoomReplayTest, ARoomChangedSinceTheRunComesBackOnLeaving) {
    room.TurnLeft();
    room.AddBrick(0, 0);
    const RoomData changed = TakeSnapshot(room);
    ASSERT_TRUE(replay.Open());
    EXPECT_EQ(replay.Position(), after.size() - 1);
    EXPECT_EQ(TakeSnapshot(room), after.back());
    replay.Leave();
    EXPECT_EQ(TakeSnapshot(room), changed);
}

TEST_F(RoomReplayTest, ARoomOfOtherSizesOrNoRunCannotBeReplayed) {
    UseRoomSettings(6, 4, 6);
    ASSERT_EQ(room.Init(), 0);
    const RoomData other = TakeSnapshot(room);
    EXPECT_FALSE(replay.CanOpen());
    EXPECT_FALSE(replay.Open());
    EXPECT_FALSE(replay.MoveTo(1));
    EXPECT_FALSE(replay.IsOpen());
    EXPECT_EQ(TakeSnapshot(room), other);
    recording.Clear();
    EXPECT_FALSE(replay.Back());
}

class TrailPictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildRoom(room);
        RecordRun(room, recording, OperationsOf("SLSRSRRSSSLLSLSLS"));
        ASSERT_FALSE(recording.Trail().IsEmpty());
    }
    void TearDown() override { appSettings() = AppSettings{}; }

    CSceneGraphics room{appSettings()};
    RoomRecording recording;
};

TEST_F(TrailPictureTest, OffOrEmptyPaintsTheSceneAsWithoutIt) {
    CSceneGraphics plain{appSettings()};
    ASSERT_EQ(plain.Init(), 0);
    ASSERT_TRUE(RestoreSnapshot(plain, TakeSnapshot(room)));
    const QImage without = plain.SceneImage();
    EXPECT_EQ(room.SceneImage(), without);
    room.ShowTrail(&recording.Trail());
    ASSERT_NE(room.SceneImage(), without);
    room.ShowTrail(nullptr);
    EXPECT_EQ(room.SceneImage(), without);
    PathTrail empty;
    empty.Reset(room.Width(), room.Depth());
    room.ShowTrail(&empty);
    EXPECT_EQ(room.SceneImage(), without);
    // A trail of another room's sizes is not painted.
    PathTrail other;
    other.Reset(room.Width() + 1, room.Depth());
    other.Walked(0, 0, 0);
    room.ShowTrail(&other);
    EXPECT_EQ(room.SceneImage(), without);
}

// The saved pictures carry the trail as the view does, and nothing of it once it is off.
TEST_F(TrailPictureTest, PicturesFollowTheTrail) {
    const QByteArray svgWithout = SceneSvg(room);
    const QImage pngWithout = ScenePicture(room, 2.0);
    room.ShowTrail(&recording.Trail());
    EXPECT_EQ(ScenePicture(room, 1.0), room.SceneImage());
    EXPECT_NE(ScenePicture(room, 2.0), pngWithout);
    EXPECT_NE(SceneSvg(room), svgWithout);
    room.ShowTrail(nullptr);
    EXPECT_EQ(ScenePicture(room, 2.0), pngWithout);
    EXPECT_EQ(SceneSvg(room), svgWithout);
}

// Every pixel the trail changes lies on the top of a cell of the trail, at its height now.
TEST_F(TrailPictureTest, TheTrailChangesOnlyTheTopsOfItsCells) {
    const QImage without = room.SceneImage();
    room.ShowTrail(&recording.Trail());
    const QImage with = room.SceneImage();
    std::vector<QRect> tops;
    for (int x = 0; x < room.Width(); ++x) {
        for (int y = 0; y < room.Depth(); ++y) {
            if (recording.Trail().SidesAt(x, y) != 0) {
                const int top = (x + y - room.GetHeight(x, y)) * 16 + room.OriginY();
                tops.push_back(QRect((x - y) * 32 + room.OriginX(), top, 65, 33));
            }
        }
    }
    int changed = 0;
    for (int py = 0; py < with.height(); ++py) {
        for (int px = 0; px < with.width(); ++px) {
            if (with.pixel(px, py) == without.pixel(px, py)) {
                continue;
            }
            ++changed;
            bool onTrail = false;
            for (const QRect& top : tops) {
                onTrail = onTrail || top.contains(px, py);
            }
            ASSERT_TRUE(onTrail) << px << "," << py;
        }
    }
    EXPECT_GT(changed, 0);
}

}  // namespace
