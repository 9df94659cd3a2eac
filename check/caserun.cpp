/*
 * Runs a program on the cases of a task and turns each run into a CaseResult. RunCase,
 * RunEveryCase and RunSolution all lead to RunOnStartRoom, which builds the start room, lets the
 * interpreter drive it through a WorldHost and then derives one outcome from what the two report.
 * RunEveryCase adds the building of the expected rooms and an answer for exhausted memory. A
 * program has to be read before its first run, by ReadClassProgram or, where its path is still
 * held in `unread`, by ReadUnreadProgram. Each run has its own settings, room, host and
 * interpreter, so runs share only what they read and the stop flag.
 */
#include "check/caserun.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "base/filereader.h"
#include "check/checktexts.h"
#include "check/roomcompare.h"
#include "check/worldhost.h"
#include "lang/interpreter.h"
#include "lang/runerrors.h"
#include "lang/scanner.h"
#include "world/graphics.h"
#include "world/roomdata.h"

namespace {

// The run error as RobikRun prints it: the place in the program or the command text, the code
// and the message.
void DescribeError(CaseResult& result, const WorldHost::ReportedError& error, const Task& task,
                   const ClassProgram& program, const std::string& command) {
    result.outcome = CaseOutcome::RunError;
    result.errorCode = error.code;
    // Stays as the place when the position lies in neither text and the error is no duplicate
    // name.
    QString place = QStringLiteral("RobikRun");
    // The position is a pointer into the buffers the interpreter read, so the program's bytes and
    // the command must still be alive and unmoved here.
    if (PositionInText(program.bytes.c_str(), error.position)) {
        result.errorPlace = PlaceInText(program.bytes.c_str(), error.position);
        place = program.name;
    } else if (PositionInText(command.c_str(), error.position)) {
        result.errorPlace = PlaceInText(command.c_str(), error.position);
        result.errorInCommand = true;
        place = QStringLiteral("<command>");
    } else if (error.code == kErrorDuplicateName) {
        place = task.languageFile.value_or(QStringLiteral("<language>"));
    }
    // Only a position found in one of the two texts may be read as a word. The word is copied, so
    // the result does not depend on those texts afterwards.
    if (error.code == kErrorUndefinedWord && result.errorPlace) {
        const char* const word = error.position;
        result.undefinedWord.assign(word, SeparatorSet(kSeparators).SkipWord(word));
    }
    if (result.errorPlace) {
        place +=
            QStringLiteral(":%1:%2").arg(result.errorPlace->line).arg(result.errorPlace->column);
    }
    result.details << place + QStringLiteral(": error %1: ").arg(error.code) +
                          RunErrorMessage(error.code, task.keywords);
}

// RunCase's work; without an expected room the run's room is only taken, never compared.
CaseResult RunOnStartRoom(const Task& task, const TaskCase& taskCase, const CGraphics* expected,
                          const ClassProgram& program, const AppSettings& settings,
                          const std::atomic<bool>* stop);

}  // namespace

// A case without a par is never within it. With a par of 12, a passed and counted run of 12
// operations is within it and one of 13 is not.
bool WithinPar(const TaskCase& taskCase, const CaseResult& result) {
    return taskCase.par && result.outcome == CaseOutcome::Passed && result.counted &&
           result.operations <= *taskCase.par;
}

ClassProgram ReadClassProgram(const QString& file, const QString& name, const Task& task) {
    ClassProgram program;
    program.file = file;
    program.name = name;
    FileResult<std::string> bytes = ReadFileBytes(file);
    if (!bytes) {
        program.error = bytes.error();
        // The texts stay unprepared; RunOnStartRoom looks at `error` before it uses them.
        return program;
    }
    program.bytes = std::move(*bytes);
    program.texts = PrepareRunTexts(program.bytes, task.keywords);
    return program;
}

void ReadUnreadProgram(ClassProgram& program, const Task& task) {
    if (!program.unread) {
        return;
    }
    // Nothing is changed before all is made: out of memory, the program stays unread.
    FileResult<std::string> bytes = ReadFileBytes(*program.unread);
    if (!bytes) {
        program.error = bytes.error();
        // A failed read also clears `unread`, so a later call returns at once and keeps this
        // error.
        program.unread.reset();
        return;
    }
    RunTexts texts = PrepareRunTexts(*bytes, task.keywords);
    program.bytes = std::move(*bytes);
    program.texts = std::move(texts);
    program.unread.reset();
}

bool BuildRoom(CGraphics& graphics, const RoomData& room, AppSettings& settings) {
    if (!ApplyRoom(graphics, room, settings)) {
        return false;
    }
    graphics.DrawingOff();
    return true;
}

CaseResult RunCase(const Task& task, const TaskCase& taskCase, const CGraphics& expected,
                   const ClassProgram& program, const AppSettings& settings,
                   const std::atomic<bool>* stop) {
    return RunOnStartRoom(task, taskCase, &expected, program, settings, stop);
}

