#pragma once

#include <QObject>

class RunSession;
class QWidget;

// The stop keys of a run, anywhere in the window: Escape, and the space bar released with Alt
// held. Escape never closes the window, which would throw away the room built so far.
class StopKeys : public QObject {
    Q_OBJECT
  public:
    // Watches every key of the application for those that reach window.
    StopKeys(QWidget* window, RunSession& session);
    ~StopKeys() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    RunSession& session_;
};
