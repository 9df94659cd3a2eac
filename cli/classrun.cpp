#include "cli/classrun.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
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

}  // namespace

ClassResults RunClass(const Task& task, std::vector<ClassProgram> programs, int jobs,
                      const AppSettings& settings) {
    ClassResults out;
    out.programs = std::move(programs);
    const std::size_t caseCount = task.cases.size();
    const std::size_t programCount = out.programs.size();
    out.results.assign(programCount, std::vector<CaseResult>(caseCount));
    SharedParts shared(task, out.programs, settings);

    // The first jobs make the shared parts, one each, so that no thread waits long for a part
    // another thread is making; the rest are the runs, program by program.
    const std::size_t partJobs = caseCount + programCount;
    const std::size_t total = programCount * caseCount;
    std::vector<char> done(total, 0);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // A new interpreter for each case, without clearing a word cache for each.
        const WordCache::Reuse wordCaches;
        for (std::size_t job;
             (job = next.fetch_add(1, std::memory_order_relaxed)) < partJobs + total;) {
            try {
                if (job < caseCount) {
                    shared.Expected(job);
                    continue;
                }
                if (job < partJobs) {
                    shared.Program(job - caseCount);
                    continue;
                }
                const std::size_t run = job - partJobs;
                const std::size_t p = run / caseCount;
                const std::size_t c = run % caseCount;
                if (const CGraphics* expected = shared.Expected(c)) {
                    out.results[p][c] =
                        RunCase(task, task.cases[c], *expected, shared.Program(p), settings);
                    done[run] = 1;
                }
            } catch (const std::bad_alloc&) {
                // The run is reported as the memory error it met below; memory may be found
                // again for the next one.
            }
        }
    };
    const std::size_t threads = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)),
                                                        1, std::max<std::size_t>(total, 1));
    // Made here, so that the texts are read before any thread could run out of memory reading
    // them.
    const QString outOfMemory = RunErrorMessage(kErrorOutOfMemory, task.keywords);
    DoOnRunThreads(static_cast<int>(threads), work);
    // A run no thread could take or finish is reported as the memory error it is, not as a pass.
    for (std::size_t run = 0; run < total; ++run) {
        if (!done[run]) {
            CaseResult& result = out.results[run / caseCount][run % caseCount];
            result.outcome = CaseOutcome::RunError;
            result.errorCode = kErrorOutOfMemory;
            result.details << outOfMemory;
        }
    }
    return out;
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