void RunEveryCase(const Task& task, const ClassProgram& program, const AppSettings& settings,
                  std::vector<CaseResult>& results, const std::atomic<bool>* stop) {
    // Bounded by both lists, so a shorter `results` leaves the remaining cases unrun.
    for (std::size_t c = 0; c < task.cases.size() && c < results.size(); ++c) {
        if (stop != nullptr && stop->load()) {
            return;
        }
        CaseResult& result = results[c];
        // Two ways lead to the memory error below: Build returning false, and bad_alloc thrown
        // while either room is built or the case runs. A finished case skips it with `continue`.
        try {
            // The expected room was read and checked with the task: only memory can be missing.
            CheckRoom goal(settings);
            if (goal.Build(task.cases[c].expected)) {
                result = RunCase(task, task.cases[c], goal.graphics, program, settings, stop);
                continue;
            }
        } catch (const std::bad_alloc&) {
        }
        // Starts from an empty result, so nothing from before the call mixes with the error.
        // Outcome and code are set before the message, whose making can itself run out of memory.
        result = CaseResult{};
        result.outcome = CaseOutcome::RunError;
        result.errorCode = kErrorOutOfMemory;
        try {
            result.details << RunErrorMessage(kErrorOutOfMemory, task.keywords);
        } catch (const std::bad_alloc&) {
            // Its code alone says what it met.
        }
    }
}

CaseResult RunSolution(const Task& task, const TaskCase& taskCase, const ClassProgram& program,
                       const AppSettings& settings) {
    return RunOnStartRoom(task, taskCase, nullptr, program, settings, nullptr);
}

namespace {

CaseResult RunOnStartRoom(const Task& task, const TaskCase& taskCase, const CGraphics* expected,
                          const ClassProgram& program, const AppSettings& settings,
                          const std::atomic<bool>* stop) {
    CaseResult result;
    // A file error ends here with `counted` false, both counts zero and an empty finalRoom.
    if (program.error) {
        result.outcome = CaseOutcome::FileError;
        result.details << program.name + QStringLiteral(": ") + FileErrorLine(*program.error);
        return result;
    }
    AppSettings caseSettings = settings;
    // A climb of 1 gives a MaxJump of 2. It must be set before the CheckRoom is made, because that
    // takes its own copy of the settings.
    caseSettings.MaxJump = taskCase.climb + 1;
    CheckRoom room(caseSettings);
    const bool built = room.Build(taskCase.room);
    CGraphics& graphics = room.graphics;
    if (!built) {
        // The room was read and checked with the task: only memory can be missing now.
        result.outcome = CaseOutcome::RunError;
        result.errorCode = kErrorOutOfMemory;
        result.details << RunErrorMessage(kErrorOutOfMemory, task.keywords);
        return result;
    }
    // The command is put into the program's own encoding, so that the interpreter reads both texts
    // alike. The string has to outlive the run, as an error's position may point into it.
    const std::string command = CommandBytesForRun(taskCase.command, program.texts.encoding);
    WorldHost host(graphics, taskCase.maxSteps);
    host.SetStopFlag(stop);
    host.SetTimeLimit(std::chrono::milliseconds(taskCase.timeLimitMs));
    bool stoppedByWords = false;
    // The run's operations are the growth of the counter from here, so whatever it held after the
    // building is not charged to the program.
    const int counterBefore = graphics.counter;
    {
        // The interpreter lives only in this block, so its word count and its word-limit flag are
        // taken before the block ends.
        CInterpreter interpreter(program.texts.keywords);
        interpreter.SetHost(&host);
        interpreter.SetWordLimit(taskCase.maxWords);
        // The program is loaded before the command is executed, so that the command can call the
        // procedures it defines.
        interpreter.LoadProgram(program.bytes.c_str() + program.texts.programStart);
        interpreter.ExecuteBlock(command.c_str(), nullptr, kBlockLow, kBlockHigh);
        stoppedByWords = interpreter.StoppedByWordLimit();
        // The word past the limit was never carried out.
        result.words = std::min(interpreter.WordsExecuted(), taskCase.maxWords);
    }
    // Where the safety net or a stop request ends a run depends on the machine's speed.
    result.counted = !host.StoppedByTime() && !host.Stopped();
    result.operations = graphics.counter - counterBefore;
    // The order decides when several things hold: a run error comes before any limit, and only the
    // first error is described. A run ended by the stop flag has no branch of its own and may be
    // compared like a finished one; `counted` is false then.
    if (!host.Errors().empty()) {
        DescribeError(result, host.Errors().front(), task, program, command);
    } else if (host.StoppedBySteps()) {
        result.outcome = CaseOutcome::StoppedBySteps;
        result.details << CliString(kStepLimitDetailText, QString::number(*taskCase.maxSteps));
    } else if (stoppedByWords) {
        result.outcome = CaseOutcome::StoppedByWords;
        result.details << CliString(kWordLimitDetailText, QString::number(taskCase.maxWords));
    } else if (host.StoppedByTime()) {
        result.outcome = CaseOutcome::StoppedByTime;
        result.details << CliString(kTimeLimitDetailText, QString::number(taskCase.timeLimitMs));
    } else if (expected != nullptr) {
        // The outcome is still the default Passed here, and a single line of difference turns it
        // into RoomDiffers.
        for (const std::string& difference : CompareRooms(graphics, *expected, taskCase.compare)) {
            result.details << QString::fromStdString(difference);
        }
        if (!result.details.isEmpty()) {
            result.outcome = CaseOutcome::RoomDiffers;
        }
    }
    // The snapshot is taken for failed runs and for RunSolution, whose caller wants the room
    // itself. A case that passed its comparison leaves finalRoom empty and saves the copy.
    if (result.outcome != CaseOutcome::Passed || expected == nullptr) {
        result.finalRoom = TakeSnapshot(graphics);
    }
    return result;
}

}  // namespace
