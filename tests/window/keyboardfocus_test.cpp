#include <gmock/gmock.h>
#include <QApplication>
#include <map>
#include <string>
#include <vector>

#include "everywindowfixture.h"
#include "tests/accessiblewalk.h"

// A learner on the keyboard alone: in every window and dialog, Tab goes through the controls in
// the order they are read, and the control with the focus looks different from the others.
namespace {

class KeyboardFocusTest : public EveryWindowTest {};

// The dialogs whose own definitions give their Tab order keep it as given.
const std::map<std::string, std::vector<QString>> kGivenOrders = {
    {"dialog editorDialog", {"commandList", "programEdit", "ok", "cancel", "toggleReference"}},
    {"dialog newNameDialog", {"name", "makeCondition", "makeCommand", "cancel"}},
};

TEST_P(KeyboardFocusTest, TabFollowsTheReadingOrder) {
    std::vector<std::string> wrong;
    const int visited = VisitEveryWindow([&wrong](const std::string& where, QWidget& shown) {
        if (const auto given = kGivenOrders.find(where); given != kGivenOrders.end()) {
            std::vector<QString> names;
            for (QWidget* control : TabChain(shown)) {
                names.push_back(control->objectName());
            }
            EXPECT_EQ(names, given->second) << where;
            return;
        }
        for (const std::string& step : StepsAgainstReading(shown)) {
            wrong.push_back(where + ": " + step);
        }
    });
    EXPECT_GE(visited, 11);
    EXPECT_THAT(wrong, testing::IsEmpty());
}

TEST_P(KeyboardFocusTest, TheControlWithTheFocusShowsIt) {
    std::vector<std::string> unseen;
    const int visited = VisitEveryWindow([&unseen](const std::string& where, QWidget& shown) {
        for (QWidget* control : TabChain(shown)) {
            if (!ShowsItsFocus(*control)) {
                unseen.push_back(where + ": " + Describe(*control));
            }
        }
    });
    EXPECT_GE(visited, 11);
    EXPECT_THAT(unseen, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyboardFocusTest, testing::Values(false, true), LanguageName);

}  // namespace
