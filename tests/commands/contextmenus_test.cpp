/*
 * Builds the right-click popups and compares them with an expected table of titles, items and
 * separators. Triggering the items in order records the command numbers that reach the callback,
 * so that texts, numbers and wiring are checked in one pass. Requests that match no popup must
 * give a null pointer.
 */
#include "commands/contextmenus.h"
#include "commands/commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <vector>

namespace {

struct Item {
    int command;  // 0: separator
    const char* text;
};

struct PopupCase {
    int index;
    const char* title;
    std::vector<Item> items;
};

// For a separator only the 0 counts; its empty text is never compared.
const std::vector<PopupCase> kMenu174 = {
    {kPositionsPopup, "_POSITIONS_", {{32801, "&Számláló és pozíciók elrejtése"}}},
    {kCounterPopup,
     "_COUNTER_",
     {{32802, "A számláló &nullázása"}, {32801, "&Számláló és pozíciók elrejtése"}}},
    {kGraphicsPopup,
     "_GRAPHICS_",
     {{32799, "Szoba tartalmának &törlése"},
      {32800, "&Alapértelmezett méretek beállítása"},
      {0, ""},
      {32796, "A szoba &beállításai"}}},
};

TEST(ContextMenus, EachPopupHasItsItemsAndRunsTheAvailableCommands) {
    for (const PopupCase& c : kMenu174) {
        SCOPED_TRACE(c.title);
        std::vector<int> received;
        const std::unique_ptr<QMenu> popup = BuildContextPopup(
            c.index, nullptr, [&received](int command) { received.push_back(command); });
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->title(), QString::fromUtf8(c.title));
        const QList<QAction*> actions = popup->actions();
        // Stops the test on a mismatch, because the loop below indexes actions by the expected
        // positions.
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(c.items.size()));
        std::vector<int> expected;
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(actions[i]->isSeparator(), c.items[i].command == 0);
            if (c.items[i].command == 0) {
                continue;
            }
            EXPECT_EQ(actions[i]->text(), QString::fromUtf8(c.items[i].text));
            EXPECT_EQ(actions[i]->data().toInt(), c.items[i].command);
            // A command still to come is grey, and its item does nothing.
            const bool pending = IsCommandPending(c.items[i].command);
            EXPECT_EQ(actions[i]->isEnabled(), !pending);
            // Qt does not emit triggered for a disabled action, so a pending item adds nothing to
            // received.
            actions[i]->trigger();
            if (!pending) {
                expected.push_back(c.items[i].command);
            }
        }
        // Checked once after the loop, so order and repeats count too: with nothing pending, the
        // graphics popup must give 32799, 32800, 32796.
        EXPECT_EQ(received, expected);
    }
}

TEST(ContextMenus, NoPopupOutsideTheResource) {
    for (const int index : {-1, 3}) {
        EXPECT_EQ(BuildContextPopup(index, nullptr, [](int) {}), nullptr);
    }
    const ResourceSource empty(QStringLiteral(ROBIK_TEST_DATA_DIR "/menus/none"));
    // The index is one that worked above, so the null result comes from the source without menus.
    EXPECT_EQ(BuildContextPopup(
                  kGraphicsPopup, nullptr, [](int) {}, empty),
              nullptr);
}

}  // namespace
