#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/appsettings.h"
#include "check/taskfile.h"
#include "cli/classrun.h"

// A class check as RobikRun is asked for it.
struct ClassCheckRequest {
    QString taskFile;
    QString languagesFolder;  // where a language the task names is looked for after its folder
    std::vector<std::filesystem::path> programs;  // as CollectPrograms takes them
    int jobs = 1;
    std::optional<QString> sortLocale;  // rows in this locale's order; as listed without
    bool details = false;               // for the table, as TableText takes them
    bool summary = false;
};

struct ClassCheck {
    LoadedTask loaded;     // the task, or why it could not be read: then nothing else is made
    ClassResults results;  // no programs when none were found: then nothing was run
    AppSettings settings;  // what every run started from
    std::string table;     // TableText's text of the results, once they were run
};

// Reads the task, lists the programs, runs every case and makes the table, all on the check's
// threads: the task is read and the programs listed while the other threads start, and each
// program's part of the table is made by the thread that ran its last case.
ClassCheck CheckClass(const ClassCheckRequest& request);
