#pragma once

#include <QEvent>

// The window messages of the program, as custom event types with the historic numbers
// (first private message 1024 + offset); "post" is QCoreApplication::postEvent.
inline constexpr int WM_DIRECT_KEY = 1091;
inline constexpr int WM_HOST_REQUEST = 1097;
inline constexpr int WM_SET_MODE = 1101;
inline constexpr int WM_COUNTER_CHANGED = 1104;

constexpr QEvent::Type EventType(int message) {
    return static_cast<QEvent::Type>(message);
}
static_assert(WM_DIRECT_KEY > QEvent::User, "custom events live above QEvent::User");
