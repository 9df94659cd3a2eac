#include "run/runworker.h"

#include <gtest/gtest.h>
#include <QObject>
#include <atomic>
#include <string>
#include <vector>

#include "base/messages.h"
#include "lang/host.h"
#include "run/runchannel.h"
#include "run/runstate.h"
#include "tests/eventloop.h"

namespace {

// The window's side of a run: records each message the worker sends and answers as the window
// would (0 for mode changes, 1 for world requests).
class RecordingWindow : public QObject, public HostMessageHandler {
  public:
    bool event(QEvent* event) override {
        if (event->type() == EventType(WM_HOST_REQUEST)) {
            channel.Serve(*this, std::chrono::milliseconds(10));
            return true;
        }
        return QObject::event(event);
    }
    int HandleHostMessage(const HostMessage& message, bool& keepServing) override {
        keepServing = true;
        seen.push_back({message.message, message.code});
        if (onRequest) {
            onRequest(message);
        }
        if (message.message == WM_SET_MODE) {
            return 0;
        }
        if (message.code == kHostStep) {
            ++steps;
        }
        return 1;
    }

    struct Seen {
        int message;
        int code;
        bool operator==(const Seen&) const = default;
    };
    RunChannel channel{this};
    std::vector<Seen> seen;
    std::function<void(const HostMessage&)> onRequest;
    int steps = 0;
};

struct Run {
    std::string program;
    std::string command;
    int modeAfterRun = kModeCommandLine;
};

// The flag is raised before the start, since a cleared flag ends a run. WaitUntil has to come
// before wait(): the worker needs its requests answered by this thread to reach its end.
void RunToTheEnd(RecordingWindow& window, const Run& run, std::atomic<int>& running) {
    const KeywordTable keywords = BuiltinKeywordTable();
    CRunWorker worker(window.channel,
                      RunInputs{run.program, run.command, keywords, run.modeAfterRun, running});
    running.store(1);
    worker.start();
    ASSERT_TRUE(WaitUntil([&] { return worker.isFinished(); }));
    worker.wait();
}

using Seen = RecordingWindow::Seen;

TEST(RunWorker, RunsTheCommandTextAgainstTheProgramItIsGiven) {
    RecordingWindow window;
    std::atomic<int> running{0};
    RunToTheEnd(window, {"PROCEDURE TWICE BEGIN STEP STEP END", "TWICE LEFT", kModeDirect},
                running);
    // TWICE is defined in the program text alone, so the two steps show that the command found it
    // there. The end of the run is reported before the mode changes.
    const std::vector<Seen> expected = {
        {WM_SET_MODE, kModeRunning},      {WM_HOST_REQUEST, kHostRunStarted},
        {WM_HOST_REQUEST, kHostStep},     {WM_HOST_REQUEST, kHostStep},
        {WM_HOST_REQUEST, kHostTurnLeft}, {WM_HOST_REQUEST, kHostRunEnded},
        {WM_SET_MODE, kModeDirect},
    };
    EXPECT_EQ(window.seen, expected);
    EXPECT_EQ(running.load(), 0);
}

TEST(RunWorker, ClearingItsStopFlagEndsTheRunAtTheNextBlock) {
    RecordingWindow window;
    std::atomic<int> running{0};
    window.onRequest = [&](const HostMessage& message) {
        // The hook runs before the step is counted, so steps == 2 means the third step is being
        // asked for. That step is still answered and counted, which gives 3.
        if (message.code == kHostStep && window.steps == 2) {
            running.store(0);
        }
    };
    RunToTheEnd(window, {"", "REPEAT 100 TIMES STEP *REPEAT"}, running);
    EXPECT_EQ(window.steps, 3);
    ASSERT_GE(window.seen.size(), 2u);
    EXPECT_EQ(window.seen.back(), (Seen{WM_SET_MODE, kModeCommandLine}));
}

}  // namespace
