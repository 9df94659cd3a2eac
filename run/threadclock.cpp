/*
 * Reads the calling thread's processor time from the system, with zero standing for a failed
 * query.
 */
#include "run/threadclock.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <time.h>
#endif

std::chrono::nanoseconds ThreadCpuTime() {
#if defined(_WIN32)
    FILETIME created;
    FILETIME exited;
    FILETIME kernel;
    FILETIME user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) {
        return std::chrono::nanoseconds(0);
    }
    // Joins the two 32-bit halves into one count. Kernel 10000 plus user 5000 ticks gives 15000 *
    // 100 = 1500000 ns, or 1.5 ms.
    const auto ticks = [](const FILETIME& time) {
        return (static_cast<long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    // FILETIME counts 100-nanosecond ticks.
    return std::chrono::nanoseconds((ticks(kernel) + ticks(user)) * 100);
#else
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) {
        return std::chrono::nanoseconds(0);
    }
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#endif
}
