/*
 * Checks that the command router carries out a command only when its number is in the command
 * table, a handler is registered for it and an active run does not forbid it. A shared fixture
 * gives every table row a counting handler, so a test can dispatch a number and read from the
 * counts which handlers ran.
 */
#include "commands/commandrouter.h"

#include <gtest/gtest.h>

#include <map>

#include "commands/commands.h"

namespace {

// Every row of the command table routed to a handler of its own that counts its calls.
struct RoutedTable {
    // The handlers and the router's callback hold this object's address, so a copy of it would
    // still count into the first one.
    RoutedTable() {
        for (const CommandInfo& info : kCommands) {
            EXPECT_TRUE(router.Register(info.id, [this, id = info.id] { ++calls[id]; }));
        }
    }

    // Read through the callback at dispatch time, so changing it takes effect without building a
    // new router.
    bool runActive = false;
    CommandRouter router{[this] { return runActive; }};
    std::map<int, int> calls;
};

TEST(CommandRouterTest, EveryRowReachesItsOwnHandlerOnly) {
    RoutedTable table;
    for (const CommandInfo& info : kCommands) {
        SCOPED_TRACE(info.id);
        table.calls.clear();
        EXPECT_TRUE(table.router.Dispatch(info.id));
        // Comparing the whole map also catches a second call or a call to another row's handler.
        EXPECT_EQ(table.calls, (std::map<int, int>{{info.id, 1}}));
    }
}

TEST(CommandRouterTest, DuringARunOnlyTheRowsAllowedThenAreCarriedOut) {
    RoutedTable table;
    table.runActive = true;
    for (const CommandInfo& info : kCommands) {
        SCOPED_TRACE(info.id);
        table.calls.clear();
        EXPECT_EQ(table.router.Dispatch(info.id), info.duringRun);
        // Indexing the map adds a 0 for a command that never ran, so refused rows compare cleanly.
        EXPECT_EQ(table.calls[info.id], info.duringRun ? 1 : 0);
    }
    // The run has ended: everything runs again.
    table.runActive = false;
    for (const CommandInfo& info : kCommands) {
        EXPECT_TRUE(table.router.Dispatch(info.id)) << info.id;
    }
}

TEST(CommandRouterTest, ASecondHandlerForOneNumberIsRefusedAndNamed) {
    int first = 0;
    int second = 0;
    CommandRouter router([] { return false; });
    EXPECT_TRUE(router.Register(command::kHelp, [&first] { ++first; }));
    EXPECT_FALSE(router.Register(command::kHelp, [&second] { ++second; }));
    EXPECT_TRUE(router.Register(command::kAbout, [] {}));
    EXPECT_TRUE(router.Dispatch(command::kHelp));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // The refused number is listed, while kAbout, registered once, is not.
    EXPECT_EQ(router.Conflicts(), std::vector<int>{command::kHelp});
}

TEST(CommandRouterTest, NumbersOutsideTheTableOrWithoutAHandlerAreRefused) {
    int calls = 0;
    CommandRouter router([] { return false; });
    constexpr int kUnknown = 4242;
    // Guards the test's premise: should 4242 ever enter the table, this stops before the checks
    // below mislead.
    ASSERT_EQ(FindCommand(kUnknown), nullptr);
    router.Register(kUnknown, [&calls] { ++calls; });
    EXPECT_FALSE(router.Dispatch(kUnknown));
    EXPECT_FALSE(router.Handles(command::kHelp));
    EXPECT_FALSE(router.Dispatch(command::kHelp));
    EXPECT_EQ(calls, 0);
}

}  // namespace
