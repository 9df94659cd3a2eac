#include <gmock/gmock.h>
#include <QDialog>
#include <QToolBar>
#include <string>
#include <vector>

#include "commands/toolbar.h"
#include "everywindowfixture.h"
#include "tests/accessiblewalk.h"

// A screen reader names every control it can reach: each focusable widget of every window and
// dialog has an accessible name, in the built-in set and with the English module alike.
namespace {

class AccessibleNamesTest : public EveryWindowTest {};

TEST_P(AccessibleNamesTest, EveryControlOfEveryWindowAndDialogHasAName) {
    std::vector<std::string> unnamed;
    const int visited = VisitEveryWindow([&unnamed](const std::string& where, QWidget& shown) {
        for (const std::string& control : ControlsWithoutNames(shown)) {
            unnamed.push_back(where + ": " + control);
        }
    });
    EXPECT_GE(visited, 11);
    EXPECT_THAT(unnamed, testing::IsEmpty());

    // The toolbar's picture buttons are named by their tooltips.
    ASSERT_NE(window->ToolBar(), nullptr);
    for (QAction* action : window->ToolBar()->actions()) {
        if (QWidget* button = window->ToolBar()->widgetForAction(action)) {
            if (!action->isSeparator()) {
                EXPECT_EQ(AccessibleName(*button), action->toolTip());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleNamesTest, testing::Values(false, true),
                         LanguageName);

}  // namespace
