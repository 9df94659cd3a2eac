#pragma once

#include <QEvent>
#include <cstdint>

#include "base/messages.h"

// A posted window message with its two parameters.
class CWindowMessage : public QEvent {
  public:
    CWindowMessage(int message, int wparam, std::intptr_t lparam = 0)
        : QEvent(EventType(message)), wparam(wparam), lparam(lparam) {}

    const int wparam;
    const std::intptr_t lparam;
};
