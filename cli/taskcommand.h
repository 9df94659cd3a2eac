#pragma once

#include <ostream>

#include "cli/options.h"

// RobikRun --task: loads the task, runs every case for every program, prints the table (and the
// details) to `out`, writes the CSV, JUnit and pictures asked for, and says every fault on
// `err`. Exit status 0 when every program passed every case, 1 when not, 4 when the task or a
// file it names cannot be used, or a report could not be written.
int RunTaskCheck(const RunOptions& options, std::ostream& out, std::ostream& err);
