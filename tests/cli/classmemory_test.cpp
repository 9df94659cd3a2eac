#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <new>
#include <vector>

#include "base/appsettings.h"
#include "check/caserun.h"
#include "check/taskfile.h"
#include "cli/classrun.h"
#include "cli/submissions.h"
#include "lang/runerrors.h"
#include "run/runthread.h"

// The sanitizers keep an allocator of their own, which this one would go around.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ROBIK_OWN_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define ROBIK_OWN_MALLOC 0
#endif
#endif
#ifndef ROBIK_OWN_MALLOC
#define ROBIK_OWN_MALLOC 1
#endif

// Allocations on the check's threads, counted down while the countdown is set: the one that
// brings it to zero fails as an exhausted memory would. Through malloc, so that the C++ heap, Qt's
// and the C library's own allocations for a thread all meet it; the test's own thread never
// does, so that only the check does.
namespace {

std::atomic<long> countdown{0};
thread_local bool testsThread = false;

}  // namespace

#if ROBIK_OWN_MALLOC
namespace {

bool FailThisOne() {
    if (testsThread) {
        return false;
    }
    for (long left = countdown.load(std::memory_order_relaxed); left > 0;) {
        if (countdown.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
            return left == 1;
        }
    }
    return false;
}

}  // namespace

// The C library's own allocator, under the names it keeps for a program that puts its own
// malloc in front of it.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);

void* malloc(std::size_t size) {
    return FailThisOne() ? nullptr : __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    return FailThisOne() ? nullptr : __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) {
    return size != 0 && FailThisOne() ? nullptr : __libc_realloc(memory, size);
}
void free(void* memory) {
    __libc_free(memory);
}
}
#endif

namespace {

const QString kTeacher = QStringLiteral(ROBIK_TEST_DATA_DIR "/teacher");

// The sample class, its programs still to read, as RobikRun hands it over.
ClassResults CheckTheSampleClass(const Task& task) {
    AppSettings settings;
    settings.MaxJump = task.climb + 1;
    const std::filesystem::path programs = QFile::encodeName(kTeacher + "/programs").toStdString();
    return RunClass(task, CollectPrograms({programs}).programs, 3, settings);
}

// Whichever allocation of a check fails, the check ends and each case is either what it is with
// memory enough or the memory error: never a crash, and never another outcome, as a program
// left half read would give.
TEST(ClassCheckMemory, EachCaseIsItsOwnOutcomeOrTheMemoryError) {
    if (!ROBIK_OWN_MALLOC) {
        GTEST_SKIP() << "allocations cannot be failed one by one under a sanitizer";
    }
    testsThread = true;
    const LoadedTask loaded = LoadTask(kTeacher + "/task.ini", QString());
    ASSERT_TRUE(loaded.task);
    const ClassResults whole = CheckTheSampleClass(*loaded.task);
    ASSERT_FALSE(whole.programs.empty());
    int failedRuns = 0;
    for (long failAt = 1; failAt < 6000; failAt += failAt < 400 ? 1 : 13) {
        countdown.store(failAt, std::memory_order_relaxed);
        const ClassResults results = CheckTheSampleClass(*loaded.task);
        countdown.store(0, std::memory_order_relaxed);
        ASSERT_EQ(results.results.size(), whole.results.size());
        for (std::size_t p = 0; p < whole.results.size(); ++p) {
            for (std::size_t c = 0; c < whole.results[p].size(); ++c) {
                const CaseResult& result = results.results[p][c];
                const CaseResult& expected = whole.results[p][c];
                if (result.outcome == CaseOutcome::RunError &&
                    result.errorCode == kErrorOutOfMemory) {
                    ++failedRuns;
                    continue;
                }
                EXPECT_EQ(result.outcome, expected.outcome)
                    << "failing allocation " << failAt << ", "
                    << whole.programs[p].name.toStdString() << " case " << c + 1;
                EXPECT_EQ(result.details, expected.details)
                    << "failing allocation " << failAt << ": "
                    << result.details.join(u'|').toStdString();
            }
        }
    }
    // The failures reached the runs themselves, not only the parts they share.
    EXPECT_GT(failedRuns, 0);
}

// A learner's own check runs every case on one thread of its own, and meets memory running out
// the same way: each case is its own outcome or the memory error, and the window is not taken
// down with the thread.
TEST(ClassCheckMemory, ALearnersCheckGivesEachCaseItsOutcomeOrTheMemoryError) {
    if (!ROBIK_OWN_MALLOC) {
        GTEST_SKIP() << "allocations cannot be failed one by one under a sanitizer";
    }
    testsThread = true;
    const LoadedTask loaded = LoadTask(kTeacher + "/task.ini", QString());
    ASSERT_TRUE(loaded.task);
    AppSettings settings;
    settings.MaxJump = loaded.task->climb + 1;
    for (const char* name : {"anna.rpr", "bela.rpr"}) {
        SCOPED_TRACE(name);
        const ClassProgram program = ReadClassProgram(kTeacher + "/programs/" + name,
                                                      QString::fromLatin1(name), *loaded.task);
        const auto check = [&] {
            std::vector<CaseResult> results(loaded.task->cases.size());
            EXPECT_TRUE(
                DoOnRunThread([&] { RunEveryCase(*loaded.task, program, settings, results); }));
            return results;
        };
        const std::vector<CaseResult> whole = check();
        int failedRuns = 0;
        for (long failAt = 1; failAt < 3000; failAt += failAt < 300 ? 1 : 7) {
            countdown.store(failAt, std::memory_order_relaxed);
            const std::vector<CaseResult> results = check();
            countdown.store(0, std::memory_order_relaxed);
            for (std::size_t c = 0; c < whole.size(); ++c) {
                if (results[c].outcome == CaseOutcome::RunError &&
                    results[c].errorCode == kErrorOutOfMemory) {
                    ++failedRuns;
                    continue;
                }
                EXPECT_EQ(results[c].outcome, whole[c].outcome)
                    << "failing allocation " << failAt << ", case " << c + 1 << ": "
                    << results[c].details.join(u'|').toStdString();
                EXPECT_EQ(results[c].details, whole[c].details) << "failing allocation " << failAt;
            }
        }
        EXPECT_GT(failedRuns, 0);
    }
}

}  // namespace
