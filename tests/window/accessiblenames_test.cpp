#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QSpinBox>
#include <QToolBar>
#include <set>
#include <string>
#include <vector>

#include "base/resources.h"
#include "commands/commands.h"
#include "commands/helpcommands.h"
#include "commands/learnercommands.h"
#include "commands/taskcommands.h"
#include "commands/toolbar.h"
#include "editor/newnamedlg.h"
#include "mainwindowfixture.h"
#include "views/helpwindow.h"
#include "views/importchoicedlg.h"
#include "views/runview.h"
#include "views/taskwindow.h"

// A screen reader names every control it can reach: each focusable widget of every window and
// dialog has an accessible name, in the built-in set and with the English module alike.
namespace {

// The name a screen reader reads for a widget, as Qt's accessibility gives it.
QString AccessibleName(QWidget& widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

// A part of a control that the control itself names: the edit of an editable combo box, the
// buttons and edit of a spin box.
bool IsPartOfANamedControl(const QWidget& widget) {
    for (const QWidget* up = widget.parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(up) != nullptr) {
            return true;
        }
        if (up->isWindow()) {
            break;
        }
    }
    return false;
}

class AccessibleNamesTest : public MainWindowTest, public testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (GetParam()) {
            ASSERT_TRUE(
                LoadResourceModule(QStringLiteral(ROBIK_DIST_DIR "/Resources/english.rrs")));
        }
        SetHelpFilePath(QStringLiteral(ROBIK_DIST_DIR "/") + resources().String(180));
        script.dialog = [this](QDialog& dialog) {
            Walk("dialog " + dialog.objectName().toStdString(), dialog);
            return QDialog::Rejected;
        };
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        SetHelpFilePath({});
        UnloadResourceModule();
    }

    // Every focusable control of root and its children, hidden pages included.
    void Walk(const std::string& where, QWidget& root) {
        walked.insert(where);
        std::vector<QWidget*> widgets{&root};
        for (QWidget* child : root.findChildren<QWidget*>()) {
            widgets.push_back(child);
        }
        for (QWidget* widget : widgets) {
            // Another window (a popup, a window of its own) is walked on its own.
            if (widget->focusPolicy() == Qt::NoFocus || IsPartOfANamedControl(*widget) ||
                widget->window() != root.window()) {
                continue;
            }
            EXPECT_FALSE(AccessibleName(*widget).trimmed().isEmpty())
                << where << ": " << widget->metaObject()->className() << " \""
                << widget->objectName().toStdString() << "\" has no accessible name";
        }
    }

    std::set<std::string> walked;
};

TEST_P(AccessibleNamesTest, EveryControlOfEveryWindowAndDialogHasAName) {
    Open();
    Walk("main window", *window);
    ASSERT_NE(window->ToolBar(), nullptr);
    for (QAction* action : window->ToolBar()->actions()) {
        if (QWidget* button = window->ToolBar()->widgetForAction(action)) {
            if (!action->isSeparator()) {
                EXPECT_EQ(AccessibleName(*button), action->toolTip());
            }
        }
    }
    SetProgram("PROCEDURE A BEGIN STEP END");
    for (int id :
         {command::kEditProgram, command::kSettings, command::kAbout, command::kTellRoom}) {
        window->OnCommand(id);
        Settle();
    }
    RunLine(QStringLiteral("STPE"));  // the run-error dialog
    CImportChoiceDlg choice(window.get());
    Walk("import choice", choice);
    CNewNameDlg newName(resources(), window.get());
    Walk("new name", newName);

    window->OnCommand(command::kRunView);
    Settle();
    ASSERT_NE(window->Learner().RunView(), nullptr);
    Walk("run view", *window->Learner().RunView());
    window->OnCommand(command::kHelpTopics);
    ASSERT_NE(window->Help().HelpWindow(), nullptr);
    Walk("help window", *window->Help().HelpWindow());
    script.files.push_back(QStringLiteral(ROBIK_TEST_DATA_DIR "/task/task.ini"));
    window->OnCommand(command::kOpenTask);
    Settle();
    ASSERT_NE(window->Tasks().Window(), nullptr);
    Walk("task window", *window->Tasks().Window());
    EXPECT_GE(walked.size(), 11u);
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleNamesTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "English" : "Hungarian";
                         });

}  // namespace
