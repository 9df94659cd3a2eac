/*
 * Turns a draft into the files of a task: a starting and an expected room for each case, and the
 * text that names them. A checked draft becomes a Task in memory, the solution is run on its
 * cases, and the rooms left by the passed ones are what can be saved as expected. WriteTask checks
 * neither ranges nor line breaks itself, so DraftFault has to come before it, and it needs one
 * expected room for each case.
 */
#include "check/taskwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "base/filewriter.h"
#include "base/resources.h"
#include "check/checktexts.h"
#include "lang/interpreter.h"
#include "lang/runtexts.h"
#include "world/files/roomfile.h"

namespace {

constexpr char kLineEnd[] = "\r\n";

bool IsProfileBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// A value the profile reader gives back as it stands: blanks at its edges and a pair of quotes
// around it would be taken off, so such a value goes between quotes of its own.
std::string ProfileValue(std::string bytes) {
    const bool blankEdge =
        !bytes.empty() && (IsProfileBlank(bytes.front()) || IsProfileBlank(bytes.back()));
    // One added pair is enough for a value with quotes of its own: "go" becomes ""go"", and the
    // outer pair is what the reader takes off. A single quote mark is no pair and stays as it is,
    // hence the size test.
    const bool looksQuoted = bytes.size() >= 2 && (bytes.front() == '"' || bytes.front() == '\'') &&
                             bytes.back() == bytes.front();
    return blankEdge || looksQuoted ? '"' + bytes + '"' : bytes;
}

std::string TextValue(const QString& text) {
    return ProfileValue(text.toStdString());
}

// encodeName is the counterpart of decodeName, which the task reader uses for paths, while texts
// go out as UTF-8.
std::string PathValue(const QString& path) {
    return ProfileValue(QFile::encodeName(path).toStdString());
}

void Key(std::string& out, const char* key, const std::string& value) {
    out += key;
    out += '=';
    out += value;
    out += kLineEnd;
}

void Key(std::string& out, const char* key, std::int64_t value) {
    Key(out, key, std::to_string(value));
}

QString Text(int id) {
    return resources().String(id);
}

// A label of the dialog as the name of its field in a message.
QString FieldName(int label) {
    QString name = Text(label).remove(u'&').trimmed();
    if (name.endsWith(u':')) {
        name.chop(1);
    }
    return name;
}

QString CaseField(int column, std::size_t index) {
    // Counts from 1 as the sections do: a column named Weight and index 0 give "Weight (Case1)".
    return QStringLiteral("%1 (%2%3)")
        .arg(FieldName(column), QStringLiteral("Case"), QString::number(index + 1));
}

std::optional<QString> OutOfRange(const QString& field, std::int64_t value, std::int64_t low,
                                  std::int64_t high) {
    if (value >= low && value <= high) {
        return std::nullopt;
    }
    return CliString(kMakerBadNumberText, field, QString::number(value), QString::number(low),
                     QString::number(high));
}

bool HasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

// Index 0 gives "Case1". Numbering by position leaves no gap or repeat, so the reader, which sorts
// by number, returns the cases in the draft's order.
std::string CaseSection(std::size_t index) {
    return "Case" + std::to_string(index + 1);
}

}  // namespace

// Gives the first fault found, or nullopt. The title, the command and each hint have one line in
// the file, so a line break would cut them off.
std::optional<QString> DraftFault(const TaskDraft& draft) {
    if (HasLineBreak(draft.title)) {
        return CliString(kMakerOneLineText, FieldName(kMakerTitleLabel));
    }
    if (HasLineBreak(draft.command)) {
        return CliString(kMakerOneLineText, FieldName(kMakerCommandLabel));
    }
    // The reader refuses a command of blanks: it would run nothing, and every room left as it was
    // would pass.
    if (draft.command.trimmed().isEmpty()) {
        return CliString(kMakerEmptyCommandText);
    }
    if (draft.cases.empty()) {
        return CliString(kMakerNoCaseText);
    }
    // These bounds have to agree with the ones the reader checks, or a written file would be
    // refused when it is read. An unset limit is skipped, as its key is then left out of the file.
    const struct {
        int label;
        std::optional<std::int64_t> value;
        std::int64_t low;
        std::int64_t high;
    } numbers[] = {
        {kMakerClimbLabel, draft.climb, 1, kHighestClimb},
        {kMakerMaxStepsLabel, draft.maxSteps, 0, kMostSteps},
        {kMakerMaxWordsLabel, draft.maxWords, 0, kMostWords},
        {kMakerTimeLimitLabel, draft.timeLimitMs, 1, kLongestTimeLimitMs},
        {kMakerParLabel, draft.par, 0, kMostSteps},
    };
    for (const auto& number : numbers) {
        if (number.value) {
            if (auto fault =
                    OutOfRange(FieldName(number.label), *number.value, number.low, number.high)) {
                return fault;
            }
        }
    }
    for (std::size_t c = 0; c < draft.cases.size(); ++c) {
        const DraftCase& draftCase = draft.cases[c];
        if (auto fault =
                OutOfRange(CaseField(kMakerWeightColumn, c), draftCase.weight, 0, kHighestWeight)) {
            return fault;
        }
        if (draftCase.par) {
            if (auto fault =
                    OutOfRange(CaseField(kMakerParColumn, c), *draftCase.par, 0, kMostSteps)) {
                return fault;
            }
        }
        if (HasLineBreak(draftCase.hint)) {
            return CliString(kMakerOneLineText, CaseField(kMakerHintColumn, c));
        }
    }
    return std::nullopt;
}

