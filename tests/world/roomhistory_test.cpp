/*
 * Tests undo, redo and the way back to the room before a run. A step is framed by BeforeChange and
 * AfterChange, or by RunStarted and RunEnded for a whole run, with the world changed in between.
 * TakeSnapshot turns the world into a RoomData that can be compared, which is how the tests tell
 * whether a room really came back. World and history work on the same settings, so a step can
 * bring back a room of other sizes.
 */
#include <gtest/gtest.h>

#include "tests/world/roomtestutil.h"
#include "world/graphics.h"
#include "world/roomhistory.h"

namespace {

class RoomHistoryTest : public testing::Test {
  protected:
    void SetUp() override {
        // Must come before Init, which builds the room in the sizes the settings hold at that
        // moment.
        UseRoomSettings(6, 5, 10);
        ASSERT_EQ(world.Init(), 0);
    }
    // Puts the shared settings back to their defaults, so the sizes used here do not reach later
    // tests.
    void TearDown() override { appSettings() = AppSettings{}; }

    CSceneGraphics world{appSettings()};
    // Takes the address of the very settings the world reads. Undo writes a step's sizes there
    // before the room can have them again.
    RoomHistory history{&appSettings()};
};

TEST_F(RoomHistoryTest, SnapshotRestoresEveryCellRobikAndTheCounter) {
    FillRandomStacks(world, 7, 9);
    world.robotX = 3;
    world.robotY = 2;
    world.direction = 1;
    world.counter = 41;
    world.RedrawAll();
    const RoomData before = TakeSnapshot(world);
    const QImage beforePicture = world.SceneImage();

    FillRandomStacks(world, 8, 9);
    world.robotX = 0;
    world.direction = 3;
    world.counter = 2;
    // Makes sure the second filling really differs, or the restore below could pass by doing
    // nothing.
    ASSERT_NE(TakeSnapshot(world), before);

    ASSERT_TRUE(RestoreSnapshot(world, before));
    EXPECT_EQ(TakeSnapshot(world), before);
    // No RedrawAll comes before this, so RestoreSnapshot itself has to leave the picture up to
    // date.
    EXPECT_EQ(world.SceneImage(), beforePicture);
}

// The snapshot has 6 x 5 cells and the room now 7 x 5. The refusal has to come before any cell is
// written, so the room stays as it was.
TEST_F(RoomHistoryTest, SnapshotOfOtherSizesIsRefused) {
    world.PutBrick();
    const RoomData small = TakeSnapshot(world);
    UseRoomSettings(7, 5, 10);
    ASSERT_EQ(world.Init(), 0);
    const RoomData now = TakeSnapshot(world);
    EXPECT_FALSE(RestoreSnapshot(world, small));
    EXPECT_EQ(TakeSnapshot(world), now);
}

// Each turn adds 1 to the counter and is one step. With 50 steps more than the limit the oldest 50
// are dropped, so undoing to the end stops at counter 50, not 0.
TEST_F(RoomHistoryTest, KeepsTheLastThousandStepsAndForgetsOlderOnes) {
    for (std::size_t i = 0; i < RoomHistory::kMaxSteps + 50; ++i) {
        history.BeforeChange(world);
        world.TurnRight();
        history.AfterChange(world);
    }
    std::size_t undone = 0;
    while (history.Undo(world)) {
        ++undone;
    }
    EXPECT_EQ(undone, RoomHistory::kMaxSteps);
    EXPECT_EQ(world.counter, 50);
}

TEST_F(RoomHistoryTest, RunIsOneStepAndTheRoomToGoBackTo) {
    // Made outside BeforeChange and AfterChange, so it is no step. That is why the last Undo below
    // finds nothing left.
    world.PutBrick();
    const RoomData beforeRun = TakeSnapshot(world);
    history.RunStarted(world);
    world.TurnLeft();
    world.PutBrick();
    world.PutMark();
    history.RunEnded(world);
    const RoomData afterRun = TakeSnapshot(world);

    ASSERT_TRUE(history.BackToBeforeRun(world));
    EXPECT_EQ(TakeSnapshot(world), beforeRun);
    // Going back is undone like any other step; the run itself is one step before it.
    ASSERT_TRUE(history.Undo(world));
    EXPECT_EQ(TakeSnapshot(world), afterRun);
    ASSERT_TRUE(history.Undo(world));
    EXPECT_EQ(TakeSnapshot(world), beforeRun);
    EXPECT_FALSE(history.Undo(world));
}

TEST_F(RoomHistoryTest, RunThatChangedNothingLeavesNoStep) {
    history.RunStarted(world);
    history.RunEnded(world);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.BackToBeforeRun(world));
}

