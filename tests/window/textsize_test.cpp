/*
 * Sends Ctrl with plus, minus and zero to a window and compares the font size of one text widget
 * in it before and after. Each test parameter holds a function that opens one kind of window
 * through a main window command and returns the window with that text widget, so one test body
 * serves them all. The chosen size outlives the main window: the test destroys the window, opens
 * another and expects the size to come back. For that reason the stored size is removed before
 * each test.
 */
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <functional>
#include <string>

#include "base/resources.h"
#include "commands/commands.h"
#include "commands/helpcommands.h"
#include "commands/learnercommands.h"
#include "commands/taskcommands.h"
#include "editor/textzoom.h"
#include "mainwindowfixture.h"
#include "views/helpwindow.h"
#include "views/runview.h"
#include "views/taskwindow.h"

// One text size for the windows that show text: Ctrl++ and Ctrl+- change it in each, Ctrl+0
// brings the window's own size back, and the next window opens with the size last chosen.
namespace {

struct TextWindow {
    std::string name;
    // Opens the window and gives it and one of its texts.
    std::function<std::pair<QWidget*, QWidget*>(CMainDlg&, PromptScript&)> open;
};

class TextSizeTest : public MainWindowTest, public testing::WithParamInterface<TextWindow> {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // A size left in the settings by an earlier run would shift the starting font, so the key
        // goes before any test body calls Open().
        QSettings(QString::fromLatin1(SettingsStore::kOrganization),
                  QString::fromLatin1(SettingsStore::kApplication))
            .remove(QStringLiteral("Learner/TextSize"));
        SetHelpFilePath(QStringLiteral(ROBIK_DIST_DIR "/") + resources().String(180));
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        SetHelpFilePath({});
    }
    // The key goes to the widget that has the focus, as a typed one would, and to the window
    // itself when nothing has it. A failed ASSERT_TRUE returns from Press only; the calling test
    // goes on.
    void Press(QWidget* window, Qt::Key key) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget* focus =
            QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window;
        QTest::keyClick(focus, key, Qt::ControlModifier);
        Settle();
    }
};

TEST_P(TextSizeTest, CtrlPlusMinusAndZeroSetTheSizeAndItIsRemembered) {
    Open();
    auto [shown, text] = GetParam().open(*window, script);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(text, nullptr);
    // Sizes are compared with the one found at opening, not with a fixed number. From 9 points the
    // steps give 10, 11, 10 and, after Ctrl+0, 9 again.
    const double own = text->font().pointSizeF();
    Press(shown, Qt::Key_Plus);
    Press(shown, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(text->font().pointSizeF(), own + 2);
    Press(shown, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(text->font().pointSizeF(), own + 1);
    EXPECT_EQ(TextZoom::Remembered(), 1);
    Press(shown, Qt::Key_0);
    EXPECT_DOUBLE_EQ(text->font().pointSizeF(), own);
    EXPECT_EQ(TextZoom::Remembered(), 0);
    // Leaves the remembered step at 1. At 0 the reopened window would have its own size anyway,
    // and the last check would prove nothing.
    Press(shown, Qt::Key_Plus);

    // A new main window opens the same window with the size last chosen.
    window.reset();
    Open();
    // Only the number in own is carried over from the first window; its widget pointers are not
    // used after the reset.
    auto [again, againText] = GetParam().open(*window, script);
    ASSERT_NE(againText, nullptr);
    EXPECT_DOUBLE_EQ(againText->font().pointSizeF(), own + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TextSizeTest,
    testing::Values(
        TextWindow{"RunView",
                   [](CMainDlg& main, PromptScript&) -> std::pair<QWidget*, QWidget*> {
                       main.OnCommand(command::kRunView);
                       Settle();
                       CRunView* view = main.Learner().RunView();
                       // A window that did not open gives a null pair, which the test's ASSERT_NE
                       // reports.
                       return {view, view == nullptr ? nullptr
                                                     : view->findChild<QPlainTextEdit*>(
                                                           QStringLiteral("programText"))};
                   }},
        TextWindow{"Help",
                   [](CMainDlg& main, PromptScript&) -> std::pair<QWidget*, QWidget*> {
                       main.OnCommand(command::kHelpTopics);
                       Settle();
                       CHelpWindow* help = main.Help().HelpWindow();
                       return {help, help == nullptr ? nullptr
                                                     : help->findChild<QTextBrowser*>(
                                                           QStringLiteral("helpText"))};
                   }},
        TextWindow{"TaskWindow",
                   [](CMainDlg& main, PromptScript& script) -> std::pair<QWidget*, QWidget*> {
                       // The file name must be queued before the command, because the scripted
                       // prompt takes it from the queue while the command runs and answers Cancel
                       // when there is none. Each opening uses one up, so each call pushes it
                       // again.
                       script.files.push_back(QStringLiteral(ROBIK_TEST_DATA_DIR "/task/task.ini"));
                       main.OnCommand(command::kOpenTask);
                       Settle();
                       TaskWindow* task = main.Tasks().Window();
                       return {task, task == nullptr ? nullptr : task->findChild<QTableWidget*>()};
                   }}),
    [](const testing::TestParamInfo<TextWindow>& info) { return info.param.name; });

}  // namespace
