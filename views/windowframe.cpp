/*
 * Asks the native window for its margins and falls back to the fixed estimate while that answer is
 * null.
 */
#include "views/windowframe.h"

#include <QWidget>
#include <QWindow>

QMargins ReportedFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr && window.isVisible() ? handle->frameMargins() : QMargins();
}

QMargins FrameOf(const QWidget& window) {
    const QMargins frame = ReportedFrame(window);
    return frame.isNull() ? kEstimatedFrame : frame;
}
