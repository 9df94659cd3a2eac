#include "run/runchannel.h"

#include <gtest/gtest.h>
#include <QObject>
#include <QThread>
#include <atomic>
#include <thread>

#include "base/messages.h"
#include "tests/eventloop.h"

namespace {

// A position the requests carry, to show that it reaches the window unchanged.
const char* const kPlace = "place";

// The window's side: serves the channel on its wake-up events and records what it served.
class FakeWindow : public QObject, public HostMessageHandler {
  public:
    bool event(QEvent* event) override {
        if (event->type() == EventType(WM_HOST_REQUEST)) {
            channel.Serve(*this, std::chrono::milliseconds(10));
            return true;
        }
        return QObject::event(event);
    }
    int HandleHostMessage(const HostMessage& message, bool& keepServing) override {
        EXPECT_EQ(QThread::currentThread(), thread());
        served.push_back(message.code);
        keepServing = message.code % yieldEvery != 0;
        return message.code * 2 + (message.place == kPlace ? 1 : 0);
    }

    RunChannel channel{this};
    std::vector<int> served;
    int yieldEvery = 1000000;
};

class RunChannelTest : public testing::TestWithParam<int> {};

TEST_P(RunChannelTest, RequestsAreServedOnTheWindowThreadInOrderWithTheirAnswers) {
    FakeWindow window;
    window.yieldEvery = GetParam();
    constexpr int kCount = 5000;
    std::atomic<bool> done{false};
    std::vector<int> answers;
    std::thread worker([&] {
        for (int i = 1; i <= kCount; ++i) {
            answers.push_back(window.channel.Send({WM_HOST_REQUEST, i, kPlace}));
            if (i % 1000 == 0) {
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(2));  // a pause: wake-up again
            }
        }
        done = true;
    });
    // Slow machines and ThreadSanitizer get time; a late worker is still served to its end, so the
    // test fails instead of waiting in join for an answer nobody gives.
    const bool finished = WaitUntil([&] { return done.load(); }, 120000);
    if (!finished) {
        WaitUntil([&] { return done.load(); }, 600000);
    }
    worker.join();
    ASSERT_TRUE(finished);
    ASSERT_EQ(window.served.size(), static_cast<std::size_t>(kCount));
    for (int i = 1; i <= kCount; ++i) {
        ASSERT_EQ(window.served[i - 1], i);
        ASSERT_EQ(answers[i - 1], i * 2 + 1);
    }
}

// Every request served in one stretch, every third one back to the event loop, every one.
INSTANTIATE_TEST_SUITE_P(Stretches, RunChannelTest, testing::Values(1000000, 3, 1));

TEST(RunChannel, ServePendingAnswersWithoutTheEventLoop) {
    FakeWindow window;
    std::atomic<bool> done{false};
    int answer = 0;
    std::thread worker([&] {
        answer = window.channel.Send({WM_HOST_REQUEST, 21, 0});
        done = true;
    });
    while (!window.channel.ServePending(window)) {
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(answer, 42);
    EXPECT_FALSE(window.channel.ServePending(window));
    // The wake-up event that was posted finds nothing left to serve.
    Settle();
    EXPECT_EQ(window.served, std::vector<int>{21});
}

}  // namespace
