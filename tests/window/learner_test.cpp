/*
 * Tests the learner's aids around a run: the choice of speed, step mode, the run view that follows
 * the program word by word, and going back by undo or to the room before the run. Commands and
 * real key events go into a main window, and the effects are read from the settings, the session,
 * the world and the signals of the run view. The tests on going back compare whole room snapshots.
 * The choice to have the run view open outlives a window, so some tests destroy the window and
 * open a new one, and pointers into the old one must not be used after that.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include "commands/learnercommands.h"
#include "commands/mainmenus.h"
#include "commands/roomcommands.h"
#include "commands/speedchoices.h"
#include "learnerkeysfixture.h"
#include "mainwindowfixture.h"
#include "views/runview.h"
#include "world/files/roomfile.h"
#include "world/roomhistory.h"

using namespace command;

namespace {

class LearnerTest : public LearnerKeysTest {
  protected:
    void Command(int id) {
        window->OnCommand(id);
        Settle();
    }

    // Looks through the menu's actions and gives the checked one, or nothing when no mark is set.
    // Two marks fail the test but do not stop it, and the later one is returned.
    std::optional<int> CheckedSpeed() const {
        std::optional<int> checked;
        for (const int command : kSpeedCommands) {
            QAction* action = window->Menus().Action(command);
            EXPECT_NE(action, nullptr);
            if (action != nullptr && action->isChecked()) {
                EXPECT_FALSE(checked.has_value()) << "two marks";
                checked = command;
            }
        }
        return checked;
    }

    // The Extrák menu is about to show its speed submenu, as when the learner opens it.
    void OpenSpeedMenu() {
        // The submenu is found as the parent of one of its own actions, so the test needs neither
        // its title nor its place in the menu bar.
        auto* menu = qobject_cast<QMenu*>(window->Menus().Action(kSpeedInstant)->parent());
        ASSERT_NE(menu, nullptr);
        // Sends the signal without popping the menu up. That lets the marks be brought up to date
        // while no menu is left open to take the keyboard.
        emit menu->aboutToShow();
    }

    // The command toggles the view, so this may be called just while the view is closed. The
    // reference is good until the window is destroyed. EXPECT is used because ASSERT cannot return
    // from a function that gives back a value.
    CRunView& OpenRunView() {
        Command(kRunView);
        EXPECT_TRUE(window->Learner().RunViewOpen());
        return *window->Learner().RunView();
    }
};

TEST_F(LearnerTest, SpeedChoicesSetSlowDownAndMarkTheOneInForce) {
    Open();
    EXPECT_EQ(CheckedSpeed(), kSpeedInstant);  // the stored default SlowDown 0
    for (std::size_t i = 0; i < kSpeedChoices.size(); ++i) {
        const SpeedChoice& choice = kSpeedChoices[i];
        SCOPED_TRACE(kSpeedCommands[i]);
        // Sets a value that the command has to overwrite, so a command that left the setting alone
        // would be noticed.
        appSettings().SlowDown = 725;
        Command(kSpeedCommands[i]);
        EXPECT_EQ(CheckedSpeed(), kSpeedCommands[i]);
        EXPECT_EQ(window->Session().StepMode(), choice.step);
        // Step mode waits for a key and not for a time, so its row makes no claim about SlowDown.
        if (!choice.step) {
            EXPECT_EQ(appSettings().SlowDown, choice.slowDown);
            // On the Speeds page's 25 ms grid, so the page shows it unchanged.
            EXPECT_EQ(choice.slowDown % 25, 0);
        }
    }
}

TEST_F(LearnerTest, SlowDownSetElsewhereShowsItsChoiceOrNoMark) {
    Open();
    // Values between the choices, such as 300, and above them, such as 1000, must clear the mark.
    // They stand between matching values so that a mark left over from the row before would be
    // caught.
    const struct {
        int slowDown;
        std::optional<int> mark;
    } cases[] = {{150, kSpeedMedium}, {300, std::nullopt},  {400, kSpeedSlow},
                 {0, kSpeedInstant},  {1000, std::nullopt}, {50, kSpeedFast}};
    CRunView& view = OpenRunView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slowDown);
        appSettings().SlowDown = c.slowDown;  // what the Speeds page's OK step does
        // Writing the setting directly tells nobody about the change. The marks follow when the
        // menu is about to show, and the buttons of the run view have to agree by then.
        OpenSpeedMenu();
        EXPECT_EQ(CheckedSpeed(), c.mark);
        for (std::size_t i = 0; i < kSpeedCommands.size(); ++i) {
            // The buttons are named by their place in the list of speed commands, speed0 for the
            // first. With no mark expected the comparison below is false for each of them, so none
            // may be pressed.
            auto* button = view.findChild<QAbstractButton*>(QStringLiteral("speed%1").arg(i));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isChecked(), c.mark == kSpeedCommands[i]);
        }
    }
}

TEST_F(LearnerTest, SpeedChangedDuringARunCountsFromTheNextOperation) {
    Open();
    appSettings().SlowDown = 400;
    onSleep = [this](int count) {
        // The change comes during the second wait, which has already begun with 400. The line has
        // four operations with one wait each, so the waits are 400, 400, 50 and 50.
        if (count == 2) {
            window->OnCommand(kSpeedFast);  // the run view's button during the run
        }
    };
    RunLine(QStringLiteral("STEP LEFT STEP RIGHT"));
    EXPECT_EQ(sleeps, (std::vector<int>{400, 400, 50, 50}));
}

// One program and one command line, with the words the run view should highlight in order. The
// program is given as raw bytes, so a case can choose its encoding.
struct FollowCase {
    const char* name;
    const char* program;
    const char* command;
    std::vector<std::pair<QString, bool>> words;  // the word and whether it lies in the program
};

class RunViewFollows : public LearnerTest, public testing::WithParamInterface<FollowCase> {};

// Collects the signal of the run view during a whole run and compares the complete list, so a
// missing, extra or misplaced word fails.
TEST_P(RunViewFollows, HighlightsEachWorldOperationAndConditionInOrder) {
    const FollowCase& c = GetParam();
    Open();
    SetProgram(c.program);
    appSettings().SlowDown = 50;  // a wait after each operation: every word is shown
    CRunView& view = OpenRunView();
    std::vector<std::pair<QString, bool>> shown;
    QObject::connect(
        &view, &CRunView::highlighted, &view,
        [&](const QString& word, bool inProgram) { shown.emplace_back(word, inProgram); });
    // Typed letter by letter the test keyboard knows no accented letters: the line is set.
    ClickCommandFrame();
    QLineEdit* edit = window->Bar().Line()->lineEdit();
    edit->setFocus();
    edit->setText(QString::fromUtf8(c.command));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(shown, c.words);
}

// Keywords such as REPEAT and IF and the names of procedures are not highlighted, while the
// operations inside are, once for each time they run. In the condition case WALL is tested first
// and, with no wall ahead, RIGHT follows from the ELSE branch. In the last case the bytes C1 and
// CD are Á and Í in Windows-1250, so the procedure must be found from a command line that was set
// from UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Programs, RunViewFollows,
    testing::Values(
        FollowCase{"commandLine", "", "STEP  LEFT", {{"STEP", false}, {"LEFT", false}}},
        FollowCase{"repeat", "", "REPEAT 2 TIMES PUT *REPEAT", {{"PUT", false}, {"PUT", false}}},
        FollowCase{"procedure",
                   "PROCEDURE GO\r\nBEGIN\r\n  STEP\r\n  RIGHT\r\nEND\r\n",
                   "GO CHECK",
                   {{"STEP", true}, {"RIGHT", true}, {"CHECK", false}}},
        FollowCase{"condition",
                   "",
                   "IF IS WALL THEN LEFT ELSE RIGHT *IF",
                   {{"WALL", false}, {"RIGHT", false}}},
        FollowCase{"utf8Name", "PROCEDURE ÁRVÍZTŰRŐ BEGIN STEP END", "ÁRVÍZTŰRŐ", {{"STEP", true}}},
        FollowCase{
            "windows1250Name", "PROCEDURE \xC1RV\xCDZ BEGIN LEFT END", "ÁRVÍZ", {{"LEFT", true}}}),
    [](const testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

TEST_F(LearnerTest, RunViewIsToldNothingWhenClosedAndRemembersItWasOpen) {
    Open();
    CRunView& view = OpenRunView();
    // The spy goes on listening after the view is closed, so a signal sent to a hidden view would
    // be counted.
    QSignalSpy spy(&view, &CRunView::highlighted);
    Command(kRunView);
    EXPECT_FALSE(window->Learner().RunViewOpen());
    RunLine(QStringLiteral("STEP"));
    EXPECT_EQ(spy.count(), 0);

    Command(kRunView);
    window.reset();
    Open();
    // The new window opens the view by itself, possibly a little later, hence the wait. For the
    // closed case below there is nothing to wait for, so pending events are settled and the state
    // is checked once.
    EXPECT_TRUE(WaitUntil([this] { return window->Learner().RunViewOpen(); }));
    Command(kRunView);
    window.reset();
    Open();
    Settle();
    EXPECT_FALSE(window->Learner().RunViewOpen());
}

// Two windows of one learner: B opens the run view and closes; A, which never touched it,
// closes later and must not take B's choice back.
TEST_F(LearnerTest, AWindowClosingLaterKeepsTheOthersRunViewChoice) {
    Open();
    {
        // The inner block destroys the second window first, so its choice is stored before the
        // first window closes. If closing always wrote the window's own state, the first would put
        // back "closed".
        CMainDlg other{QString()};
        other.OnCommand(kRunView);
        Settle();
        ASSERT_TRUE(other.Learner().RunViewOpen());
    }
    window.reset();
    Open();
    EXPECT_TRUE(WaitUntil([this] { return window->Learner().RunViewOpen(); }));
}

TEST_F(LearnerTest, RunViewInFastModeShowsAtMostThirtyWordsASecond) {
    Open();
    CRunView& view = OpenRunView();
    QSignalSpy spy(&view, &CRunView::highlighted);
    QElapsedTimer clock;
    clock.start();
    RunLine(QStringLiteral("REPEAT 20000 TIMES LEFT *REPEAT"), kLongRunMs);
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    ASSERT_GE(spy.count(), 1);
    // One word may come at once, then as many as the time allows, and one more covers the fraction
    // cut off by the cast. Half a second at 30 a second allows 1 + 15 + 1 = 17, far fewer than the
    // 20000 operations.
    EXPECT_LE(spy.count(), 1 + static_cast<int>(seconds * CRunView::kMaxUpdatesPerSecond) + 1);
    // Dropping words to keep the pace must not lose the last one, or the view would end on an
    // outdated word.
    EXPECT_EQ(spy.last().at(0).toString(), QStringLiteral("LEFT"));
}

TEST_F(LearnerTest, StepModeCarriesOutOneOperationPerKeyPress) {
    Open();
    Command(kSpeedStep);
    Type(QStringLiteral("REPEAT 3 TIMES STEP *REPEAT"));
    // The checks come before each key press: with n presses made, n operations are done and the
    // next one waits. After the third press nothing is left and the run ends.
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(WaitUntil([this] { return window->Session().StepWaiting(); }));
        Settle();
        EXPECT_EQ(World().robotX, press);
        EXPECT_EQ(World().counter, press);
        Key(Qt::Key_F7);
    }
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(World().robotX, 3);
    EXPECT_EQ(World().counter, 3);
    EXPECT_EQ(window->Mode(), kModeCommandLine);
}

// The run view marks the word that waits, from the first step on, whichever window has the
// focus when F7 lets it go; the mark goes when the run ends.
TEST_F(LearnerTest, StepModeInTheRunViewMarksTheWaitingWordAndF7StepsFromThere) {
    // Goes through everything twice, with the view opened before the run and then with a run
    // already waiting. In the second pass the view has to show the waiting word without having
    // seen its signal.
    for (const bool openedWhileWaiting : {false, true}) {
        SCOPED_TRACE(openedWhileWaiting);
        Open();
        Command(kSpeedStep);
        CRunView* view = openedWhileWaiting ? nullptr : &OpenRunView();
        Type(QStringLiteral("LEFT REPEAT 2 TIMES STEP *REPEAT"));
        ASSERT_TRUE(WaitUntil([this] { return window->Session().StepWaiting(); }));
        Settle();
        if (openedWhileWaiting) {
            view = &OpenRunView();
        }
        EXPECT_EQ(World().counter, 0);
        EXPECT_EQ(view->HighlightedWord(), QStringLiteral("LEFT"));

        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view));
        auto* program = view->findChild<QPlainTextEdit*>(QStringLiteral("programText"));
        auto* command = view->findChild<QPlainTextEdit*>(QStringLiteral("commandText"));
        command->setFocus();
        Settle();
        ASSERT_EQ(QApplication::focusWidget(), command);
        for (int press = 1; press <= 2; ++press) {
            Key(Qt::Key_F7);
            // Both conditions are needed. The session may still be waiting on the old operation
            // just after the key, and the counter may have moved on before the next wait begins.
            ASSERT_TRUE(WaitUntil(
                [&] { return World().counter == press && window->Session().StepWaiting(); }));
            Settle();
            EXPECT_EQ(view->HighlightedWord(), QStringLiteral("STEP"));
        }
        // Three operations are carried out in all, LEFT and two STEPs, so the third press ends the
        // run and the highlight must be gone from both texts.
        Key(Qt::Key_F7);
        ASSERT_TRUE(WaitForRunEnd());
        EXPECT_EQ(World().counter, 3);
        EXPECT_EQ(view->HighlightedWord(), QString());
        EXPECT_TRUE(program->extraSelections().isEmpty());
        EXPECT_TRUE(command->extraSelections().isEmpty());

        // F6 closes the view from the view itself, too.
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view));
        command->setFocus();
        Key(Qt::Key_F6);
        EXPECT_FALSE(window->Learner().RunViewOpen());
        // The view was closed by F6 just before. As an open view is remembered, leaving it open
        // would make the next window open it too, and the toggle in OpenRunView would then close
        // it.
        window.reset();
    }
}

TEST_F(LearnerTest, EscapeEndsAStepModeRunAndAnotherSpeedLetsItGoOn) {
    Open();
    Command(kSpeedStep);
    Type(QStringLiteral("REPEAT 5 TIMES LEFT *REPEAT"));
    ASSERT_TRUE(WaitUntil([this] { return window->Session().StepWaiting(); }));
    Key(Qt::Key_F7);
    ASSERT_TRUE(
        WaitUntil([this] { return window->Session().StepWaiting() && World().counter == 1; }));
    Key(Qt::Key_Escape);
    ASSERT_TRUE(WaitForRunEnd());
    // The operation that waited is carried out as every request after a stop is.
    EXPECT_EQ(World().counter, 2);

    // The speed is still set to step mode after Escape, so this second run waits at its first
    // operation without another command.
    World().counter = 0;
    Type(QStringLiteral("REPEAT 5 TIMES LEFT *REPEAT"));
    ASSERT_TRUE(WaitUntil([this] { return window->Session().StepWaiting(); }));
    // Changing to a speed without steps has to release the operation that is waiting as well as
    // the rest, which gives the full count of 5.
    Command(kSpeedInstant);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(World().counter, 5);
}

TEST_F(LearnerTest, BackToTheRoomBeforeTheRunRestoresCellsRobikAndCounter) {
    Open();
    Key(Qt::Key_Home);  // a brick before the run
    // A counter other than zero shows that going back restores the value from before the run and
    // does not simply clear it.
    World().counter = 7;
    const RoomData before = TakeSnapshot(World());
    RunLine(QStringLiteral("LEFT PUT RIGHT RIGHT PUT REPEAT 2 TIMES STEP *REPEAT CHECK LEFT"));
    // Makes sure that the run changed the room, as otherwise the comparison after Ctrl+B would
    // hold without any restoring.
    ASSERT_NE(TakeSnapshot(World()), before);
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(TakeSnapshot(World()), before);
    EXPECT_EQ(Label(1077), QStringLiteral("Számláló: 7"));
}

// A series of keys pressed in the room view, followed by a number of undos and redos. There must
// be no more undos than keys and no more redos than undos, since the differences are used as
// indexes.
struct UndoCase {
    const char* name;
    std::vector<Qt::Key> keys;
    int undos;
    int redos;
};

class UndoRedo : public LearnerTest, public testing::WithParamInterface<UndoCase> {};

TEST_P(UndoRedo, EqualsReplayingTheShortenedSequence) {
    const UndoCase& c = GetParam();
    Open();
    window->Client().RoomView().setFocus();
    Settle();
    // Entry n is the room after the first n keys, so entry 0 is the room before any of them.
    std::vector<RoomData> after{TakeSnapshot(World())};
    for (Qt::Key key : c.keys) {
        Key(key);
        after.push_back(TakeSnapshot(World()));
    }
    for (int i = 0; i < c.undos; ++i) {
        Key(Qt::Key_Z, Qt::ControlModifier);
    }
    // Each key counts as one step. In the case "mixed" 8 keys and 5 undos lead back to entry 3,
    // and 2 redos then go forward to entry 5.
    EXPECT_EQ(TakeSnapshot(World()), after[c.keys.size() - static_cast<std::size_t>(c.undos)]);
    for (int i = 0; i < c.redos; ++i) {
        Key(Qt::Key_Y, Qt::ControlModifier);
    }
    EXPECT_EQ(TakeSnapshot(World()),
              after[c.keys.size() - static_cast<std::size_t>(c.undos - c.redos)]);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, UndoRedo,
    testing::Values(UndoCase{"oneBrick", {Qt::Key_Home}, 1, 0},
                    UndoCase{"mixed",
                             {Qt::Key_Home, Qt::Key_Up, Qt::Key_Insert, Qt::Key_PageUp,
                              Qt::Key_Right, Qt::Key_End, Qt::Key_Left, Qt::Key_Home},
                             5,
                             2},
                    UndoCase{"wallsAndMarks",
                             {Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Insert, Qt::Key_Insert,
                              Qt::Key_PageDown},
                             5,
                             5},
                    UndoCase{"allTheWayAndBack", {Qt::Key_Up, Qt::Key_Right, Qt::Key_Up}, 3, 3}),
    [](const testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

TEST_F(LearnerTest, UndoTakesAWholeRunAsOneStepAndANewChangeDropsTheRedo) {
    Open();
    Key(Qt::Key_Home);
    const RoomData beforeRun = TakeSnapshot(World());
    // Four operations in one line, two of them bricks. A single Ctrl+Z has to bring back the room
    // from before the line, and a single Ctrl+Y the room after it.
    RunLine(QStringLiteral("LEFT PUT LEFT PUT"));
    const RoomData afterRun = TakeSnapshot(World());
    window->Client().RoomView().setFocus();
    Settle();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TakeSnapshot(World()), beforeRun);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(TakeSnapshot(World()), afterRun);
    Key(Qt::Key_Z, Qt::ControlModifier);
    // Turning Robik is a change of its own after the undo, so the undone run can no longer be
    // redone and the next Ctrl+Y must leave the room as it is.
    Key(Qt::Key_Right);
    const RoomData turned = TakeSnapshot(World());
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(TakeSnapshot(World()), turned);
}

// Emptying the room asks nothing; Ctrl+Z brings back its cells, Robik, the counter and its sizes,
// and Ctrl+Y empties it again.
TEST_F(LearnerTest, EmptyingOrResizingTheRoomIsOneStepThatCtrlZTakesBack) {
    // Two ways to empty the room: Ctrl+R keeps the width of 6, and the default sizes bring it to
    // 8, so the second also tests that undo and redo carry the sizes along.
    const struct {
        const char* name;
        std::function<void()> wipe;
        int widthAfter;
    } wipes[] = {
        {"Ctrl+R", [this] { Key(Qt::Key_R, Qt::ControlModifier); }, 6},
        {"default sizes", [this] { Command(kDefaultSizes); }, 8},
    };
    for (const auto& w : wipes) {
        SCOPED_TRACE(w.name);
        // Set before the window opens, so the room starts 6 wide. It is set anew in each pass
        // because the wipes can leave another width in the settings.
        appSettings().MaxX = 6;
        Open();
        Key(Qt::Key_Home);
        Key(Qt::Key_PageUp);
        RunLine(QStringLiteral("LEFT PUT STEP LEFT"));
        window->Client().RoomView().setFocus();
        Settle();
        const RoomData built = TakeSnapshot(World());
        // The counter has to be above zero here, or its return after Ctrl+Z would show nothing.
        ASSERT_EQ(built.counter, 5);

        w.wipe();
        const RoomData wiped = TakeSnapshot(World());
        EXPECT_TRUE(script.messages.empty());
        ASSERT_EQ(wiped.width, w.widthAfter);
        ASSERT_EQ(wiped.counter, 0);
        ASSERT_NE(wiped.cells, built.cells);

        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(TakeSnapshot(World()), built);
        // The settings hold the sizes apart from the world, so undo has to put them back as well
        // and not just the room.
        EXPECT_EQ(appSettings().MaxX, 6);
        EXPECT_EQ(Label(1077), QStringLiteral("Számláló: 5"));
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(TakeSnapshot(World()), wiped);
        EXPECT_EQ(appSettings().MaxX, w.widthAfter);
        window.reset();
    }
}

TEST_F(LearnerTest, ALoadedRoomClearsTheHistory) {
    Open();
    const QString room = folder.filePath(QStringLiteral("empty.rrm"));
    // Saves the room while it is still untouched. Loading it later replaces a changed room, so the
    // history left from those changes would have something to bring back.
    ASSERT_TRUE(SaveRoomFile(World(), room));
    Key(Qt::Key_Home);
    RunLine(QStringLiteral("LEFT PUT"));
    window->Rooms().LoadRoom(room);
    Settle();
    window->Client().RoomView().setFocus();
    Settle();
    const RoomData loaded = TakeSnapshot(World());
    // Neither undo nor the way back to the room before the run may reach past the load, so both
    // keys have to leave the loaded room as it is.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(TakeSnapshot(World()), loaded);
}

}  // namespace
