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
    ChannelHost(RunChannel& channel, const std::atomic<int>& running)
        : channel_(channel), running_(running) {}

    int SendToHost(int code, const char* place) override {
        if (code == kHostAskContinue) {
            return running_.load(std::memory_order_relaxed) == 1 ? 0 : kStopAnswer;
        }
        return channel_.Send({WM_HOST_REQUEST, code, place, WordOf(code)});
    }

    void SetInterpreter(const CInterpreter* interpreter) { interpreter_ = interpreter; }

  private:
    // The interpreter's cursor stands on the word that asks for a world operation or condition.
    const char* WordOf(int code) const {
        const bool located = (code >= kHostTurnRight && code <= kHostRemoveMark) ||
                             (code >= kHostIsFree && code <= kHostIsBrick);
        return located && interpreter_ != nullptr ? interpreter_->Cursor() : nullptr;
    }

    RunChannel& channel_;
    const std::atomic<int>& running_;
    const CInterpreter* interpreter_ = nullptr;
};

}  // namespace

CRunWorker::CRunWorker(RunChannel& channel, const RunInputs& inputs)
    : channel_(channel), inputs_(inputs) {
    setStackSize(static_cast<uint>(kRunThreadStackBytes));
}

void CRunWorker::run() {
    ChannelHost host(channel_, inputs_.running);
    // Run started goes through the same channel as every request, so the window sees the
    // mode change, the start and the world requests strictly in this order.
    channel_.Send({WM_SET_MODE, kModeRunning});
    channel_.Send({WM_HOST_REQUEST, kHostRunStarted});
    {
        // The results need no look: every error has been reported where it was found.
        const RunTexts texts = PrepareRunTexts(inputs_.programText, inputs_.keywords);
        CInterpreter interpreter(texts.keywords);
        interpreter.SetHost(&host);
        host.SetInterpreter(&interpreter);
        interpreter.LoadProgram(inputs_.programText.c_str() + texts.programStart);
        interpreter.ExecuteBlock(inputs_.commandText.c_str(), nullptr, kBlockLow, kBlockHigh);
        // The run is over before the window hears of its end.
        inputs_.running.store(0);
        channel_.Send({WM_HOST_REQUEST, kHostRunEnded});
        channel_.Send({WM_SET_MODE, inputs_.modeAfterRun});
        host.SetInterpreter(nullptr);
    }
    // The interpreter is gone before the thread ends, so nothing of it outlives the run.
}
