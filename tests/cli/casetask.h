#pragma once

#include <string>
#include <vector>

#include "check/taskfile.h"

// A task of the named cases and nothing else, for the reports that name them.
inline Task TaskOfCases(const std::vector<std::string>& cases) {
    Task task;
    for (const std::string& name : cases) {
        TaskCase taskCase;
        taskCase.name = name;
        task.cases.push_back(taskCase);
    }
    return task;
}
