#include "cli/classrun.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>

#include "lang/interpreter.h"
#include "lang/runerrors.h"
#include "world/graphics.h"

ClassResults RunClass(const Task& task, std::vector<ClassProgram> programs, int jobs,
                      const AppSettings& settings) {
    ClassResults out;
    out.programs = std::move(programs);
    const std::size_t caseCount = task.cases.size();
    out.results.assign(out.programs.size(), std::vector<CaseResult>(caseCount));

    std::vector<std::unique_ptr<CheckRoom>> expected;
    std::vector<bool> expectedBuilt;
    for (const TaskCase& taskCase : task.cases) {
        expected.push_back(std::make_unique<CheckRoom>(settings));
        expectedBuilt.push_back(expected.back()->Build(taskCase.expected));
    }

    const std::size_t total = out.programs.size() * caseCount;
    std::vector<char> done(total, 0);
    std::atomic<std::size_t> next{0};
    std::atomic<int> finishedThreads{0};
    const auto work = [&] {
        for (std::size_t job; (job = next.fetch_add(1)) < total;) {
            const std::size_t p = job / caseCount;
            const std::size_t c = job % caseCount;
            if (expectedBuilt[c]) {
                out.results[p][c] =
                    RunCase(task, task.cases[c], expected[c]->graphics, out.programs[p], settings);
                done[job] = 1;
            }
        }
        finishedThreads.fetch_add(1, std::memory_order_release);
    };
    const int threadCount = static_cast<int>(std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(jobs, 1)), 1, std::max<std::size_t>(total, 1)));
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back(QThread::create(work));
        threads.back()->setStackSize(static_cast<uint>(kRunThreadStackBytes));
        threads.back()->start();
    }
    for (const std::unique_ptr<QThread>& thread : threads) {
        thread->wait();
    }
    // wait() hands the results over through Qt's own lock, which ThreadSanitizer cannot see;
    // the count's release and acquire show it the same order.
    finishedThreads.load(std::memory_order_acquire);
    // A run no thread could take is reported as the memory error it is, not as a pass.
    for (std::size_t job = 0; job < total; ++job) {
        if (!done[job]) {
            CaseResult& result = out.results[job / caseCount][job % caseCount];
            result.outcome = CaseOutcome::RunError;
            result.errorCode = kErrorOutOfMemory;
            result.details << RunErrorMessage(kErrorOutOfMemory, task.keywords);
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