// Gives each case its settled values, as ReadCases does, so a solution can be run before there are
// files. The file and languageFile of the task stay empty.
Task TaskFromDraft(const TaskDraft& draft) {
    Task task;
    task.title = draft.title;
    task.keywords = draft.keywords;
    task.climb = draft.climb;
    task.timeLimitMs = draft.timeLimitMs;
    task.compare = draft.compare;
    task.par = draft.par;
    for (std::size_t c = 0; c < draft.cases.size(); ++c) {
        const DraftCase& draftCase = draft.cases[c];
        TaskCase taskCase;
        taskCase.name = CaseSection(c);
        taskCase.room = draftCase.room;
        // The expected field gets the starting room here; the rooms that WriteTask saves reach it
        // as a separate argument.
        taskCase.expected = draftCase.room;
        taskCase.command = draft.command.toStdString();
        taskCase.maxSteps = draft.maxSteps;
        taskCase.maxWords = draft.maxWords;
        taskCase.weight = draftCase.weight;
        taskCase.compare = draft.compare;
        taskCase.climb = draft.climb;
        taskCase.timeLimitMs = draft.timeLimitMs;
        taskCase.hint = draftCase.hint;
        taskCase.hidden = draftCase.hidden;
        taskCase.par = draftCase.par ? draftCase.par : draft.par;
        task.cases.push_back(std::move(taskCase));
    }
    return task;
}

// The order is the one in which WriteTask writes them. Both room lists need the same length.
QStringList TaskFiles::All() const {
    QStringList all;
    for (std::size_t c = 0; c < rooms.size(); ++c) {
        all << rooms[c] << expected[c];
    }
    all << task;
    return all;
}

TaskFiles TaskFilesFor(const QString& taskPath, std::size_t caseCount) {
    const QFileInfo info(taskPath);
    const QDir folder = info.absoluteDir();
    const QString stem = info.completeBaseName();
    TaskFiles files;
    files.task = info.absoluteFilePath();
    for (std::size_t c = 0; c < caseCount; ++c) {
        // The stem loses only the last extension: "week.3.ini" gives "week.3-case1.rrm" and
        // "week.3-case1-expected.rrm" for the first case.
        const QString name = QStringLiteral("%1-case%2").arg(stem).arg(c + 1);
        files.rooms.push_back(folder.filePath(name + QStringLiteral(".rrm")));
        files.expected.push_back(folder.filePath(name + QStringLiteral("-expected.rrm")));
    }
    return files;
}

