#pragma once

#include <QThread>
#include <atomic>
#include <string>

#include "lang/keywords.h"

class RunChannel;

// What one run reads. Everything belongs to the window and is read in place while the worker
// exists, so none of it may change meanwhile; `running` is written by both threads.
struct RunInputs {
    const std::string& programText;
    const std::string& commandText;
    const KeywordTable& keywords;
    // The mode the window returns to when the run ends.
    int modeAfterRun;
    // 1 from the start of the run to its end; clearing it is the stop request.
    std::atomic<int>& running;
};

// The thread of one run: switches the window to Running, runs the command text against the
// program text in its own CInterpreter, and restores the window's mode at the end. It reaches the
// window only through the channel.
class CRunWorker : public QThread {
    Q_OBJECT
  public:
    CRunWorker(RunChannel& channel, const RunInputs& inputs);

  protected:
    void run() override;

  private:
    RunChannel& channel_;
    RunInputs inputs_;
};
