#include "run/runthread.h"

#include <QThread>
#include <memory>

#include "lang/interpreter.h"

bool DoOnRunThread(const std::function<void()>& work) {
    bool done = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        work();
        done = true;
    }));
    thread->setStackSize(static_cast<uint>(kRunThreadStackBytes));
    thread->start();
    thread->wait();
    return done;
}
