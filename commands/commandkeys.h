#pragma once

#include <functional>

class QWidget;

// Window-wide shortcuts on window for the command table's own keys, each calling onCommand with
// its number. They also work while a tool window of window is active (the run view): a tool
// window given the same keys would make each key ambiguous, and it would do nothing.
void AddCommandKeys(QWidget& window, const std::function<void(int)>& onCommand);
