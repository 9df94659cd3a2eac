#pragma once

#include <functional>

// Does the work on a thread with the run thread's stack, as the window runs its programs, and
// waits for it. False when no such thread could be made: the work was not done.
bool DoOnRunThread(const std::function<void()>& work);

// Does the same work on up to `count` threads at once, each with the run thread's stack, and
// waits for all of them. Before each thread is started `wanted`, when given, is asked with the
// number started so far, and no more are started once it says no. Returns how many threads ran
// it: fewer when the system would make no more, none when the work was not done at all.
int DoOnRunThreads(int count, const std::function<void()>& work,
                   const std::function<bool(int started)>& wanted = {});
