/*
 * Answers the host codes of a running program: an error or a spent step budget clears running_,
 * and continue questions then get kStopAnswer.
 */
#include "cli/worldhost.h"

#include "world/graphics.h"
#include "world/worldrequest.h"

int WorldHost::SendToHost(int code, std::intptr_t parameter) {
    if (code < 0) {
        errors_.push_back({code, reinterpret_cast<const char*>(parameter)});
        running_ = false;
        return 0;
    }
    if (code == kHostAskContinue) {
        // With a limit of 3, three counted operations pass and the next continue question stops
        // the run.
        if (running_ && maxSteps_ && operations_ >= *maxSteps_) {
            running_ = false;
            stoppedBySteps_ = true;
        }
        return running_ ? 0 : kStopAnswer;
    }
    if (const std::optional<int> answer = PerformWorldRequest(graphics_, code)) {
        if (code >= kHostTurnRight && code <= kHostRemoveMark) {
            ++operations_;
        }
        return *answer;
    }
    return 1;
}
