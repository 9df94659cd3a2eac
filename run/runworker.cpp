#include "run/runworker.h"

#include "base/messages.h"
#include "lang/host.h"
#include "lang/interpreter.h"
#include "lang/runtexts.h"
#include "run/runchannel.h"
#include "run/runstate.h"

namespace {

// The interpreter's host: AskContinue depends only on `running`, so it is answered here without
// a round trip; every other code is carried out by the window.
class ChannelHost final : public InterpreterHost {
  public:
    explicit ChannelHost(RunChannel& channel) : channel_(channel) {}

    int SendToHost(int code, std::intptr_t parameter) override {
        if (code == kHostAskContinue) {
            return runState().running.load(std::memory_order_relaxed) == 1 ? 0 : kStopAnswer;
        }
        return channel_.Send({WM_HOST_REQUEST, code, parameter});
    }

  private:
    RunChannel& channel_;
};

}  // namespace

CRunWorker::CRunWorker(RunChannel& channel) : channel_(channel) {
    setStackSize(static_cast<uint>(kRunThreadStackBytes));
}

void CRunWorker::run() {
    RunState& state = runState();
    ChannelHost host(channel_);
    // 1., 2. Run started goes through the same channel as every request, so the window sees the
    // mode change, the start and the world requests strictly in this order.
    channel_.Send({WM_SET_MODE, kModeRunning, 0});
    channel_.Send({WM_HOST_REQUEST, kHostRunStarted, 0});
    {
        // 3.-5. The results need no look: every error has been reported where it was found.
        const RunTexts texts = PrepareRunTexts(*state.programText, keywordTable());
        CInterpreter interpreter(texts.keywords);
        interpreter.SetHost(&host);
        interpreter.LoadProgram(state.programText->c_str() + texts.programStart);
        interpreter.ExecuteBlock(state.commandText->c_str(), nullptr, kBlockLow, kBlockHigh);
        // 6., 7.
        state.running.store(0);
        channel_.Send({WM_HOST_REQUEST, kHostRunEnded, 0});
        // 8.
        channel_.Send({WM_SET_MODE, state.modeAfterRun, 0});
    }
    // 9. The interpreter is gone; the thread ends with exit code 0.
}
