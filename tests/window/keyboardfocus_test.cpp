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

// The room view shows its focus by the frame of Direct mode, which the window draws around it
// (tested below).
bool ShowsItsFocusItsOwnWay(const std::string& where, const QWidget& control) {
    return where == "main window" && control.objectName() == QStringLiteral("roomView");
}

TEST_P(KeyboardFocusTest, TheControlWithTheFocusShowsIt) {
    std::vector<std::string> unseen;
    const int visited = VisitEveryWindow([&unseen](const std::string& where, QWidget& shown) {
        const std::vector<QWidget*> chain = TabChain(shown);
        for (std::size_t i = 0; i < chain.size(); ++i) {
            QWidget* control = chain[i];
            QWidget* elsewhere = chain.size() > 1 ? chain[(i + 1) % chain.size()] : nullptr;
            if (!ShowsItsFocusItsOwnWay(where, *control) && !ShowsItsFocus(*control, elsewhere)) {
                unseen.push_back(where + ": " + Describe(*control));
            }
        }
    });
    EXPECT_GE(visited, 11);
    EXPECT_THAT(unseen, testing::IsEmpty());
}

// Tab moves the focus from the room view to the command line and the frame around the room view
// tells it: dark while the keys move Robik, light once they go to the line.
TEST_P(KeyboardFocusTest, TheRoomViewShowsItsFocusByTheFrameOfDirectMode) {
    Open();
    Activate(*window);
    CRoomView& room = window->Client().RoomView();
    room.setFocus(Qt::TabFocusReason);
    Settle();
    ASSERT_EQ(window->Mode(), kModeDirect);
    ASSERT_TRUE(room.hasFocus());
    const QImage focused = Surroundings(room);
    Key(Qt::Key_Tab);
    ASSERT_EQ(window->Mode(), kModeCommandLine);
    ASSERT_FALSE(room.hasFocus());
    EXPECT_NE(Surroundings(room), focused);
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyboardFocusTest, testing::Values(false, true), LanguageName);

}  // namespace
