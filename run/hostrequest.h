#pragma once

#include <optional>

struct AppSettings;
class CGraphics;

// What the main window does for one request code of a run, apart from its widgets.
struct HostOutcome {
    int answer = 1;
    bool repaint = false;  // take the dirty rectangle and invalidate it in the room view
    int delayMs = 0;       // wait this long before answering
};

// Carries out request `code` on the world: the world operations, conditions, slow and fast
// mode (which update fastMode), AskContinue (answered from `running`) and every unknown code.
// nullopt for the codes the window handles itself: 1 and 2 (run started and ended) and the
// run errors -1 .. -9.
std::optional<HostOutcome> PerformHostRequest(CGraphics& graphics, int code, int& fastMode,
                                              int running, const AppSettings& settings);

// The per-operation delay: SlowDown, unless it is 0 or fast mode runs without delays.
int RunDelay(int fastMode, const AppSettings& settings);

// The delay of the SLOW and FAST commands themselves.
int SlowFastDelay(const AppSettings& settings);
