#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "lang/host.h"

class CGraphics;

// Answers a run's requests straight on the room, as the main window does but painting nothing:
// world operations and conditions go to the component, FAST and SLOW change nothing here, and
// AskContinue stops the run after an error or after an operation refused by the step limit.
// Once the limit is spent no operation reaches the room and no later error is kept. Past a
// deadline AskContinue gives the stop answer, so a loop that makes no operation ends too.
class WorldHost : public InterpreterHost {
  public:
    struct ReportedError {
        int code;
        const char* position;  // null when the error has no position
    };

    WorldHost(CGraphics& graphics, std::optional<std::int64_t> maxSteps)
        : graphics_(graphics), maxSteps_(maxSteps) {}

    int SendToHost(int code, std::intptr_t parameter) override;

    void SetDeadline(std::chrono::steady_clock::time_point deadline) { deadline_ = deadline; }

    const std::vector<ReportedError>& Errors() const { return errors_; }
    // Whether the run asked for an operation beyond the step limit.
    bool StoppedBySteps() const { return stoppedBySteps_; }
    // Whether the run was stopped at its deadline.
    bool StoppedByTime() const { return stoppedByTime_; }
    std::int64_t Operations() const { return operations_; }

  private:
    CGraphics& graphics_;
    std::optional<std::int64_t> maxSteps_;
    std::int64_t operations_ = 0;
    bool running_ = true;
    bool stoppedBySteps_ = false;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool stoppedByTime_ = false;
    std::vector<ReportedError> errors_;
};
