/*
 * Turns one request code of a run into an action on the world and an outcome for the caller. Codes
 * about the run's own start, end and errors are sifted out first, then the conditions are
 * answered, and the switch handles the rest.
 */
#include "run/hostrequest.h"

#include "base/appsettings.h"
#include "lang/host.h"
#include "lang/runerrors.h"
#include "run/worldrequest.h"
#include "world/graphics.h"

int RunDelay(int fastMode, const AppSettings& settings) {
    // With SlowDown 50, slow mode waits 50 ms; fast mode waits 50 ms if SpeedInFastMode is
    // nonzero, otherwise 0.
    if (settings.SlowDown != 0 && (fastMode == 0 || settings.SpeedInFastMode != 0)) {
        return settings.SlowDown;
    }
    return 0;
}

int SlowFastDelay(const AppSettings& settings) {
    return settings.SlowDown != 0 && settings.SpeedForSlowFast != 0 ? settings.SlowDown : 0;
}

std::optional<HostOutcome> PerformHostRequest(CGraphics& graphics, int code, int& fastMode,
                                              int running, const AppSettings& settings) {
    if (code == kHostRunStarted || code == kHostRunEnded || IsRunError(code)) {
        return std::nullopt;
    }
    HostOutcome outcome;
    if (code >= kHostIsFree && code <= kHostIsBrick) {
        // A condition that yields no value is answered with 0.
        outcome.answer = PerformWorldRequest(graphics, code).value_or(0);
        return outcome;
    }
    switch (code) {
        case kHostAskContinue:
            // Any value of running other than 1 stops the run.
            outcome.answer = running == 1 ? 0 : kStopAnswer;
            return outcome;
        case kHostSetSlow:
            graphics.DrawingOn();
            fastMode = 0;
            outcome.repaint = true;
            outcome.delayMs = SlowFastDelay(settings);
            return outcome;
        case kHostSetFast:
            graphics.DrawingOff();
            fastMode = 1;
            outcome.delayMs = SlowFastDelay(settings);
            return outcome;
        default:
            // The world operations 3..9 and every code without a meaning: repaint and delay.
            PerformWorldRequest(graphics, code);
            outcome.repaint = true;
            outcome.delayMs = RunDelay(fastMode, settings);
            return outcome;
    }
}
