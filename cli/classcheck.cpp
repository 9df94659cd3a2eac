/*
 * Fills in the steps of a class run and turns its outcome into the report's table. The two reads
 * may run at the same time, so each writes only its own variable, and the prepare step joins them
 * once both are done. A null task from that step leaves `table` empty, and then no table text is
 * made either.
 */
#include "cli/classcheck.h"

#include "cli/classreport.h"
#include "cli/roworder.h"
#include "cli/submissions.h"

ClassCheck CheckClass(const ClassCheckRequest& request) {
    ClassCheck check;
    CollectedPrograms collected;
    std::optional<TableParts> table;
    std::vector<ProgramTable> parts;
    ClassRunSteps steps;
    steps.reads = {
        [&] { check.loaded = LoadTask(request.taskFile, request.languagesFolder); },
        [&] { collected = CollectPrograms(request.programs); },
    };
    steps.prepare = [&](ClassResults& results, AppSettings& settings) -> const Task* {
        if (!check.loaded.task || collected.programs.empty()) {
            return nullptr;
        }
        const Task& task = *check.loaded.task;
        ComposeNames(collected.programs, collected.skipped);
        if (request.sortLocale) {
            SortPrograms(collected.programs, *request.sortLocale);
        }
        results.programs = std::move(collected.programs);
        results.skipped = std::move(collected.skipped);
        // Every run starts from the default settings with the task's climbing limit; the
        // settings store is never read or written.
        settings = AppSettings{};
        settings.MaxJump = task.climb + 1;
        check.settings = settings;
        table.emplace(task, request.details);
        // Sized before the runs, so that each finished program fills its own element from its own
        // thread and the vector never grows meanwhile.
        parts.resize(results.programs.size());
        return &task;
    };
    steps.programDone = [&](std::size_t p, const ClassResults& results) {
        parts[p] = table->Of(results.programs[p], results.results[p]);
    };
    check.results = RunClassSteps(steps, request.jobs);
    if (table) {
        check.table = table->Text(check.results, std::move(parts), request.summary);
    }
    return check;
}
