#pragma once

#include <ostream>

#include "cli/options.h"

// Exit statuses of RobikRun.
enum RunStatus : int {
    kRunOk = 0,
    kRunRoomDiffers = 1,
    kRunError = 2,
    kRunStoppedBySteps = 3,
    kRunBadInput = 4,
};

// Runs the command text against the program on the room with the default settings (the settings
// store is never read or written), writes the result line to `out` and every message to `err`.
int RunRobik(const RunOptions& options, std::ostream& out, std::ostream& err);
