/*
 * Sizes a window so that its inside and frame together lie within the screen's available area. The
 * constructor places it with an estimated frame; an event filter then waits for the first real
 * frame, refits the window if that sticks out, and removes itself. Both passes get their geometry
 * from FitToScreen.
 */
#include "window/screenfit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect FitToScreen(const QSize& wanted, const QSize& minimum, const QMargins& frame,
                  const QRect& available) {
    const QSize room = available.size().shrunkBy(frame);
    // The minimum is applied last, so it wins over the screen. With 1000 x 700 available and a
    // frame of 10 on every side, a wanted 1200 x 500 becomes 980 x 500.
    const QSize inside = wanted.boundedTo(room).expandedTo(minimum);
    QRect outer(QPoint(0, 0), inside.grownBy(frame));
    outer.moveCenter(available.center());
    // Too big for the area: its top-left corner, with the title bar, stays on the screen.
    outer.moveLeft(std::max(available.left(), outer.left()));
    outer.moveTop(std::max(available.top(), outer.top()));
    return outer.marginsRemoved(frame);
}

namespace {

QRect AvailableArea(const QWidget& window) {
    const QScreen* screen = window.screen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

ScreenFit::ScreenFit(QWidget& window, const QSize& wanted) : QObject(&window), window_(window) {
    const QRect area = AvailableArea(window);
    if (area.isEmpty()) {
        window.resize(wanted.expandedTo(window.minimumSize()));
        return;
    }
    window.setGeometry(FitToScreen(wanted, window.minimumSize(), kEstimatedFrame, area));
    window.installEventFilter(this);
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!frameKnown_ && watched == &window_ &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) {
        const QMargins frame = ReportedFrame(window_);
        if (!frame.isNull()) {
            // Set before the refit, since setGeometry can itself send the move and resize events
            // watched here.
            frameKnown_ = true;
            window_.removeEventFilter(this);
            const QRect area = AvailableArea(window_);
            if (!area.contains(window_.geometry().marginsAdded(frame))) {
                window_.setGeometry(
                    FitToScreen(window_.size(), window_.minimumSize(), frame, area));
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
