#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "commands/runcontrol.h"
#include "lang/keywords.h"
#include "run/runchannel.h"
#include "run/runclock.h"

class CGraphics;
class CRunWorker;
class RecordedRun;
class QWidget;

// The runs of the main window: the worker of the one active run, the channel it sends its
// requests through, the clock of the run delays, the command text it reads, and the run-error
// dialog. It carries the worker's requests out on the world and tells the window the rest.
class RunSession : public QObject, public RunControl, private HostMessageHandler {
    Q_OBJECT
  public:
    struct Hooks {
        // The worker's mode changes.
        std::function<void(int mode)> setMode;
        // Run started (true) and ended (false): the Do-it button becomes the stop button and back.
        std::function<void(bool running)> showRunning;
        // The room view's changed area is to be painted.
        std::function<void()> repaint;
        // The position labels are to be rewritten.
        std::function<void()> refreshPositions;
        // The error dialog asked for the editor, with its caret at this byte offset of the
        // program, and the run has now ended.
        std::function<void(int offset)> openEditorAt;
        // The error dialog's link asked for the help at this anchor.
        std::function<void(const QString& anchor)> showHelp = {};
        // A request of the run is about to be served: the room must be the run's own again.
        std::function<void()> roomWanted = {};
        // A world operation began (true) or stopped (false) waiting for StepOnce.
        std::function<void(bool waiting)> stepWaiting = {};
    };

    // window: the parent of the error dialog and the host of the world's counter notices.
    // The program text is read in place by every run.
    RunSession(QWidget* window, CGraphics& graphics, const std::string& programText, Hooks hooks);
    ~RunSession() override;

    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // The command text as typed, in the encoding of the program it meets.
    void SetCommandLine(const QString& text);
    const std::string& CommandText() const override { return commandText_; }

    // A run of the current command text; the window returns to modeAfterRun at its end.
    void StartRun(int modeAfterRun);
    // The key command "_K_" of a letter key pressed in direct mode; ignored during a run.
    void StartKeyCommand(int key);

    // A run has begun and its worker has not yet ended (a stopped run winds down meanwhile).
    bool Active() const override { return worker_ != nullptr; }
    // The stop flag: 1 from the start of a run until it is stopped or ends.
    bool Running() const { return running_.load() == 1; }
    // A held step is let go, so the run reaches its next AskContinue.
    void RequestStop();

    // Step mode: every world operation waits until StepOnce lets it go.
    void SetStepMode(bool on) override;
    bool StepMode() const override { return stepMode_; }
    // Lets the next world operation go (the one waiting now, or the next to come).
    void StepOnce() override;
    // A world operation waits for StepOnce.
    bool StepWaiting() const override { return stepWaiting_; }
    // The word of the world operation that waits for StepOnce; nullptr when none waits.
    const char* WaitingWord() const override { return stepWaiting_ ? waitingWord_ : nullptr; }

    // Told the word of every world operation and condition while set.
    void SetFollower(Follower follower) override { follower_ = std::move(follower); }
    const std::string& ProgramText() const override { return programText_; }

    // Stops a run and waits for its worker, serving its last requests without delays or dialogs.
    void StopAndWait();

    int FastMode() const { return fastMode_; }
    // Every run from the next one on is recorded there, its texts and room operations; null
    // records nothing.
    void SetRecording(RecordedRun* run) { recording_ = run; }
    void SetClock(std::unique_ptr<RunClock> clock) { clock_ = std::move(clock); }

  protected:
    bool event(QEvent* event) override;

  private:
    int HandleHostMessage(const HostMessage& message, bool& keepServing) override;
    bool HoldsHostMessage(const HostMessage& message) override;
    void SetStepWaiting(bool waiting);
    void Launch(int modeAfterRun, bool letterKey);
    int HandleRunError(int code, const char* place);
    void OnWorkerFinished();

    QWidget* window_;
    CGraphics& graphics_;
    const std::string& programText_;
    Hooks hooks_;
    std::string commandText_;
    // The spellings the run was handed; its error texts name them.
    KeywordTable runKeywords_;
    // The command text is a letter key's "_K_".
    bool letterKey_ = false;
    std::atomic<int> running_{0};
    int fastMode_ = 0;
    RunChannel channel_;
    std::unique_ptr<RunClock> clock_;
    std::unique_ptr<CRunWorker> worker_;
    // The caret offset of the editor the error dialog asked for, opened once the run has ended.
    std::optional<int> editAt_;
    // The window closes: the run's last requests are served without delays or dialogs.
    bool closing_ = false;
    bool stepMode_ = false;
    bool stepWaiting_ = false;
    const char* waitingWord_ = nullptr;
    int stepPermits_ = 0;
    Follower follower_;
    RecordedRun* recording_ = nullptr;
};
