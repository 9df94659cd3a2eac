#pragma once

#include <QObject>
#include <atomic>
#include <string>

// The three modes of the main window.
enum WindowMode : int { kModeDirect = 0, kModeCommandLine = 1, kModeRunning = 2 };

// The one run record of the process, shared by the main window and a run's worker. The texts
// belong to the main window and are read in place; only `running` is written by both threads.
struct RunState {
    const std::string* programText = nullptr;
    const std::string* commandText = nullptr;
    // 1 from the start of a run to its end; clearing it is the stop request.
    std::atomic<int> running{0};
    QObject* hostWindow = nullptr;
    int modeAfterRun = kModeCommandLine;
};

RunState& runState();

// The offset in the program text where the program editor puts its caret when it opens.
int& EditPosition();
