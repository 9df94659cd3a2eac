#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/appsettings.h"
#include "base/fileresult.h"
#include "check/taskfile.h"
#include "lang/runtexts.h"
#include "lang/textplace.h"
#include "world/files/roomfile.h"
#include "world/graphics.h"

// One learner's program as every case of a class check reads it.
struct ClassProgram {
    QString file;  // the path to read
    QString name;  // how the table, the CSV and the JUnit report name it
    std::string bytes;
    std::optional<FileError> error;  // the file could not be read
    RunTexts texts;                  // the encoding and keywords of its runs
    // The file still to read before the first run, as a folder listed it; empty once read.
    std::optional<std::filesystem::path> unread;
};

enum class CaseOutcome {
    Passed,
    RoomDiffers,
    RunError,
    StoppedBySteps,
    StoppedByWords,
    StoppedByTime,
    FileError
};

struct CaseResult {
    CaseOutcome outcome = CaseOutcome::Passed;
    int errorCode = 0;
    std::optional<TextPlace> errorPlace;  // in the program or, when errorInCommand, the command
    bool errorInCommand = false;
    std::string undefinedWord;  // the word of an undefined-word error, as the text spells it
    QStringList details;        // what --details prints under the case
    RoomData finalRoom;         // the room after the run, for the pictures of a failed case
    // The run ended by itself, at an error or at a counted limit, so the two counts below are
    // the same on every machine; not after a file error or at the time limit's safety net.
    bool counted = false;
    std::int64_t operations = 0;  // the counter's steps, turns and bricks of the run
    std::int64_t words = 0;       // words the interpreter carried out
};

// Whether a case passed with no more operations than its par allows.
bool WithinPar(const TaskCase& taskCase, const CaseResult& result);

// Reads a program file and prepares its texts with the task's keywords.
ClassProgram ReadClassProgram(const QString& file, const QString& name, const Task& task);

// Reads the program's file if it is still unread, and prepares its texts likewise.
void ReadUnreadProgram(ClassProgram& program, const Task& task);

// Builds the room in the component, which reads `settings`, with the room file's rules, and
// switches painting off.
bool BuildRoom(CGraphics& graphics, const RoomData& room, AppSettings& settings);

// A room built aside with its own copy of the settings, so that rooms on other threads share
// nothing.
struct CheckRoom {
    explicit CheckRoom(const AppSettings& from) : settings(from), graphics(settings) {}
    bool Build(const RoomData& room) { return BuildRoom(graphics, room, settings); }

    AppSettings settings;
    CGraphics graphics;
};

// Runs one case for one program, on a thread with the run thread's stack: the task's command
// on the case's room, stopped at the case's step or word limit (or, as a safety net, at the
// case's time limit in this thread's processor time), and compares the room with the expected
// one as the case says. The run's room reads a copy of `settings` with the case's climb. Safe to
// call from several threads at once. Once `stop` is set the run ends at its next AskContinue, and
// what it returns then tells nothing about the program.
CaseResult RunCase(const Task& task, const TaskCase& taskCase, const CGraphics& expected,
                   const ClassProgram& program, const AppSettings& settings,
                   const std::atomic<bool>* stop = nullptr);

// Every case of the task for one program, one after another on this thread (which must have the
// run thread's stack), as a learner's own check runs them: each case's expected room is built for
// it, and a case that runs out of memory gets the memory error. `results` holds one result a
// case; once `stop` is set the cases left keep theirs.
void RunEveryCase(const Task& task, const ClassProgram& program, const AppSettings& settings,
                  std::vector<CaseResult>& results, const std::atomic<bool>* stop = nullptr);

// The same run without a room to compare with, to make a case's expected room: the room after a
// run that ended by itself is finalRoom, and Passed says it did.
CaseResult RunSolution(const Task& task, const TaskCase& taskCase, const ClassProgram& program,
                       const AppSettings& settings);
