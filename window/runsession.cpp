#include "window/runsession.h"

#include <QWidget>
#include <optional>
#include <utility>

#include "base/appsettings.h"
#include "base/resources.h"
#include "base/textcodec.h"
#include "lang/host.h"
#include "lang/keywords.h"
#include "lang/runerrors.h"
#include "lang/runhints.h"
#include "lang/runtexts.h"
#include "prompts/prompts.h"
#include "run/hostrequest.h"
#include "run/recordedrun.h"
#include "run/runstate.h"
#include "run/runworker.h"
#include "run/windowmessage.h"
#include "views/runerrordlg.h"
#include "world/graphics.h"

namespace {

// The longest stretch of requests served before the window goes back to its event loop, so it
// paints and the stop button is honoured while a run goes at full speed.
constexpr auto kServeSlice = std::chrono::milliseconds(10);
// "An error happened!" over a run that could not start.
constexpr int kErrorCaption = 153;

}  // namespace

RunSession::RunSession(QWidget* window, CGraphics& graphics, const std::string& programText,
                       Hooks hooks)
    : window_(window),
      graphics_(graphics),
      programText_(programText),
      hooks_(std::move(hooks)),
      channel_(this),
      clock_(MakeSystemClock()) {}

RunSession::~RunSession() {
    closing_ = true;
    StopAndWait();
}

void RunSession::SetCommandLine(const QString& text) {
    // Typed names meet the program's and the language file's in the run's one encoding.
    commandText_ = CommandForRun(text, RunEncoding(programText_, keywordTable()));
}

void RunSession::StartRun(int modeAfterRun) {
    Launch(modeAfterRun, false);
}

void RunSession::Launch(int modeAfterRun, bool letterKey) {
    running_.store(1);
    runKeywords_ = keywordTable();
    letterKey_ = letterKey;
    worker_ = std::make_unique<CRunWorker>(
        channel_, RunInputs{programText_, commandText_, runKeywords_, modeAfterRun, running_});
    connect(worker_.get(), &QThread::finished, this, &RunSession::OnWorkerFinished,
            Qt::QueuedConnection);
    worker_->start();
    if (!worker_->isRunning() && !worker_->isFinished()) {
        // No thread could be made: the run never began, so the window must not wait for it.
        running_.store(0);
        worker_.reset();
        prompts().Message(window_, RunErrorMessage(kErrorOutOfMemory, runKeywords_),
                          resources().String(kErrorCaption), Prompts::Icon::Error,
                          Prompts::Buttons::Ok);
    }
}

void RunSession::StartKeyCommand(int key) {
    if (Running() || Active()) {
        return;
    }
    commandText_ = std::string{'_', static_cast<char>(key), '_'};
    Launch(kModeDirect, true);
}

bool RunSession::event(QEvent* event) {
    if (static_cast<int>(event->type()) != WM_HOST_REQUEST) {
        return QObject::event(event);
    }
    // A stretch of requests posts no counter notice per operation: the labels could not be
    // painted before it ends anyway, so they are rewritten once at its end.
    graphics_.SetHost(nullptr);
    channel_.Serve(*this, kServeSlice);
    graphics_.SetHost(window_);
    hooks_.refreshPositions();
    return true;
}

void RunSession::OnWorkerFinished() {
    if (worker_ == nullptr || !worker_->isFinished()) {
        return;
    }
    worker_->wait();
    worker_.reset();
    if (const std::optional<int> offset = std::exchange(editAt_, std::nullopt)) {
        hooks_.openEditorAt(*offset);
    }
}

void RunSession::StopAndWait() {
    if (worker_ == nullptr) {
        return;
    }
    const bool wasClosing = closing_;
    closing_ = true;
    running_.store(0);
    while (!worker_->isFinished()) {
        if (!channel_.ServePending(*this)) {
            worker_->wait(QDeadlineTimer(1));
        }
    }
    worker_->wait();
    worker_.reset();
    closing_ = wasClosing;
}

void RunSession::RequestStop() {
    running_.store(0);
    channel_.Resume();
}

void RunSession::SetStepMode(bool on) {
    stepMode_ = on;
    stepPermits_ = 0;
    if (!on) {
        channel_.Resume();
    }
}

