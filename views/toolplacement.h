#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// Where a tool window's frame of `frame` goes: wholly inside the available area (shrunk to it
// when larger), over as little of the room view as can be, then of the other tool windows, then
// of the main window; among places equal in that, the one nearest the main window's top right.
// The frame may be narrowed or shortened down to `least` to fit beside, above or below the
// room view, or to cover less of it.
QRect PlaceTool(const QSize& frame, const QSize& least, const QRect& available,
                const QRect& mainFrame, const QRect& roomView, const std::vector<QRect>& others);

// Places a tool window of `window` by PlaceTool, with the other visible tool windows of `window`
// as the others: at once with the estimated frame, and once more when the window system first
// reports the real frame, should that one not fit. A tool the learner moves later is left alone.
class ToolPlacement : public QObject {
  public:
    ToolPlacement(QWidget& tool, const QWidget& window, const QWidget& roomView);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Place();

    QWidget& tool_;
    const QWidget& window_;
    const QWidget& roomView_;
};
