#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

// Hands the room view's keys to the replay's timeline first: while it is open the arrows, Home
// and End move through the run instead of moving Robik.
class ReplayKeys : public QObject {
  public:
    // take: true when the key was the timeline's and the room view must not see it.
    ReplayKeys(QWidget& roomView, std::function<bool(const QKeyEvent&)> take);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<bool(const QKeyEvent&)> take_;
};
