#pragma once

#include <QMargins>

class QWidget;

// The frame a window system puts around a window before it has reported its own: a usual title
// bar and border.
inline constexpr QMargins kEstimatedFrame(10, 40, 10, 10);

// The frame around window as the window system reports it; empty while it has reported none.
QMargins ReportedFrame(const QWidget& window);

// The reported frame, or the estimated one while there is none.
QMargins FrameOf(const QWidget& window);