void RunSession::StepOnce() {
    stepPermits_ = 1;
    channel_.Resume();
}

bool RunSession::HoldsHostMessage(const HostMessage& message) {
    const bool worldOperation = message.message == WM_HOST_REQUEST &&
                                message.code >= kHostTurnRight && message.code <= kHostRemoveMark;
    if (!worldOperation || !stepMode_ || closing_ || running_.load() != 1) {
        SetStepWaiting(false);
        return false;
    }
    if (stepPermits_ > 0) {
        --stepPermits_;
        SetStepWaiting(false);
        return false;
    }
    if (!stepWaiting_) {
        waitingWord_ = message.word;
        SetStepWaiting(true);
        if (follower_ && message.word != nullptr) {
            follower_(message.word, true);
        }
        hooks_.refreshPositions();
    }
    return true;
}

void RunSession::SetStepWaiting(bool waiting) {
    if (waiting == stepWaiting_) {
        return;
    }
    stepWaiting_ = waiting;
    if (hooks_.stepWaiting) {
        hooks_.stepWaiting(waiting);
    }
}

int RunSession::HandleHostMessage(const HostMessage& message, bool& keepServing) {
    if (hooks_.roomWanted) {
        hooks_.roomWanted();
    }
    if (message.message == WM_SET_MODE) {
        hooks_.setMode(message.code);
        keepServing = false;
        return 0;
    }
    switch (message.code) {
        case kHostRunStarted:
            if (recording_ != nullptr) {
                recording_->Start(graphics_, programText_, commandText_);
            }
            hooks_.showRunning(true);
            fastMode_ = 0;
            keepServing = false;
            return 1;
        case kHostRunEnded:
            if (recording_ != nullptr) {
                recording_->Finish();
            }
            hooks_.showRunning(false);
            graphics_.DrawingOn();
            keepServing = false;
            return 1;
        default:
            break;
    }
    if (IsRunError(message.code)) {
        keepServing = false;
        return HandleRunError(message.code, message.place);
    }
    if (recording_ != nullptr) {
        recording_->Record(message.code, message.word, graphics_);
    }
    const std::optional<HostOutcome> outcome =
        PerformHostRequest(graphics_, message.code, fastMode_, running_.load(), appSettings());
    if (!outcome) {
        return 1;
    }
    if (outcome->repaint) {
        hooks_.repaint();
    }
    if (follower_ && message.word != nullptr) {
        follower_(message.word, (outcome->delayMs > 0 && !closing_) || stepMode_);
    }
    if (stepMode_ && outcome->repaint) {
        keepServing = false;  // the learner sees each step before the next one is let go
    }
    // While the window closes, the run's remaining requests are not slowed.
    if (outcome->delayMs > 0 && !closing_) {
        clock_->Sleep(outcome->delayMs);
        keepServing = false;
    }
    return outcome->answer;
}

int RunSession::HandleRunError(int code, const char* place) {
    running_.store(0);
    // A later error that does not ask for the editor still leaves it to open, at the start.
    if (editAt_) {
        editAt_ = 0;
    }
    if (closing_) {
        return 0;  // the window is closing: nobody is left to read the message
    }
    // The labels are rewritten only when a stretch of requests ends, and this one goes on
    // under the dialog: the learner must see where Robik stopped.
    hooks_.refreshPositions();
    const QString hint =
        RunErrorHint({code, place, programText_, commandText_, letterKey_}, runKeywords_);
    CRunErrorDlg dialog(window_, RunErrorMessage(code, runKeywords_), place, programText_,
                        commandText_, code, hint);
    if (prompts().ExecDialog(dialog) == CRunErrorDlg::kEditorResult) {
        editAt_ = dialog.Offset();
    }
    if (!dialog.HelpAsked().isEmpty() && hooks_.showHelp) {
        // The help window takes input only once the modal dialog has gone.
        QMetaObject::invokeMethod(
            this, [this, anchor = dialog.HelpAsked()] { hooks_.showHelp(anchor); },
            Qt::QueuedConnection);
    }
    return 0;
}
