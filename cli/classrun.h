#pragma once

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

// Runs every case of every program on up to `jobs` threads with the run thread's stack. The
// results do not depend on the number of threads: each run has its own room and interpreter, and
// a time limit stops only its own run.
ClassResults RunClass(const Task& task, std::vector<ClassProgram> programs, int jobs);

// The sum of the weights of the cases passed, and of all cases.
struct ClassScore {
    int passed = 0;
    int total = 0;
};
ClassScore ScoreOf(const Task& task, const std::vector<CaseResult>& results);

// Whether every program passed every case.
bool AllPassed(const ClassResults& results);
