#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/appsettings.h"
#include "base/fileresult.h"
#include "check/caserun.h"
#include "check/roomcompare.h"
#include "check/taskfile.h"
#include "lang/keywords.h"
#include "world/roomdata.h"

// The task maker's texts: its dialog, its questions and its faults.
enum TaskMakerText : int {
    kMakerCaptionText = 800,
    kMakerTitleLabel = 801,
    kMakerCommandLabel = 802,
    kMakerCellsOnlyLabel = 803,
    kMakerClimbLabel = 804,
    kMakerMaxStepsLabel = 805,
    kMakerMaxWordsLabel = 806,
    kMakerTimeLimitLabel = 807,
    kMakerParLabel = 808,
    kMakerCasesName = 809,
    kMakerRoomColumn = 810,
    kMakerWeightColumn = 811,
    kMakerHiddenColumn = 812,
    kMakerParColumn = 813,
    kMakerHintColumn = 814,
    kMakerAddCaseText = 815,
    kMakerRemoveCaseText = 816,
    kMakerCurrentRoomText = 817,
    kMakerRoomFilterText = 818,
    kMakerSaveCaptionText = 819,
    kMakerBadNumberText = 820,  // %1 the field, %2 its value, %3 and %4 the range
    kMakerEmptyCommandText = 821,
    kMakerOneLineText = 822,    // %1 the field
    kMakerNotSolvedText = 823,  // %1 a line per case the solution failed
    kMakerCaseFaultText = 824,  // %1 the case, %2 its room, %3 what went wrong
    kMakerOverwriteText = 825,  // %1 the files, a line each
    kMakerNoCaseText = 827,
    kMakerReadBackText = 828,  // %1 the fault of the task read back
    kMakerKeywordsText = 829,  // %1 the language file, or the built-in words
    kMakerBuiltinWordsText = 830,
    kMakerNoneText = 838,  // an empty limit: none
};

// One case as the teacher sets it up: its start room and what it counts.
struct DraftCase {
    QString source;  // where the start room came from, as the dialog lists it
    RoomData room;
    int weight = 1;
    bool hidden = false;
    std::optional<std::int64_t> par;
    QString hint;
};

// A task as the teacher sets it up in the window, before its expected rooms are made.
struct TaskDraft {
    QString title;
    QString command;
    // The language file the task names, as the task file spells it; none for the built-in words.
    std::optional<QString> language;
    KeywordTable keywords = BuiltinKeywordTable();  // the words of that language
    RoomParts compare = RoomParts::CellsAndRobik;
    int climb = 1;
    std::optional<std::int64_t> maxSteps;
    std::int64_t maxWords = kDefaultMaxWords;
    int timeLimitMs = kDefaultTimeLimitMs;
    std::optional<std::int64_t> par;
    std::vector<DraftCase> cases;
};

// Why a draft cannot be written as a task file, in the teacher's words; nullopt when it can.
std::optional<QString> DraftFault(const TaskDraft& draft);

// The task the reader gives for the written draft, without its files: what the solution runs
// against to make the expected rooms (each case's expected room is its start room until then).
Task TaskFromDraft(const TaskDraft& draft);

// The files of a task written at `taskPath`: its rooms beside it, named after it.
struct TaskFiles {
    QString task;
    std::vector<QString> rooms;     // the start room of each case
    std::vector<QString> expected;  // the expected room of each case
    QStringList All() const;
};
TaskFiles TaskFilesFor(const QString& taskPath, std::size_t caseCount);

// The task file's text for a draft without a fault, naming the rooms by their file names.
std::string TaskFileText(const TaskDraft& draft, const TaskFiles& files);

// The solution's run on one case: the room it leaves, or why it made none.
struct SolvedCase {
    std::optional<RoomData> expected;
    CaseResult result;
};

// Runs the solution program (its bytes, named as its run errors name it) on every case's start
// room, with the task's command and limits, on a thread with the run thread's stack; `settings` are
// copied, never changed.
std::vector<SolvedCase> SolveCases(const Task& task, const std::string& solution,
                                   const QString& solutionName, const AppSettings& settings);

// The cases the solution did not solve, a line each in the teacher's words; empty when it solved
// every one.
QString UnsolvedCases(const TaskDraft& draft, const Task& task,
                      const std::vector<SolvedCase>& solved);

// A failed write with the file it was writing.
struct TaskWriteFault {
    QString file;
    FileError error;
};

// Writes each case's start and expected room and then the task file, every one with
// WriteFileBytes's rules, so the task file never names a room that is not on the disk. Stops at
// the first failure and returns it. `expected` holds a room for every case.
std::optional<TaskWriteFault> WriteTask(const TaskDraft& draft,
                                        const std::vector<RoomData>& expected,
                                        const TaskFiles& files, const AppSettings& settings);
