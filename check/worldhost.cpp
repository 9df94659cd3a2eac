#include "check/worldhost.h"

#include "run/worldrequest.h"

namespace {

bool IsWorldOperation(int code) {
    return code >= kHostTurnRight && code <= kHostRemoveMark;
}

}  // namespace

void WorldHost::SetTimeLimit(std::chrono::milliseconds limit, ThreadClock clock) {
    clock_ = clock;
    deadline_ = clock() + limit;
    asks_ = 0;
}

void WorldHost::ReportError(int code, const char* place) {
    // Past the step limit the run is over: what the interpreter meets while it winds down
    // belongs to no step the learner's program was allowed to make.
    if (!stoppedBySteps_) {
        errors_.push_back({code, place});
    }
    running_ = false;
}

int WorldHost::SendToHost(int code, const char* place) {
    // The operations first: a run asks for little else.
    if (IsWorldOperation(code)) {
        // Only an operation beyond the limit stops the run: a run of exactly the limit passes.
        if (maxSteps_ && operations_ >= *maxSteps_) {
            running_ = false;
            stoppedBySteps_ = true;
            return 1;
        }
        ++operations_;
    } else if (code == kHostAskContinue) {
        if (running_ && stop_ != nullptr && stop_->load()) {
            running_ = false;
            stopped_ = true;
        }
        constexpr unsigned kAsksPerClockReading = 256;
        if (running_ && clock_ != nullptr && asks_++ % kAsksPerClockReading == 0 &&
            clock_() >= deadline_) {
            running_ = false;
            stoppedByTime_ = true;
        }
        return running_ ? 0 : kStopAnswer;
    } else if (code < 0) {
        ReportError(code, place);
        return 0;
    }
    return PerformWorldRequest(graphics_, code).value_or(1);
}
