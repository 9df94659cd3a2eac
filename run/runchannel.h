#pragma once

#include <atomic>
#include <chrono>

class QObject;

// One synchronous request of a run's worker: a window message with its two parameters.
struct HostMessage {
    int message = 0;  // WM_HOST_REQUEST or WM_SET_MODE
    int code = 0;
    const char* place = nullptr;  // a run error's position; null for every other request
    // Where the interpreter stands for a world operation or a condition: the word it carries
    // out, in the program or the command text; null for every other request.
    const char* word = nullptr;
};

// Carries out the worker's requests on the user-interface thread.
class HostMessageHandler {
  public:
    virtual ~HostMessageHandler() = default;
    // The answer. Clearing keepServing sends the thread back to its event loop after this request
    // (a delay was taken or a dialog shown, so the window should paint before the next one).
    virtual int HandleHostMessage(const HostMessage& message, bool& keepServing) = 0;
    // True keeps the request waiting, unanswered, until the window calls Resume (step mode).
    virtual bool HoldsHostMessage(const HostMessage& /*message*/) { return false; }
};

// The channel from a run's worker to the main window: one request slot, served on the
// user-interface thread in the order sent. The worker waits for every answer. The first request
// after a pause wakes the window with a posted WM_HOST_REQUEST; while serving, the window keeps
// listening for the next request for a moment, so a run's exchanges cost microseconds instead of
// an event-loop round trip each, and it still returns to its event loop at least once per slice.
class RunChannel {
  public:
    // host receives the wake-up events.
    explicit RunChannel(QObject* host);
    RunChannel(const RunChannel&) = delete;
    RunChannel& operator=(const RunChannel&) = delete;

    // Worker side: sends and waits for the answer.
    int Send(const HostMessage& message);

    // User-interface side, on the wake-up event: serves the pending request and those that follow
    // it closely, for at most `slice`.
    void Serve(HostMessageHandler& handler, std::chrono::microseconds slice);

    // User-interface side: a held request may be served now; it is, after the event loop.
    void Resume();

    // User-interface side, while waiting for the worker to end: serves one request if one is
    // pending; false when none was.
    bool ServePending(HostMessageHandler& handler);

  private:
    enum Slot : int { kIdle = 0, kListening = 1, kPending = 2 };

    enum class Served { kNone, kContinue, kYield, kHeld };

    // Takes the pending request (the slot is then Listening), runs it and hands the answer over.
    Served ServeOne(HostMessageHandler& handler);
    // Listening -> Idle; false when a request arrived first.
    bool StopListening();
    void PostWakeUp();

    QObject* host_;
    HostMessage request_;
    int answer_ = 0;
    std::atomic<int> slot_{kIdle};
    std::atomic<int> answered_{0};
};