// The limits are written once, in [Task], and the cases inherit them. One that is not set gets no
// key, because the reader takes a missing key for no limit, while 0 would be a real one. Needs a
// pair of room files for each case of the draft.
std::string TaskFileText(const TaskDraft& draft, const TaskFiles& files) {
    std::string out = "[Task]";
    out += kLineEnd;
    Key(out, "Title", TextValue(draft.title));
    Key(out, "Command", TextValue(draft.command));
    if (draft.language) {
        Key(out, "Language", PathValue(*draft.language));
    }
    Key(out, "Compare", draft.compare == RoomParts::CellsOnly ? "cells" : "all");
    Key(out, "Climb", draft.climb);
    if (draft.maxSteps) {
        Key(out, "MaxSteps", *draft.maxSteps);
    }
    Key(out, "MaxWords", draft.maxWords);
    Key(out, "TimeLimitMs", draft.timeLimitMs);
    if (draft.par) {
        Key(out, "Par", *draft.par);
    }
    for (std::size_t c = 0; c < draft.cases.size(); ++c) {
        const DraftCase& draftCase = draft.cases[c];
        out += kLineEnd;
        out += '[' + CaseSection(c) + ']';
        out += kLineEnd;
        // Only the file name is written, because the reader looks for it in the task file's
        // folder; the folder can then be moved as a whole.
        Key(out, "Room", PathValue(QFileInfo(files.rooms[c]).fileName()));
        Key(out, "Expected", PathValue(QFileInfo(files.expected[c]).fileName()));
        Key(out, "Weight", draftCase.weight);
        if (draftCase.hidden) {
            Key(out, "Hidden", 1);
        }
        if (draftCase.par) {
            Key(out, "Par", *draftCase.par);
        }
        if (!draftCase.hint.isEmpty()) {
            Key(out, "Hint", TextValue(draftCase.hint));
        }
    }
    return out;
}

std::vector<SolvedCase> SolveCases(const Task& task, const std::string& solution,
                                   const QString& solutionName, const AppSettings& settings) {
    ClassProgram program;
    program.name = solutionName;
    program.bytes = solution;
    program.texts = PrepareRunTexts(program.bytes, task.keywords);
    std::vector<SolvedCase> solved(task.cases.size());
    // The run has a thread of its own so that its stack size can be set, which must happen before
    // start. Capturing by reference works because wait holds the caller until the last case is
    // done, and solved already has its full size, so the thread only fills existing elements.
    QThread* thread = QThread::create([&] {
        for (std::size_t c = 0; c < task.cases.size(); ++c) {
            CaseResult result = RunSolution(task, task.cases[c], program, settings);
            // A case that did not pass keeps expected empty, which is what UnsolvedCases looks
            // for. The room has to be taken before the result is moved away below.
            if (result.outcome == CaseOutcome::Passed) {
                solved[c].expected = result.finalRoom;
            }
            solved[c].result = std::move(result);
        }
    });
    thread->setStackSize(static_cast<uint>(kRunThreadStackBytes));
    thread->start();
    thread->wait();
    delete thread;
    return solved;
}

QString UnsolvedCases(const TaskDraft& draft, const Task& task,
                      const std::vector<SolvedCase>& solved) {
    QStringList lines;
    for (std::size_t c = 0; c < solved.size() && c < task.cases.size(); ++c) {
        if (solved[c].expected) {
            continue;
        }
        lines << CliString(kMakerCaseFaultText, QString::fromStdString(task.cases[c].name),
                           c < draft.cases.size() ? draft.cases[c].source : QString(),
                           solved[c].result.details.join(QStringLiteral("; ")));
    }
    return lines.join(u'\n');
}

std::optional<TaskWriteFault> WriteTask(const TaskDraft& draft,
                                        const std::vector<RoomData>& expected,
                                        const TaskFiles& files, const AppSettings& settings) {
    // Saving works on a built room, so each RoomData is first set up in a CheckRoom of its own.
    // One that cannot be built is reported under the file it was meant for.
    const auto writeRoom = [&](const RoomData& room,
                               const QString& path) -> std::optional<TaskWriteFault> {
        CheckRoom built(settings);
        if (!built.Build(room)) {
            return TaskWriteFault{path, FileError{kRoomRefusedText, {}}};
        }
        if (FileResult<void> saved = SaveRoomFile(built.graphics, path); !saved) {
            return TaskWriteFault{path, saved.error()};
        }
        return std::nullopt;
    };
    // The first failure ends the writing, and the files written before it stay on the disk.
    for (std::size_t c = 0; c < draft.cases.size(); ++c) {
        if (auto fault = writeRoom(draft.cases[c].room, files.rooms[c])) {
            return fault;
        }
        // at throws std::out_of_range when there are fewer expected rooms than cases.
        if (auto fault = writeRoom(expected.at(c), files.expected[c])) {
            return fault;
        }
    }
    // The task file comes last, so when a room fails, no new task file is written that names it.
    if (FileResult<void> written = WriteFileBytes(files.task, TaskFileText(draft, files));
        !written) {
        return TaskWriteFault{files.task, written.error()};
    }
    return std::nullopt;
}
