// Linked into the test programs only under ThreadSanitizer. Qt's own locks are invisible to it,
// so it would take every read, after QThread::wait(), of what the thread wrote for a race. These
// wrappers of our calls tell it the order Qt keeps: a thread's finished() comes before its wait()
// returns, and whatever the thread did before finished() comes before that.
#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <QDeadlineTimer>
#include <QThread>
#include <QVariant>

namespace {

template <typename Function>
Function QtCoreFunction(const char* symbol) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

constexpr const char* kHooked = "robikTsanFinished";

}  // namespace

void QThread::start(Priority priority) {
    static const auto start =
        QtCoreFunction<void (*)(QThread*, Priority)>("_ZN7QThread5startENS_8PriorityE");
    if (!property(kHooked).toBool()) {
        setProperty(kHooked, true);
        connect(
            this, &QThread::finished, this, [this] { __tsan_release(this); }, Qt::DirectConnection);
    }
    start(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline) {
    static const auto wait =
        QtCoreFunction<bool (*)(QThread*, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = wait(this, deadline);
    if (ended) {
        __tsan_acquire(this);
    }
    return ended;
}
