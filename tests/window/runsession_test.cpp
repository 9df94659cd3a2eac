/*
 * Drives a RunSession without the main window and checks the order in which it reports to its
 * owner. Mode changes, the running state and requests for the editor all go into the one list
 * told, so a test can compare the whole sequence at once. Each test sets program, starts a run,
 * waits until the session is no longer active and then looks at told and, where the robot moves,
 * at the world.
 */
#include "window/runsession.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QWidget>
#include <string>
#include <vector>

#include "run/runstate.h"
#include "tests/scopedsettings.h"
#include "uitestsupport.h"
#include "views/runerrordlg.h"
#include "world/graphics.h"

namespace {

// A run session on its own: a plain window, a world, a program and hooks that write down what
// the session tells the window.
class RunSessionTest : public testing::Test {
  protected:
    RunSessionTest() {
        SetPrompts(std::make_unique<ScriptedPrompts>(script));
        world.Init();
    }
    ~RunSessionTest() override {
        // The run has to be over before the prompts it may ask for are taken away.
        session.StopAndWait();
        SetPrompts(nullptr);
    }

    void RunToTheEnd() {
        ASSERT_TRUE(WaitUntil([this] { return !session.Active(); }));
    }

    ScopedAppSettings settings;
    ScopedKeywordTable keywords;
    PromptScript script;
    QWidget window;
    CGraphics world{appSettings()};
    std::string program;
    std::vector<std::string> told;
    // Declared last, so it is built after the objects it is given and destroyed before them. The
    // tests fill program later, and the session must see that change.
    RunSession session{
        &window, world, program,
        RunSession::Hooks{
            .setMode = [this](int mode) { told.push_back("mode " + std::to_string(mode)); },
            .showRunning = [this](bool running) { told.push_back(running ? "running" : "ended"); },
            .repaint = [] {},
            .refreshPositions = [] {},
            .openEditorAt =
                [this](int offset) {
                    // Records whether the session is still active, so that an editor opened too
                    // early shows up in the list.
                    told.push_back(
                        (session.Active() ? "edit during the run at " : "edit after the run at ") +
                        std::to_string(offset));
                }}};
};

TEST_F(RunSessionTest, ARunTellsTheWindowItsModesAndTheStopButtonInOrder) {
    program = "PROCEDURE TWICE BEGIN STEP STEP END";
    session.SetCommandLine(QStringLiteral("TWICE"));
    session.StartRun(kModeCommandLine);
    EXPECT_TRUE(session.Running());
    RunToTheEnd();
    EXPECT_EQ(told, (std::vector<std::string>{"mode 2", "running", "ended", "mode 1"}));
    EXPECT_EQ(world.robotX, 2);
    EXPECT_FALSE(session.Running());
}

TEST_F(RunSessionTest, ALetterKeyRunsItsKeyCommandAndReturnsToDirectMode) {
    program = "PROCEDURE _L_ BEGIN LEFT END";
    session.StartKeyCommand('L');
    RunToTheEnd();
    EXPECT_EQ(session.CommandText(), "_L_");
    EXPECT_EQ(world.direction, 3);
    EXPECT_EQ(told.back(), "mode 0");
}

TEST_F(RunSessionTest, TheEditorAskedForByTheErrorDialogOpensOnlyAfterTheRun) {
    program = "PROCEDURE GO BEGIN STEP BAR END";
    script.dialog = [](QDialog&) { return CRunErrorDlg::kEditorResult; };
    session.SetCommandLine(QStringLiteral("GO"));
    session.StartRun(kModeCommandLine);
    RunToTheEnd();
    // The request for the editor may come after the session has become inactive, so waiting events
    // are handled before told is compared. BAR is at byte 24.
    Settle();
    const std::string offset = std::to_string(program.find("BAR"));
    EXPECT_EQ(told, (std::vector<std::string>{"mode 2", "running", "ended", "mode 1",
                                              "edit after the run at " + offset}));
    EXPECT_EQ(script.dialogsRun, 1);
}

}  // namespace
