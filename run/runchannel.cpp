/*
 * Passes one request at a time from the worker to the user-interface thread through a shared slot
 * that is idle, listening or pending. Send fills the request, marks the slot pending and blocks
 * until the answer flag is set. Serve answers requests and listens briefly for more before it
 * returns the slot to idle. A wake-up event is posted only when nobody is listening.
 */
#include "run/runchannel.h"

#include <QCoreApplication>
#include <algorithm>
#include <thread>

#include "run/windowmessage.h"

namespace {

// How long each side polls before it sleeps (worker) or returns to the event loop (window).
constexpr auto kWorkerSpin = std::chrono::microseconds(50);
constexpr auto kListenWindow = std::chrono::microseconds(200);

using Clock = std::chrono::steady_clock;

}  // namespace

RunChannel::RunChannel(QObject* host) : host_(host) {}

void RunChannel::PostWakeUp() {
    QCoreApplication::postEvent(host_, new QEvent(EventType(WM_HOST_REQUEST)));
}

int RunChannel::Send(const HostMessage& message) {
    request_ = message;
    // Must precede the exchange: once the slot is pending, the window may answer at once, and a
    // later reset would erase that answer.
    answered_.store(0, std::memory_order_relaxed);
    // The release half publishes request_ to the window. If the old state was listening, the
    // window is polling and needs no event.
    if (slot_.exchange(kPending, std::memory_order_acq_rel) == kIdle) {
        PostWakeUp();
    }
    const auto spinUntil = Clock::now() + kWorkerSpin;
    while (answered_.load(std::memory_order_acquire) == 0) {
        if (Clock::now() >= spinUntil) {
            answered_.wait(0, std::memory_order_acquire);
            break;
        }
        std::this_thread::yield();
    }
    return answer_;
}

RunChannel::Served RunChannel::ServeOne(HostMessageHandler& handler) {
    if (slot_.load(std::memory_order_acquire) != kPending) {
        return Served::kNone;
    }
    // The slot stays pending, so the worker goes on waiting.
    if (handler.HoldsHostMessage(request_)) {
        return Served::kHeld;
    }
    const HostMessage message = request_;
    // Must come before the answer: the released worker may send again immediately, and a later
    // store would overwrite its pending mark.
    slot_.store(kListening, std::memory_order_release);
    bool keepServing = true;
    answer_ = handler.HandleHostMessage(message, keepServing);
    answered_.store(1, std::memory_order_release);
    answered_.notify_one();
    return keepServing ? Served::kContinue : Served::kYield;
}

bool RunChannel::StopListening() {
    int expected = kListening;
    // Fails when Send has already replaced listening with pending. That Send posted no event, so
    // the caller must.
    return slot_.compare_exchange_strong(expected, kIdle, std::memory_order_acq_rel);
}

void RunChannel::Serve(HostMessageHandler& handler, std::chrono::microseconds slice) {
    const auto sliceEnd = Clock::now() + slice;
    Served served = ServeOne(handler);
    if (served == Served::kNone || served == Served::kHeld) {
        return;  // served already, or left pending until Resume
    }
    while (served == Served::kContinue) {
        auto now = Clock::now();
        if (now >= sliceEnd) {
            break;
        }
        // With 80 microseconds of the slice left, listening lasts 80, not 200.
        const auto listenEnd = std::min(now + kListenWindow, sliceEnd);
        while (slot_.load(std::memory_order_acquire) == kListening && Clock::now() < listenEnd) {
            std::this_thread::yield();
        }
        if (slot_.load(std::memory_order_acquire) != kPending) {
            break;
        }
        served = ServeOne(handler);
    }
    // The slot is still pending here; StopListening would fail and post a useless wake-up.
    if (served == Served::kHeld) {
        return;
    }
    if (!StopListening()) {
        PostWakeUp();  // the next request came in meanwhile: serve it after the event loop
    }
}

void RunChannel::Resume() {
    if (slot_.load(std::memory_order_acquire) == kPending) {
        PostWakeUp();
    }
}

bool RunChannel::ServePending(HostMessageHandler& handler) {
    const Served served = ServeOne(handler);
    // A held request also gives false and remains pending.
    if (served == Served::kNone || served == Served::kHeld) {
        return false;
    }
    if (!StopListening()) {
        PostWakeUp();
    }
    return true;
}
