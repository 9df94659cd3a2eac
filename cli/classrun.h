#pragma once

#include <cstdint>
#include <vector>

#include "check/caserun.h"
#include "check/taskfile.h"
#include "cli/submissions.h"

// Every program of a class against every case of a task.
struct ClassResults {
    std::vector<ClassProgram> programs;
    std::vector<std::vector<CaseResult>> results;  // [program][case]
    std::vector<SkippedEntry> skipped;
};

// Runs every case of every program on up to `jobs` threads with the run thread's stack, each room
// with a copy of `settings`. The results do not depend on the number of threads: each run has its
// own room, settings and interpreter, and a time limit stops only its own run. A program still
// unread is read on the thread that first needs it, its error met there as it would be anywhere.
ClassResults RunClass(const Task& task, std::vector<ClassProgram> programs, int jobs,
                      const AppSettings& settings);

// The sum of the weights of the cases passed, and of all cases; in 64 bits, since a case weighs
// up to a million and a few thousand cases would overflow an int.
struct ClassScore {
    std::int64_t passed = 0;
    std::int64_t total = 0;
};
ClassScore ScoreOf(const Task& task, const std::vector<CaseResult>& results);

// Whether every program passed every case.
bool AllPassed(const ClassResults& results);
