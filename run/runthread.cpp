#include "run/runthread.h"

#include <pthread.h>

#include <atomic>
#include <memory>

#include "lang/interpreter.h"

namespace {

// What the caller and its threads share; each thread holds it, so that the last one to finish
// may still wake the caller after the caller's own frame is gone.
struct Shared {
    explicit Shared(const std::function<void()>& work) : work(work) {}
    const std::function<void()>& work;  // the caller's, touched only before `unfinished` falls
    std::atomic<int> unfinished{0};
};

void* DoWork(void* held) {
    const std::unique_ptr<std::shared_ptr<Shared>> holder(
        static_cast<std::shared_ptr<Shared>*>(held));
    Shared& shared = **holder;
    shared.work();
    if (shared.unfinished.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        shared.unfinished.notify_all();
    }
    return nullptr;
}

}  // namespace

bool DoOnRunThread(const std::function<void()>& work) {
    return DoOnRunThreads(1, work) == 1;
}

int DoOnRunThreads(int count, const std::function<void()>& work,
                   const std::function<bool(int started)>& wanted) {
    // Plain threads, not QThreads: each QThread makes an event dispatcher that no run uses and
    // that costs more than a short case of a class check. The caller starts them one after
    // another and then only waits, since a thread started by a thread that goes on working often
    // waits for that one's core until it is done; and it waits for their work, not for their
    // ends, which would take longer than the last case.
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        return 0;
    }
    int made = 0;
    const auto shared = std::make_shared<Shared>(work);
    if (pthread_attr_setstacksize(&attributes, kRunThreadStackBytes) == 0 &&
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0) {
        for (; made < count && (!wanted || wanted(made)); ++made) {
            shared->unfinished.fetch_add(1, std::memory_order_relaxed);
            auto holder = std::make_unique<std::shared_ptr<Shared>>(shared);
            pthread_t thread;
            if (pthread_create(&thread, &attributes, DoWork, holder.get()) != 0) {
                shared->unfinished.fetch_sub(1, std::memory_order_relaxed);
                break;
            }
            holder.release();
        }
    }
    pthread_attr_destroy(&attributes);
    for (int left; (left = shared->unfinished.load(std::memory_order_acquire)) != 0;) {
        shared->unfinished.wait(left, std::memory_order_acquire);
    }
    return made;
}
