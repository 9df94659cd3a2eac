#include "cli/classrun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "lang/runerrors.h"
#include "lang/wordcache.h"
#include "run/runthread.h"
#include "world/graphics.h"

namespace {

// Parts made once each, by the first thread that needs one; a part whose making ran out of
// memory is made again by the next thread that needs it.
class OnceEach {
  public:
    explicit OnceEach(std::size_t count) : made_(count), locks_(count) {}

    template <typename Make>
    void Do(std::size_t i, Make&& make) {
        if (made_[i].load(std::memory_order_acquire)) {
            return;
        }
        const std::lock_guard<std::mutex> lock(locks_[i]);
        if (!made_[i].load(std::memory_order_relaxed)) {
            make();
            made_[i].store(true, std::memory_order_release);
        }
    }

  private:
    std::vector<std::atomic<bool>> made_;
    std::vector<std::mutex> locks_;
};

// What the cases of a check share, each part made once by the first thread that needs it, so
// that the main thread only starts the threads: the expected room of each case, and each
// program read from its file.
class SharedParts {
  public:
    SharedParts(const Task& task, std::vector<ClassProgram>& programs, const AppSettings& settings)
        : task_(task),
          programs_(programs),
          settings_(settings),
          expected_(task.cases.size()),
          expectedBuilt_(task.cases.size(), 0),
          expectedOnce_(task.cases.size()),
          programOnce_(programs.size()) {}

    // The expected room of case `c`, or null when it cannot be built.
    const CGraphics* Expected(std::size_t c) {
        expectedOnce_.Do(c, [&] {
            auto room = std::make_unique<CheckRoom>(settings_);
            expectedBuilt_[c] = room->Build(task_.cases[c].expected);
            expected_[c] = std::move(room);
        });
        return expectedBuilt_[c] ? &expected_[c]->graphics : nullptr;
    }

    const ClassProgram& Program(std::size_t p) {
        programOnce_.Do(p, [&] { ReadUnreadProgram(programs_[p], task_); });
        return programs_[p];
    }

  private:
    const Task& task_;
    std::vector<ClassProgram>& programs_;
    const AppSettings& settings_;
    std::vector<std::unique_ptr<CheckRoom>> expected_;
    std::vector<char> expectedBuilt_;
    OnceEach expectedOnce_;
    OnceEach programOnce_;
};

// One class check on its threads: the reads, then the shared parts, then the runs program by
// program, each program handed on once its last case has run.
class ClassRunner {
  public:
    explicit ClassRunner(const ClassRunSteps& steps)
        : steps_(steps),
          readCount_(steps.reads.size()),
          readsLeft_(static_cast<int>(steps.reads.size())) {
        if (readCount_ == 0) {
            Prepare();
        }
    }

    void Work() {
        // A new interpreter for each case, without clearing a word cache for each.
        const WordCache::Reuse wordCaches;
        for (std::size_t job; (job = next_.fetch_add(1, std::memory_order_relaxed)) < Jobs();) {
            if (job < readCount_) {
                Read(job);
                continue;
            }
            if (!AwaitPrepared() || job - readCount_ >= jobCount_) {
                return;
            }
            RunJob(job - readCount_);
        }
    }

    // Whether another thread would find work: before the reads are done, always; then while
    // there are runs no thread has taken, at most one thread a run. Threads past one a core are
    // started only once the reads are done: all begun at once as the reads end, each held about
    // 70 KB more than threads begun one after another (500 programs on 128 threads: 31 MB
    // against 22 MB).
    bool WantsThread(int started) const {
        if (static_cast<unsigned>(started) >= std::max(std::thread::hardware_concurrency(), 2u)) {
            static_cast<void>(AwaitPrepared());
        }
        if (!prepared_.load(std::memory_order_acquire)) {
            return true;
        }
        return static_cast<std::size_t>(started) < done_.size() &&
               next_.load(std::memory_order_relaxed) < readCount_ + jobCount_;
    }

