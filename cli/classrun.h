#pragma once

#include <cstdint>
#include <functional>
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

// A class check whose task and programs are still to be read: they are read on its first
// threads while the others start, and each program is handed on, by the thread that ran its last
// case, as soon as its results are whole.
struct ClassRunSteps {
    // Done side by side before any run, each on a thread of its own.
    std::vector<std::function<void()>> reads;
    // Then, once, on the thread that ended the last read: the task every run reads (which the
    // caller keeps), with the programs moved into `results.programs` and the runs' settings set;
    // null to run nothing.
    std::function<const Task*(ClassResults& results, AppSettings& settings)> prepare;
    // With program `p`'s results whole, on the thread that ran its last case, or on the caller's
    // after the runs when that thread ran out of memory; may be empty.
    std::function<void(std::size_t p, const ClassResults& results)> programDone;
};

// Runs the steps as RunClass runs its cases. What a read or `prepare` throws is thrown here,
// after every thread is done; with no thread at all, they are done here and every run is the
// memory error.
ClassResults RunClassSteps(const ClassRunSteps& steps, int jobs);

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
