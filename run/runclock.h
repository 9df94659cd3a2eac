#pragma once

#include <memory>

// The run delays go through this seam, so tests count the requested waits instead of timing them.
class RunClock {
  public:
    virtual ~RunClock() = default;
    // Blocks the calling thread for ms milliseconds.
    virtual void Sleep(int ms) = 0;
};

// The real clock: QThread::msleep.
std::unique_ptr<RunClock> MakeSystemClock();
