#include "run/runthread.h"

#include <pthread.h>

#include <algorithm>
#include <vector>

#include "lang/interpreter.h"

namespace {

void* DoWork(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return nullptr;
}

}  // namespace

bool DoOnRunThread(const std::function<void()>& work) {
    return DoOnRunThreads(1, work) == 1;
}

int DoOnRunThreads(int count, const std::function<void()>& work) {
    // Plain threads, not QThreads: each QThread makes an event dispatcher that no run uses and
    // that costs more than a short case of a class check. The caller starts them one after
    // another and then only waits: a thread started by a thread that goes on working often waits
    // for that one's core until it is done.
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        return 0;
    }
    std::vector<pthread_t> threads;
    if (pthread_attr_setstacksize(&attributes, kRunThreadStackBytes) == 0) {
        threads.reserve(static_cast<std::size_t>(std::max(count, 0)));
        auto* const argument = const_cast<void*>(static_cast<const void*>(&work));
        for (pthread_t thread; static_cast<int>(threads.size()) < count &&
                               pthread_create(&thread, &attributes, DoWork, argument) == 0;) {
            threads.push_back(thread);
        }
    }
    pthread_attr_destroy(&attributes);
    for (const pthread_t thread : threads) {
        pthread_join(thread, nullptr);
    }
    return static_cast<int>(threads.size());
}