    // On the caller's thread once every thread is done: whether the check is to be started
    // again, its reads done here alone first, since no thread could do them or one ran out of
    // memory beside the others' stacks.
    bool ReadAgainAlone() {
        if (prepared_.load(std::memory_order_acquire) && !readsOutOfMemory_.load()) {
            return false;
        }
        readsOutOfMemory_.store(false);
        readsLeft_.store(static_cast<int>(readCount_));
        for (std::size_t r = 0; r < readCount_; ++r) {
            Read(r);
        }
        if (readCount_ == 0) {
            Prepare();
        }
        if (readsOutOfMemory_.load()) {
            throw std::bad_alloc();
        }
        next_.store(readCount_);
        return task_ != nullptr;
    }

    // On the caller's thread once every thread is done.
    ClassResults Finish() {
        if (error_) {
            std::rethrow_exception(error_);
        }
        // A run no thread could take or finish is reported as the memory error it is, not as
        // a pass.
        for (std::size_t run = 0; run < done_.size(); ++run) {
            if (!done_[run]) {
                SetOutOfMemory(results_.results[run / caseCount_][run % caseCount_]);
            }
        }
        for (std::size_t p = 0; p < handedOn_.size() && steps_.programDone; ++p) {
            if (!handedOn_[p]) {
                steps_.programDone(p, results_);
            }
        }
        return std::move(results_);
    }

  private:
    std::size_t Jobs() const {
        // Every job past the reads waits for them, so until then there is no end to see.
        return prepared_.load(std::memory_order_acquire) ? readCount_ + jobCount_
                                                         : std::numeric_limits<std::size_t>::max();
    }

    void Read(std::size_t r) {
        try {
            steps_.reads[r]();
        } catch (const std::bad_alloc&) {
            readsOutOfMemory_.store(true);
        } catch (...) {
            KeepError();
        }
        if (readsLeft_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            Prepare();
        }
    }

    void KeepError() {
        const std::lock_guard<std::mutex> lock(errorLock_);
        if (!error_) {
            error_ = std::current_exception();
        }
    }

    void Prepare() {
        task_ = nullptr;
        jobCount_ = 0;
        try {
            if (!error_ && !readsOutOfMemory_.load()) {
                task_ = steps_.prepare(results_, settings_);
            }
            if (task_ != nullptr) {
                caseCount_ = task_->cases.size();
                const std::size_t programCount = results_.programs.size();
                results_.results.assign(programCount, std::vector<CaseResult>(caseCount_));
                shared_.emplace(*task_, results_.programs, settings_);
                done_.assign(programCount * caseCount_, 0);
                casesLeft_ = std::vector<std::atomic<std::size_t>>(programCount);
                for (std::atomic<std::size_t>& left : casesLeft_) {
                    left.store(caseCount_, std::memory_order_relaxed);
                }
                handedOn_.assign(programCount, 0);
                // Made before the runs, which may have no memory left to make it.
                outOfMemory_ = RunErrorMessage(kErrorOutOfMemory, task_->keywords);
                // The first jobs make the shared parts, one each, so that no thread waits long
                // for a part another thread is making; the rest are the runs, program by
                // program.
                partJobs_ = caseCount_ + programCount;
                jobCount_ = partJobs_ + programCount * caseCount_;
            }
        } catch (const std::bad_alloc&) {
            task_ = nullptr;
            jobCount_ = 0;
            readsOutOfMemory_.store(true);
        } catch (...) {
            task_ = nullptr;
            jobCount_ = 0;
            KeepError();
        }
        prepared_.store(true, std::memory_order_release);
        prepared_.notify_all();
    }

    // Whether there are runs to do, once the reads are done.
    bool AwaitPrepared() const {
        // Spun for a while first: the reads take a fraction of a millisecond, and a thread put
        // to sleep takes about as long again to wake on a machine of many virtual cores. It
        // yields as it spins, so that with more threads than cores the reads still get theirs.
        constexpr std::chrono::microseconds kSpin{2000};
        const auto until = std::chrono::steady_clock::now() + kSpin;
        while (!prepared_.load(std::memory_order_acquire)) {
            if (std::chrono::steady_clock::now() > until) {
                prepared_.wait(false, std::memory_order_acquire);
            } else {
                std::this_thread::yield();
            }
        }
        return task_ != nullptr;
    }