// Emptying the room, or rebuilding it for other sizes, is one step: undone, the room comes back
// with its sizes in the settings; redone, it is empty again.
TEST_F(RoomHistoryTest, AnEmptiedOrResizedRoomComesBackWithItsSizes) {
    const struct {
        const char* name;
        int maxX;
        int maxY;
        int maxZ;
    } wipes[] = {
        {"emptied", 6, 5, 16}, {"wider", 9, 5, 16}, {"shorter", 6, 3, 16}, {"lower", 6, 5, 8}};
    for (const auto& w : wipes) {
        SCOPED_TRACE(w.name);
        UseRoomSettings(6, 5, 10);
        ASSERT_EQ(world.Init(), 0);
        // World and history are reused for each row, so the steps of the row before have to go.
        history.Clear();
        FillRandomStacks(world, 3, 9);
        world.robotX = 4;
        world.robotY = 3;
        world.direction = 2;
        world.counter = 17;
        world.RedrawAll();
        const RoomData built = TakeSnapshot(world);
        const QImage builtPicture = world.SceneImage();

        // Has to run while settings and room still agree on the old sizes. AfterChange follows
        // once Init has built the new room.
        history.BeforeChange(world);
        appSettings().MaxX = w.maxX;
        appSettings().MaxY = w.maxY;
        appSettings().MaxZ = w.maxZ;
        ASSERT_EQ(world.Init(), 0);
        history.AfterChange(world);
        const RoomData wiped = TakeSnapshot(world);

        ASSERT_TRUE(history.Undo(world));
        EXPECT_EQ(TakeSnapshot(world), built);
        EXPECT_EQ(world.SceneImage(), builtPicture);
        EXPECT_EQ(appSettings().MaxX, 6);
        EXPECT_EQ(appSettings().MaxY, 5);
        EXPECT_EQ(appSettings().MaxZ, 16);
        ASSERT_TRUE(history.Redo(world));
        EXPECT_EQ(TakeSnapshot(world), wiped);
        EXPECT_EQ(appSettings().MaxX, w.maxX);
        EXPECT_EQ(appSettings().MaxZ, w.maxZ);
    }
}

TEST_F(RoomHistoryTest, WithoutTheSettingsAStepOfOtherSizesCannotComeBack) {
    // Built without settings, so it has nowhere to put the old sizes back.
    RoomHistory unsized;
    world.PutBrick();
    unsized.BeforeChange(world);
    UseRoomSettings(7, 5, 10);
    ASSERT_EQ(world.Init(), 0);
    unsized.AfterChange(world);
    const RoomData now = TakeSnapshot(world);
    EXPECT_FALSE(unsized.Undo(world));
    EXPECT_EQ(TakeSnapshot(world), now);
    // The step that could not be undone is dropped as well, not kept for another try.
    EXPECT_FALSE(unsized.CanUndo());
}

// The room before the run is kept apart from the steps, so Clear has to forget both.
TEST_F(RoomHistoryTest, ClearForgetsStepsAndTheRoomBeforeTheRun) {
    history.RunStarted(world);
    world.PutBrick();
    history.RunEnded(world);
    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.HasRoomBeforeRun());
}

}  // namespace
