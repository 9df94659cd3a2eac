#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

#include "views/windowframe.h"

class QWidget;

// The inside geometry for a window that would like an inside of wanted, with frame around it:
// as large as wanted but no larger than fits the available area frame included, never smaller
// than minimum, centred there and, where it cannot fit, with its title bar on the screen.
QRect FitToScreen(const QSize& wanted, const QSize& minimum, const QMargins& frame,
                  const QRect& available);

// Sizes and places a top-level window inside its screen's available area: at once with the
// estimated frame, and once more when the window system first reports the real frame, should
// that one not fit. A window the user moves or resizes later is left alone.
class ScreenFit : public QObject {
  public:
    ScreenFit(QWidget& window, const QSize& wanted);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    bool frameKnown_ = false;
};