    void RunJob(std::size_t job) {
        try {
            if (job < caseCount_) {
                shared_->Expected(job);
                return;
            }
            if (job < partJobs_) {
                shared_->Program(job - caseCount_);
                return;
            }
        } catch (const std::bad_alloc&) {
            // The part is made again by the run that needs it.
            return;
        }
        const std::size_t run = job - partJobs_;
        const std::size_t p = run / caseCount_;
        const std::size_t c = run % caseCount_;
        CaseResult& result = results_.results[p][c];
        try {
            if (const CGraphics* expected = shared_->Expected(c)) {
                result =
                    RunCase(*task_, task_->cases[c], *expected, shared_->Program(p), settings_);
                done_[run] = 1;
            }
        } catch (const std::bad_alloc&) {
            // Reported as the memory error it met; memory may be found again for the next run.
        }
        try {
            if (!done_[run]) {
                SetOutOfMemory(result);
                done_[run] = 1;
            }
            if (casesLeft_[p].fetch_sub(1, std::memory_order_acq_rel) == 1 && steps_.programDone &&
                AllDone(p)) {
                steps_.programDone(p, results_);
                handedOn_[p] = 1;
            }
        } catch (const std::bad_alloc&) {
            // Left for the caller's thread.
        }
    }

    bool AllDone(std::size_t p) const {
        const auto first = done_.begin() + static_cast<std::ptrdiff_t>(p * caseCount_);
        return std::all_of(first, first + static_cast<std::ptrdiff_t>(caseCount_),
                           [](char done) { return done != 0; });
    }

    void SetOutOfMemory(CaseResult& result) const {
        CaseResult error;
        error.outcome = CaseOutcome::RunError;
        error.errorCode = kErrorOutOfMemory;
        error.details << outOfMemory_;
        result = std::move(error);
    }

    const ClassRunSteps& steps_;
    const std::size_t readCount_;
    std::atomic<int> readsLeft_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> prepared_{false};
    std::atomic<bool> readsOutOfMemory_{false};  // a read or the preparing ran out of memory
    std::mutex errorLock_;
    std::exception_ptr error_;  // what else they threw
    // Set by Prepare before `prepared_`, then only read.
    const Task* task_ = nullptr;
    AppSettings settings_;
    std::size_t caseCount_ = 0;
    std::size_t partJobs_ = 0;
    std::size_t jobCount_ = 0;
    QString outOfMemory_;
    std::optional<SharedParts> shared_;
    ClassResults results_;
    std::vector<char> done_;  // by run, each set by the thread of its run
    std::vector<std::atomic<std::size_t>> casesLeft_;
    std::vector<char> handedOn_;
};

}  // namespace

ClassResults RunClassSteps(const ClassRunSteps& steps, int jobs) {
    // The texts are first read here, before any thread could run out of memory reading them:
    // they are read under the C library's once-only guard, and a throw out of it cannot be
    // unwound without memory.
    static_cast<void>(RunErrorMessage(kErrorOutOfMemory, KeywordTable{}));
    ClassRunner runner(steps);
    const auto run = [&] {
        DoOnRunThreads(
            std::max(jobs, 1), [&] { runner.Work(); },
            [&](int started) { return runner.WantsThread(started); });
    };
    run();
    if (runner.ReadAgainAlone()) {
        run();
    }
    return runner.Finish();
}

ClassResults RunClass(const Task& task, std::vector<ClassProgram> programs, int jobs,
                      const AppSettings& settings) {
    ClassRunSteps steps;
    steps.prepare = [&](ClassResults& results, AppSettings& runSettings) {
        results.programs = std::move(programs);
        runSettings = settings;
        return &task;
    };
    return RunClassSteps(steps, jobs);
}

ClassScore ScoreOf(const Task& task, const std::vector<CaseResult>& results) {
    ClassScore score;
    for (std::size_t c = 0; c < results.size() && c < task.cases.size(); ++c) {
        score.total += task.cases[c].weight;
        if (results[c].outcome == CaseOutcome::Passed) {
            score.passed += task.cases[c].weight;
        }
    }
    return score;
}

bool AllPassed(const ClassResults& results) {
    for (const std::vector<CaseResult>& row : results.results) {
        for (const CaseResult& result : row) {
            if (result.outcome != CaseOutcome::Passed) {
                return false;
            }
        }
    }
    return true;
}
