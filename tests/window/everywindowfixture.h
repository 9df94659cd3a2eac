#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <functional>
#include <string>

#include "base/resources.h"
#include "commands/commands.h"
#include "commands/helpcommands.h"
#include "commands/learnercommands.h"
#include "commands/taskcommands.h"
#include "editor/newnamedlg.h"
#include "mainwindowfixture.h"
#include "views/helpwindow.h"
#include "views/importchoicedlg.h"
#include "views/runview.h"
#include "views/taskwindow.h"
#include "window/focusstyle.h"

// The main window and every window and dialog it opens, in the built-in set (false) or with the
// English module (true). Each is shown, active, and handed to the visitor in turn; the modal
// dialogs are closed again when the visitor returns.
class EveryWindowTest : public MainWindowTest, public testing::WithParamInterface<bool> {
  protected:
    using Visitor = std::function<void(const std::string& where, QWidget& window)>;

    void SetUp() override {
        // The style the program draws with.
        plainStyle_ = QApplication::style()->name();
        QApplication::setStyle(new FocusStyle(plainStyle_));
        MainWindowTest::SetUp();
        if (GetParam()) {
            ASSERT_TRUE(
                LoadResourceModule(QStringLiteral(ROBIK_DIST_DIR "/Resources/english.rrs")));
        }
        SetHelpFilePath(QStringLiteral(ROBIK_DIST_DIR "/") + resources().String(180));
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        SetHelpFilePath({});
        UnloadResourceModule();
        QApplication::setStyle(plainStyle_);
    }

    static void Activate(QWidget& shown) {
        shown.show();
        shown.raise();
        shown.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
        // A tool window counts as active while its owner is; the focus must really be in it.
        EXPECT_TRUE(WaitUntil([&shown] { return QApplication::activeWindow() == &shown; }, 5000))
            << shown.objectName().toStdString();
        Settle();
    }

    // Returns the number of windows and dialogs visited.
    int VisitEveryWindow(const Visitor& visit) {
        int visited = 0;
        script.dialog = [&](QDialog& dialog) {
            Activate(dialog);
            visit("dialog " + dialog.objectName().toStdString(), dialog);
            ++visited;
            dialog.hide();
            return QDialog::Rejected;
        };
        const auto visitShown = [&](const std::string& where, QWidget* shown) {
            if (shown == nullptr) {
                ADD_FAILURE() << where << " did not open";
                return;
            }
            Activate(*shown);
            visit(where, *shown);
            ++visited;
        };
        Open();
        visitShown("main window", window.get());
        SetProgram("PROCEDURE A BEGIN STEP END");
        for (int id :
             {command::kEditProgram, command::kSettings, command::kAbout, command::kTellRoom}) {
            window->OnCommand(id);
            Settle();
        }
        RunLine(QStringLiteral("STPE"));  // the run-error dialog
        CImportChoiceDlg choice(window.get());
        script.dialog(choice);
        CNewNameDlg newName(resources(), window.get());
        script.dialog(newName);

        window->OnCommand(command::kRunView);
        Settle();
        visitShown("run view", window->Learner().RunView());
        window->OnCommand(command::kHelpTopics);
        Settle();
        visitShown("help window", window->Help().HelpWindow());
        script.files.push_back(QStringLiteral(ROBIK_TEST_DATA_DIR "/task/task.ini"));
        window->OnCommand(command::kOpenTask);
        Settle();
        visitShown("task window", window->Tasks().Window());
        script.dialog = nullptr;
        return visited;
    }

  private:
    QString plainStyle_;
};

inline std::string LanguageName(const testing::TestParamInfo<bool>& info) {
    return info.param ? "English" : "Hungarian";
}
