#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "run/caserun.h"
#include "run/taskfile.h"

// Every program of a class against every case of a task.
struct ClassResults {
    std::vector<ClassProgram> programs;
    std::vector<std::vector<CaseResult>> results;  // [program][case]
};

// The programs named on the command line: a file as it is given (even one that cannot be read:
// its cases then show the file error), a folder as its *.rpr files in the order of their names.
std::vector<ClassProgram> CollectPrograms(const QStringList& arguments, const Task& task);

// Runs every case of every program on up to `jobs` threads with the run thread's stack. The
// results do not depend on the number of threads: each run has its own room and interpreter, and
// a time limit stops only its own run.
ClassResults RunClass(const Task& task, std::vector<ClassProgram> programs, int jobs);

// The sum of the weights of the cases passed, and of all cases; in 64 bits, since a case weighs
// up to a million and a few thousand cases would overflow an int.
struct ClassScore {
    std::int64_t passed = 0;
    std::int64_t total = 0;
};
ClassScore ScoreOf(const Task& task, const std::vector<CaseResult>& results);

// Whether every program passed every case.
bool AllPassed(const ClassResults& results);
