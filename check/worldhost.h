#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "lang/host.h"
#include "run/threadclock.h"

class CGraphics;

// Answers a run's requests straight on the room, as the main window does but painting nothing:
// world operations and conditions go to the component, FAST and SLOW change nothing here, and
// AskContinue stops the run after an error or after an operation refused by the step limit.
// Once the limit is spent no operation reaches the room and no later error is kept. Past a time
// limit of the run thread's processor time AskContinue gives the stop answer: a safety net only,
// since the interpreter's word limit ends a loop that makes no operation the same way everywhere.
class WorldHost : public InterpreterHost {
  public:
    struct ReportedError {
        int code;
        const char* position;  // null when the error has no position
    };

    WorldHost(CGraphics& graphics, std::optional<std::int64_t> maxSteps)
        : graphics_(graphics), maxSteps_(maxSteps) {}

    int SendToHost(int code, const char* place) override;

    // Starts the time limit: `limit` of processor time from now on the calling thread, which
    // must be the run's. The clock is read at every 256th AskContinue, so it costs the run
    // nothing to speak of.
    void SetTimeLimit(std::chrono::milliseconds limit, ThreadClock clock = ThreadCpuTime);
    // Once the flag is set AskContinue gives the stop answer, as a stopped run in the window
    // gets it: whoever waits for the case need not wait for its limits.
    void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }

    const std::vector<ReportedError>& Errors() const { return errors_; }
    // Whether the run asked for an operation beyond the step limit.
    bool StoppedBySteps() const { return stoppedBySteps_; }
    // Whether the run was stopped at its time limit.
    bool StoppedByTime() const { return stoppedByTime_; }
    // Whether the run was stopped by the stop flag.
    bool Stopped() const { return stopped_; }
    std::int64_t Operations() const { return operations_; }

  private:
    // Kept out of line, so that the requests of every step need no saved registers.
    [[gnu::noinline]] void ReportError(int code, const char* place);

    CGraphics& graphics_;
    std::optional<std::int64_t> maxSteps_;
    std::int64_t operations_ = 0;
    bool running_ = true;
    bool stoppedBySteps_ = false;
    ThreadClock clock_ = nullptr;  // null: no time limit
    std::chrono::nanoseconds deadline_{0};
    unsigned asks_ = 0;
    bool stoppedByTime_ = false;
    const std::atomic<bool>* stop_ = nullptr;
    bool stopped_ = false;
    std::vector<ReportedError> errors_;
};
