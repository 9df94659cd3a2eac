#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "base/appsettings.h"
#include "check/caserun.h"
#include "check/taskfile.h"
#include "cli/classcheck.h"
#include "cli/classreport.h"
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

// As an exhausted malloc does, the failure sets errno.
bool FailThisOne() {
    if (testsThread) {
        return false;
    }
    for (long left = countdown.load(std::memory_order_relaxed); left > 0;) {
        if (countdown.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
            if (left == 1) {
                errno = ENOMEM;
            }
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

// The sample task, loaded on the test's own thread, which no failure meets.
class ClassCheckMemory : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ROBIK_OWN_MALLOC) {
            GTEST_SKIP() << "allocations cannot be failed one by one under a sanitizer";
        }
        testsThread = true;
        loaded_ = LoadTask(kTeacher + "/task.ini", QString());
        ASSERT_TRUE(loaded_.task);
        settings_.MaxJump = loaded_.task->climb + 1;
    }

    const Task& SampleTask() const { return *loaded_.task; }
    const AppSettings& Settings() const { return settings_; }

  private:
    LoadedTask loaded_;
    AppSettings settings_;
};

// Expects each result to be what it is with memory enough, or the memory error; gives how many
// were the memory error.
int MemoryErrorsAmongTheSame(const std::vector<CaseResult>& results,
                             const std::vector<CaseResult>& whole, const std::string& where) {
    int memoryErrors = 0;
    for (std::size_t c = 0; c < whole.size() && c < results.size(); ++c) {
        if (results[c].outcome == CaseOutcome::RunError &&
            results[c].errorCode == kErrorOutOfMemory) {
            ++memoryErrors;
            continue;
        }
        EXPECT_EQ(results[c].outcome, whole[c].outcome)
            << where << ", case " << c + 1 << ": " << results[c].details.join(u'|').toStdString();
        EXPECT_EQ(results[c].details, whole[c].details) << where << ", case " << c + 1;
    }
    return memoryErrors;
}

// Whichever allocation of a check fails, the check ends and each case is either what it is with
// memory enough or the memory error: never a crash, and never another outcome, as a program
// left half read would give.
TEST_F(ClassCheckMemory, EachCaseIsItsOwnOutcomeOrTheMemoryError) {
    // The sample class, its programs still to read, as RobikRun hands it over.
    const std::filesystem::path folder = QFile::encodeName(kTeacher + "/programs").toStdString();
    const auto check = [&] {
        return RunClass(SampleTask(), CollectPrograms({folder}).programs, 3, Settings());
    };
    const ClassResults whole = check();
    ASSERT_FALSE(whole.programs.empty());
    int memoryErrors = 0;
    for (long failAt = 1; failAt < 6000; failAt += failAt < 400 ? 1 : 13) {
        countdown.store(failAt, std::memory_order_relaxed);
        const ClassResults results = check();
        countdown.store(0, std::memory_order_relaxed);
        ASSERT_EQ(results.results.size(), whole.results.size());
        for (std::size_t p = 0; p < whole.results.size(); ++p) {
            memoryErrors +=
                MemoryErrorsAmongTheSame(results.results[p], whole.results[p],
                                         "failing allocation " + std::to_string(failAt) + ", " +
                                             whole.programs[p].name.toStdString());
        }
    }
    // The failures reached the runs themselves, not only the parts they share.
    EXPECT_GT(memoryErrors, 0);
}

// The whole check as RobikRun makes it, from reading the task to the table: whichever allocation
// on its threads fails, the task and the programs are read (again, alone, when a read met it),
// each case is its own outcome or the memory error, and the table tells those very results.
TEST_F(ClassCheckMemory, AWholeCheckReadsItsFilesAndGivesEachCaseItsOutcomeOrTheMemoryError) {
    ClassCheckRequest request;
    request.taskFile = kTeacher + "/task.ini";
    request.programs = {QFile::encodeName(kTeacher + "/programs").toStdString()};
    request.jobs = 3;
    request.details = true;
    const ClassCheck whole = CheckClass(request);
    ASSERT_TRUE(whole.loaded.task);
    ASSERT_FALSE(whole.results.programs.empty());
    int memoryErrors = 0;
    for (long failAt = 1; failAt < 6000; failAt += failAt < 400 ? 1 : 13) {
        const std::string where = "failing allocation " + std::to_string(failAt);
        countdown.store(failAt, std::memory_order_relaxed);
        const ClassCheck check = CheckClass(request);
        countdown.store(0, std::memory_order_relaxed);
        ASSERT_TRUE(check.loaded.task) << where << ": " << check.loaded.fault.message.toStdString();
        ASSERT_EQ(check.results.programs.size(), whole.results.programs.size()) << where;
        for (std::size_t p = 0; p < whole.results.results.size(); ++p) {
            EXPECT_EQ(check.results.programs[p].name, whole.results.programs[p].name) << where;
            memoryErrors += MemoryErrorsAmongTheSame(
                check.results.results[p], whole.results.results[p],
                where + ", " + whole.results.programs[p].name.toStdString());
        }
        EXPECT_EQ(check.table, TableText(*check.loaded.task, check.results, true)) << where;
    }
    EXPECT_GT(memoryErrors, 0);
}

// A learner's own check runs every case on one thread of its own, and meets memory running out
// the same way: each case is its own outcome or the memory error, and the window is not taken
// down with the thread.
TEST_F(ClassCheckMemory, ALearnersCheckGivesEachCaseItsOutcomeOrTheMemoryError) {
    for (const char* name : {"anna.rpr", "bela.rpr"}) {
        SCOPED_TRACE(name);
        const ClassProgram program = ReadClassProgram(kTeacher + "/programs/" + name,
                                                      QString::fromLatin1(name), SampleTask());
        const auto check = [&] {
            std::vector<CaseResult> results(SampleTask().cases.size());
            EXPECT_TRUE(
                DoOnRunThread([&] { RunEveryCase(SampleTask(), program, Settings(), results); }));
            return results;
        };
        const std::vector<CaseResult> whole = check();
        int memoryErrors = 0;
        for (long failAt = 1; failAt < 3000; failAt += failAt < 300 ? 1 : 7) {
            countdown.store(failAt, std::memory_order_relaxed);
            const std::vector<CaseResult> results = check();
            countdown.store(0, std::memory_order_relaxed);
            memoryErrors += MemoryErrorsAmongTheSame(
                results, whole, "failing allocation " + std::to_string(failAt));
        }
        EXPECT_GT(memoryErrors, 0);
    }
}

}  // namespace
