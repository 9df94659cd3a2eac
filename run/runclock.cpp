/*
 * Makes run delays real by blocking the calling thread; ms must not be negative, since the
 * unsigned cast would make it huge.
 */
#include "run/runclock.h"

#include <QThread>

namespace {

class SystemClock final : public RunClock {
  public:
    void Sleep(int ms) override { QThread::msleep(static_cast<unsigned long>(ms)); }
};

}  // namespace

std::unique_ptr<RunClock> MakeSystemClock() {
    return std::make_unique<SystemClock>();
}
