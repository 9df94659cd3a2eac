#pragma once

#include <functional>

// Does the work on a thread with the run thread's stack, as the window runs its programs, and
// waits for it. False when no such thread could be made: the work was not done.
bool DoOnRunThread(const std::function<void()>& work);
