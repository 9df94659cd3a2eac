#include <gtest/gtest.h>

#include <optional>
#include <string>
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

// A program for every case below, run on the corridor with its brick.
struct CaseRow {
    const char* name;
    std::string program;
    RoomParts compare;
    int climb;
    std::optional<std::int64_t> par;
    CaseOutcome outcome;
    std::int64_t operations;
    std::int64_t words;
    bool withinPar;
    bool stackGoal = false;  // the goal is Robik on the brick raised to two instead
};

class CaseRunRows : public ::testing::TestWithParam<CaseRow> {};

// The goal: a brick put on the third cell, Robik back on the first facing +x (or Robik on the
// second cell, its stack two high). Where he ends counts only when the case compares everything;
// the climb is the case's own; the counter's operations and the words carried out (the command's
// name, BEGIN and END among them) are told for every run, and par only marks a pass.
TEST_P(CaseRunRows, ComparesCountsAndClimbsAsTheCaseSays) {
    const CaseRow& row = GetParam();
    Task task;
    task.keywords = BuiltinKeywordTable();
    TaskCase taskCase;
    taskCase.name = "Case1";
    taskCase.room = Corridor();
    taskCase.expected = Corridor();
    if (row.stackGoal) {
        taskCase.expected.cells[1].bricks = 2;
        taskCase.expected.robotX = 1;
    } else {
        taskCase.expected.cells[2].bricks = 1;
    }
    taskCase.command = "go";
    taskCase.compare = row.compare;
    taskCase.climb = row.climb;
    taskCase.par = row.par;
    ClassProgram program;
    program.name = QStringLiteral("p.rpr");
    program.bytes = "PROCEDURE go BEGIN " + row.program + " END\n";
    program.texts = PrepareRunTexts(program.bytes, task.keywords);
    AppSettings settings;
    CheckRoom expected(settings);
    ASSERT_TRUE(expected.Build(taskCase.expected));
    const CaseResult result = RunCase(task, taskCase, expected.graphics, program, settings);
    EXPECT_EQ(result.outcome, row.outcome) << result.details.join('\n').toStdString();
    EXPECT_TRUE(result.counted);
    EXPECT_EQ(result.operations, row.operations);
    EXPECT_EQ(result.words, row.words);
    EXPECT_EQ(WithinPar(taskCase, result), row.withinPar);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CaseRunRows,
    ::testing::Values(
        // Climbs the brick, puts the next one and ends on the brick.
        CaseRow{"ends_elsewhere_cells_only", "STEP PUT", RoomParts::CellsOnly, 1, std::nullopt,
                CaseOutcome::Passed, 2, 5, false},
        CaseRow{"ends_elsewhere_everything", "STEP PUT", RoomParts::CellsAndRobik, 1, std::nullopt,
                CaseOutcome::RoomDiffers, 2, 5, false},
        CaseRow{"back_home_within_par", "STEP PUT LEFT LEFT STEP LEFT LEFT",
                RoomParts::CellsAndRobik, 1, 7, CaseOutcome::Passed, 7, 10, true},
        CaseRow{"back_home_past_par", "STEP PUT LEFT LEFT STEP LEFT LEFT", RoomParts::CellsAndRobik,
                1, 6, CaseOutcome::Passed, 7, 10, false},
        // A mark is no operation of the counter; a failed case is never within par.
        CaseRow{"mark_is_free_fail_is_no_par", "CHECK", RoomParts::CellsOnly, 1, 100,
                CaseOutcome::RoomDiffers, 0, 4, false},
        // Two bricks high: a climb of 1 cannot step up, a case's climb of 2 can. The counter
        // counts the refused step, as the window's does.
        CaseRow{"climb_of_1", "PUT STEP", RoomParts::CellsAndRobik, 1, std::nullopt,
                CaseOutcome::RoomDiffers, 2, 5, false, true},
        CaseRow{"climb_of_the_case", "PUT STEP", RoomParts::CellsAndRobik, 2, std::nullopt,
                CaseOutcome::Passed, 2, 5, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A case's own time limit stops it, as the safety net does, and counts nothing: where the net
// ends a run depends on the machine.
TEST(CaseRun, TheCasesOwnTimeLimitStopsItAndCountsNothing) {
    Task task;
    task.keywords = BuiltinKeywordTable();
    task.timeLimitMs = 60000;
    TaskCase taskCase;
    taskCase.name = "Case1";
    taskCase.room = Corridor();
    taskCase.expected = Corridor();
    taskCase.command = "go";
    taskCase.timeLimitMs = 30;
    ClassProgram program;
    program.name = QStringLiteral("p.rpr");
    program.bytes = "PROCEDURE go BEGIN WHILE IS TRUE DO *WHILE END\n";
    program.texts = PrepareRunTexts(program.bytes, task.keywords);
    AppSettings settings;
    CheckRoom expected(settings);
    ASSERT_TRUE(expected.Build(taskCase.expected));
    const CaseResult result = RunCase(task, taskCase, expected.graphics, program, settings);
    EXPECT_EQ(result.outcome, CaseOutcome::StoppedByTime);
    EXPECT_FALSE(result.counted);
    ASSERT_EQ(result.details.size(), 1);
    EXPECT_TRUE(result.details[0].contains(QStringLiteral("30")))
        << result.details[0].toStdString();
}

}  // namespace
