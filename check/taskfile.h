#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/roomcompare.h"
#include "lang/keywords.h"
#include "world/files/roomfile.h"

// The words a case may carry out when its task says nothing: a second or two of work, far more
// than a program of the lessons needs.
inline constexpr std::int64_t kDefaultMaxWords = 50000000;
inline constexpr int kDefaultTimeLimitMs = 60000;

// One case of a task: a room to start from and the room the program has to leave behind.
struct TaskCase {
    std::string name;  // the section as the file spells it: "Case1", "Case2", ...
    QString roomFile;
    QString expectedFile;
    RoomData room;
    RoomData expected;
    std::string command;  // the command text, the case's own or the task's
    std::optional<std::int64_t> maxSteps;
    std::int64_t maxWords = kDefaultMaxWords;  // words the interpreter may carry out
    int weight = 1;
    // Whether Robik's place and direction count, the case's own or the task's.
    RoomParts compare = RoomParts::CellsAndRobik;
    int climb = 1;  // bricks Robik can step up, the case's own or the task's
    int timeLimitMs = kDefaultTimeLimitMs;  // the case's own or the task's
    QString hint;         // the teacher's words for a learner whose program fails the case
    bool hidden = false;  // the learner's window tells only whether it passed, counted together
    // Operations (the counter) a passed case may use to be marked as done within par.
    std::optional<std::int64_t> par;
};

// A task file: what every program of a class is run against, and how.
struct Task {
    QString file;
    QString title;
    std::optional<QString> languageFile;
    KeywordTable keywords;
    // The defaults of the cases, each of which may bring its own.
    int climb = 1;  // bricks Robik can step up
    // The safety net of each case in its thread's processor time, well above what the default
    // word limit takes.
    int timeLimitMs = kDefaultTimeLimitMs;
    RoomParts compare = RoomParts::CellsAndRobik;
    std::optional<std::int64_t> par;
    std::vector<TaskCase> cases;  // in the order of their numbers
};

// Why a task cannot be used: the file (the task file, or a case file it names), the line of the
// task file that is wrong (0 when none is), and the message.
struct TaskFault {
    QString file;
    int line = 0;
    QString message;
};

struct LoadedTask {
    std::optional<Task> task;
    TaskFault fault;  // when task is empty
};

// Reads a task file with the profile reader, and every room and language file it names
// (relative to the task file's folder; a language file not found there is looked for in
// `languagesFolder`, the program folder's Languages). An unknown section or key, a line without
// a key, a key given twice in a section, a number out of its range, a missing key and a case file
// that cannot be read are faults, each with its line.
LoadedTask LoadTask(const QString& path, const QString& languagesFolder);

// The same for the bytes of a task file already read: `path` names it in the faults and is the
// folder the files it names are found from.
LoadedTask ParseTask(const QString& path, const QString& languagesFolder, std::string_view bytes);
