/*
 * Checks when a room counts as changed, and what closing does about it. The tests act on the world
 * directly, then ask the room commands whether the cells differ from the last fresh start, which
 * is the first room, a clearing, a reset of the sizes, a save or a load. Dialogs are answered from
 * a script queued beforehand, as for the programs. Commands() has to be called before a test
 * touches the world, since it sets up the first room.
 */
#include "commands/roomcommands.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <vector>

#include "tests/scopedsettings.h"
#include "tests/scriptedprompts.h"
#include "world/graphics.h"
#include "world/roomhistory.h"

namespace {

class RoomCommandsTest : public ::testing::Test {
  protected:
    RoomCommandsTest() {
        auto owned = std::make_unique<ScriptedPrompts>();
        script = owned.get();
        SetPrompts(std::move(owned));
    }
    ~RoomCommandsTest() override { SetPrompts(nullptr); }

    // Made after the world's first room, which counts as unchanged.
    RoomCommands& Commands() {
        // Init runs once, on the first call. Later calls return the same object, so a test can
        // call this repeatedly without losing what it has put into the room.
        if (commands == nullptr) {
            world.Init();
            commands =
                std::make_unique<RoomCommands>(world, history, &parent, [this] { ++repaints; });
        }
        return *commands;
    }

    // Stands before world and history, which both take appSettings() while they are constructed.
    ScopedAppSettings settings;
    ScriptedPrompts* script = nullptr;
    QTemporaryDir folder;
    QWidget parent;
    CGraphics world{appSettings()};
    RoomHistory history{&appSettings()};
    int repaints = 0;
    // Declared last and so destroyed first: it holds on to the world, the history and the parent,
    // and its callback counts in repaints.
    std::unique_ptr<RoomCommands> commands;
};

struct ChangeCase {
    const char* name;
    std::function<void(CGraphics&)> act;
    bool changed;
};

class RoomChanges : public RoomCommandsTest, public testing::WithParamInterface<ChangeCase> {};

// Stepping and turning move Robik without altering a cell, so they do not make the room changed.
TEST_P(RoomChanges, AreTheCellsAndNotRobik) {
    RoomCommands& rooms = Commands();
    GetParam().act(world);
    EXPECT_EQ(rooms.IsChanged(), GetParam().changed);
}

INSTANTIATE_TEST_SUITE_P(
    Acts, RoomChanges,
    testing::Values(ChangeCase{"Brick", [](CGraphics& w) { w.PutBrick(); }, true},
                    ChangeCase{"Wall", [](CGraphics& w) { w.PutWall(); }, true},
                    ChangeCase{"Mark", [](CGraphics& w) { w.PutMark(); }, true},
                    ChangeCase{"StepsAndTurns",
                               [](CGraphics& w) {
                                   w.Step();
                                   w.TurnLeft();
                                   w.Step();
                               },
                               false},
                    ChangeCase{"BrickTakenAgain",
                               [](CGraphics& w) {
                                   // Putting a brick and taking it away leaves the cells as they
                                   // were. The room counts as unchanged, so the check looks at the
                                   // contents and not at whether something was done.
                                   w.PutBrick();
                                   w.TakeBrick();
                               },
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each step first alters the room and then runs one command that must make it count as unchanged
// again.
TEST_F(RoomCommandsTest, ClearingDefaultSizesSavingAndLoadingStartAfresh) {
    RoomCommands& rooms = Commands();
    world.PutBrick();
    rooms.OnClear();
    EXPECT_FALSE(rooms.IsChanged());
    world.PutWall();
    rooms.OnDefaultSizes();
    EXPECT_FALSE(rooms.IsChanged());
    world.PutMark();
    const QString path = folder.filePath("room.rrm");
    script->files = {path};
    ASSERT_TRUE(rooms.OnSave());
    EXPECT_FALSE(rooms.IsChanged());
    // The room now differs from the saved one, so the load has something to bring back: the mark
    // at 0, 0 returns and the change is gone.
    world.RemoveMark();
    ASSERT_TRUE(rooms.IsChanged());
    rooms.LoadRoom(path);
    EXPECT_FALSE(rooms.IsChanged());
    EXPECT_EQ(world.GetMark(0, 0), 1);
    // A lower bound, so extra repaints do not fail the test.
    EXPECT_GE(repaints, 3);
    EXPECT_TRUE(script->messages.empty());
}

struct CloseCase {
    const char* name;
    Prompts::Answer answer;
    std::optional<QString> file;  // the save dialog's answer after Yes
    bool mayClose;
};

class ClosingWithAChangedRoom : public RoomCommandsTest,
                                public testing::WithParamInterface<CloseCase> {};

// The room may close after No or after a save that worked; Cancel, a cancelled dialog and a failed
// save all keep it open.
TEST_P(ClosingWithAChangedRoom, AsksAndSavesAsAnswered) {
    const CloseCase& c = GetParam();
    RoomCommands& rooms = Commands();
    world.PutBrick();
    script->answers = {c.answer};
    if (c.answer == Prompts::Answer::Yes) {
        // A missing name is passed on as a cancelled dialog; a given one is placed in the
        // temporary folder. "missing/room.rrm" points into a folder that was not made, so that
        // save fails.
        script->files = {c.file ? folder.filePath(*c.file) : c.file};
    }
    EXPECT_EQ(rooms.MaySaveBeforeClose(), c.mayClose);
    // Not an exact count, because a failed save may show an error after the question.
    ASSERT_GE(script->messages.size(), 1u);
    EXPECT_EQ(script->messages[0].buttons, Prompts::Buttons::YesNoCancel);
    EXPECT_EQ(script->messages[0].icon, Prompts::Icon::Warning);
    // The No row has no file name, so the check for a saved file is left to the row where a save
    // succeeded.
    if (c.mayClose && c.file) {
        EXPECT_TRUE(QFile::exists(folder.filePath(*c.file)));
        EXPECT_FALSE(rooms.IsChanged());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ClosingWithAChangedRoom,
                         testing::Values(CloseCase{"No", Prompts::Answer::No, std::nullopt, true},
                                         CloseCase{"Cancel", Prompts::Answer::Cancel, std::nullopt,
                                                   false},
                                         CloseCase{"YesButTheDialogIsCancelled",
                                                   Prompts::Answer::Yes, std::nullopt, false},
                                         CloseCase{"YesIntoAMissingFolder", Prompts::Answer::Yes,
                                                   QStringLiteral("missing/room.rrm"), false},
                                         CloseCase{"YesAndSaved", Prompts::Answer::Yes,
                                                   QStringLiteral("room.rrm"), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoomCommandsTest, AnUnchangedRoomClosesWithoutAQuestion) {
    Commands().OnDefaultSizes();
    // The step shows that moving Robik after a reset still brings up no question.
    world.Step();
    EXPECT_TRUE(Commands().MaySaveBeforeClose());
    EXPECT_TRUE(script->messages.empty());
}

}  // namespace
