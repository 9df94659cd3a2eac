#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <set>
#include <vector>

#include "commands/commands.h"
#include "commands/learnercommands.h"
#include "commands/taskcommands.h"
#include "mainwindowfixture.h"
#include "views/runview.h"
#include "views/taskwindow.h"

// Everything the mouse reaches, the keyboard reaches too: the room view and the command line by
// Tab, the windows beside the main window by Ctrl+F6 and back.
namespace {

class KeyboardOnlyTest : public MainWindowTest {
  protected:
    // Ctrl+F6 pressed in the window that has the focus.
    QWidget* NextWindow() {
        QTest::keyClick(QApplication::focusWidget() != nullptr
                            ? QApplication::focusWidget()
                            : static_cast<QWidget*>(window.get()),
                        Qt::Key_F6, Qt::ControlModifier);
        Settle();
        return QApplication::activeWindow();
    }
};

TEST_F(KeyboardOnlyTest, TabGoesFromTheRoomViewToTheCommandLineAndBack) {
    Open();
    window->SetMode(kModeDirect);
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), &window->Client().RoomView());
    Key(Qt::Key_Tab);
    EXPECT_EQ(window->Mode(), kModeCommandLine);
    EXPECT_TRUE(window->Bar().Line()->hasFocus() || window->Bar().Line()->lineEdit()->hasFocus());
    // From the line, Tab passes the Do-it button and comes back to the room.
    for (int press = 0; press < 4 && window->Mode() != kModeDirect; ++press) {
        Key(Qt::Key_Tab);
    }
    EXPECT_EQ(window->Mode(), kModeDirect);
    EXPECT_EQ(QApplication::focusWidget(), &window->Client().RoomView());
}

TEST_F(KeyboardOnlyTest, CtrlF6VisitsTheRunViewAndTheTaskWindowAndComesBack) {
    Open();
    window->OnCommand(command::kRunView);
    script.files.push_back(QStringLiteral(ROBIK_TEST_DATA_DIR "/task/task.ini"));
    window->OnCommand(command::kOpenTask);
    Settle();
    QWidget* runView = window->Learner().RunView();
    QWidget* taskWindow = window->Tasks().Window();
    ASSERT_NE(runView, nullptr);
    ASSERT_NE(taskWindow, nullptr);

    // Each press goes on to another window; three presses have visited all three and the
    // fourth is where the first one went.
    std::vector<QWidget*> visited;
    for (int press = 0; press < 4; ++press) {
        visited.push_back(NextWindow());
    }
    EXPECT_EQ(std::set<QWidget*>(visited.begin(), visited.begin() + 3),
              (std::set<QWidget*>{runView, taskWindow, window.get()}));
    EXPECT_EQ(visited[3], visited[0]);
    // Back in the main window the keys reach the room or the line again.
    for (int press = 0; press < 3 && QApplication::activeWindow() != window.get(); ++press) {
        NextWindow();
    }
    ASSERT_EQ(QApplication::activeWindow(), window.get());
    EXPECT_EQ(QApplication::focusWidget()->window(), window.get());
}

}  // namespace
