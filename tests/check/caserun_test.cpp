#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/appsettings.h"
#include "check/caserun.h"
#include "lang/keywords.h"
#include "lang/runtexts.h"
#include "tests/scopedsettings.h"
#include "world/roomdata.h"

namespace {

// A corridor of five cells with one brick on the second: Robik climbs it only when the settings
// handed in let him.
RoomData Corridor() {
    RoomData room;
    room.width = 5;
    room.depth = 1;
    room.cells.assign(5, RoomCell{});
    room.cells[1].bricks = 1;
    return room;
}

// Cases of one task run on several threads at once, each room reading the settings handed to it:
// the learner's own settings, whatever they hold, are neither read nor changed.
TEST(CaseRun, RunsWithTheSettingsHandedInAndLeavesTheLearnersAlone) {
    Task task;
    task.keywords = BuiltinKeywordTable();
    TaskCase taskCase;
    taskCase.name = "Case1";
    taskCase.room = Corridor();
    taskCase.expected = Corridor();
    taskCase.command = "go";
    task.cases.push_back(taskCase);
    ClassProgram program;
    program.name = QStringLiteral("p.rpr");
    program.bytes = "PROCEDURE go BEGIN STEP STEP PUT END\n";
    program.texts = PrepareRunTexts(program.bytes, task.keywords);
    AppSettings settings;
    settings.MaxJump = 2;
    CheckRoom expected(settings);
    ASSERT_TRUE(expected.Build(taskCase.expected));

    const CaseResult alone = RunCase(task, taskCase, expected.graphics, program, settings);
    ASSERT_EQ(alone.outcome, CaseOutcome::RoomDiffers);
    ASSERT_EQ(alone.finalRoom.robotX, 2) << "Robik climbed the brick";

    const ScopedAppSettings learner;
    appSettings().MaxX = 3;
    appSettings().MaxY = 2;
    appSettings().MaxZ = 7;
    appSettings().MaxJump = 1;
    std::vector<CaseResult> results(8);
    std::vector<std::thread> threads;
    for (CaseResult& result : results) {
        threads.emplace_back(
            [&] { result = RunCase(task, taskCase, expected.graphics, program, settings); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const CaseResult& result : results) {
        EXPECT_EQ(result.outcome, alone.outcome);
        EXPECT_EQ(result.details, alone.details);
        EXPECT_EQ(result.finalRoom, alone.finalRoom);
    }
    EXPECT_EQ(appSettings().MaxX, 3);
    EXPECT_EQ(appSettings().MaxY, 2);
    EXPECT_EQ(appSettings().MaxZ, 7);
    EXPECT_EQ(appSettings().MaxJump, 1);
}

}  // namespace
