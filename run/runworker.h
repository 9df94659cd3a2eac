#pragma once

#include <QThread>

class RunChannel;

// The thread of one run: switches the window to Running, runs the command text against the
// program text in its own CInterpreter, and restores the window's mode at the end. It reaches the
// window only through the channel and reads the texts of runState() in place.
class CRunWorker : public QThread {
    Q_OBJECT
  public:
    explicit CRunWorker(RunChannel& channel);

  protected:
    void run() override;

  private:
    RunChannel& channel_;
};
