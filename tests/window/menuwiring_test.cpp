/*
 * Drives the opened main window through its menus, shortcuts, toolbar and right clicks, and checks
 * what changes in the room, the program document, the settings and the labels. Commands are
 * addressed by number: a menu action carries the number in its data, and the tests read it back to
 * compare menus with each other. Questions to the user go to the shared script, so a test queues
 * its files and answers before it triggers a command and afterwards reads which dialogs and
 * messages were recorded. Open() has to come before any helper, because the window does not exist
 * until then, while settings meant for start-up are changed before it.
 */
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <csignal>
#include <set>

#include <sys/resource.h>

#include "base/resources.h"
#include "commands/commands.h"
#include "commands/mainmenus.h"
#include "commands/toolbar.h"
#include "mainwindowfixture.h"
#include "views/helpwindow.h"
#include "world/files/roomfile.h"

namespace {

class MenuWiring : public MainWindowTest {
  protected:
    QAction* Action(int command) { return window->Menus().Action(command); }

    // A disabled QAction ignores trigger() silently, so the action is checked first; otherwise a
    // test expecting no change would pass without the command having run. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    void Trigger(int command) {
        QAction* action = Action(command);
        ASSERT_NE(action, nullptr) << command;
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
        Settle();
    }

    // Counts on a freshly opened or cleared room, where the robot stands at (0, 0) facing +x: the
    // cell ahead is then (1, 0). After a turn or a step the check would look at the wrong cell.
    void PutBrickAhead() {
        Key(Qt::Key_Home);
        ASSERT_EQ(World().GetBricks(1, 0), 1);
    }

    // A right click at a point of the client area, as the platform delivers it.
    QMenu* RightClickAt(const QPoint& clientPoint) {
        // The click goes to the native window, so the point has to be in window coordinates; Qt
        // then finds the widget under it, as with a real mouse.
        const QPoint point = window->Client().mapTo(window.get(), clientPoint);
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, point);
        Settle();
        QMenu* menu = window->Client().ContextMenu();
        // A menu object that exists but is not showing counts as no menu, so the result answers
        // whether this click left a menu open.
        return menu != nullptr && menu->isVisible() ? menu : nullptr;
    }

    // Keeps the order of the menu, so comparing the result with a list checks the order of the
    // items as well as their presence. Separators carry no command and are left out.
    static std::vector<int> Commands(const QMenu* menu) {
        std::vector<int> commands;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                commands.push_back(action->data().toInt());
            }
        }
        return commands;
    }
};

// ---- Each menu item reaches its handler -----------------------------------------------------

TEST_F(MenuWiring, RoomAndExtrasItemsCarryOutTheirCommands) {
    // Set before Open() and different from the default width of 8, so the width tells clearing the
    // room, which keeps 5, from restoring the default sizes.
    appSettings().MaxX = 5;
    Open();
    PutBrickAhead();
    // Turns the robot from direction 0 to 3, so that direction 0 after the clear shows the robot
    // was reset too, not just the bricks.
    Key(Qt::Key_Left);
    Trigger(command::kClearRoom);
    EXPECT_EQ(World().GetBricks(1, 0), 0);
    EXPECT_EQ(World().direction, 0);
    EXPECT_EQ(World().Width(), 5);

    Trigger(command::kDefaultSizes);
    EXPECT_EQ(World().Width(), 8);

    // One turn brings the counter to 1 and the direction to 3. Resetting the counter must undo the
    // first and leave the second.
    Key(Qt::Key_Left);
    ASSERT_EQ(World().counter, 1);
    Trigger(command::kResetCounter);
    EXPECT_EQ(World().counter, 0);
    EXPECT_EQ(Label(1077), QStringLiteral("Számláló: 0"));
    EXPECT_EQ(World().direction, 3);

    // The command is a toggle and the labels start out visible, so one trigger hides them.
    Trigger(command::kShowPositions);
    EXPECT_FALSE(window->Positions().Label(1075)->isVisible());
}

TEST_F(MenuWiring, FileItemsAskForTheirFiles) {
    Open();
    const QString rooms = QStringLiteral("Robik szobák (*.rrm);;Minden fájl (*)");
    const QString programs = QStringLiteral("Robik programok (*.rpr);;Minden fájl (*)");
    struct Case {
        int command;
        bool save;
        QString qtFilter;
        QString extension;
        QString initialName;
    };
    // Saving a program that has no file yet asks for a name just as saving under a new name does,
    // hence the two equal rows at the end.
    const std::vector<Case> cases = {
        {command::kLoadRoom, false, rooms, QStringLiteral("rrm"), {}},
        {command::kSaveRoom, true, rooms, QStringLiteral("rrm"), QStringLiteral("Új szoba.rrm")},
        {command::kLoadProgram, false, programs, QStringLiteral("rpr"), {}},
        {command::kAppendProgram, false, programs, QStringLiteral("rpr"), {}},
        {command::kSaveProgram, true, programs, QStringLiteral("rpr"),
         QStringLiteral("Új program.rpr")},
        {command::kSaveProgramAs, true, programs, QStringLiteral("rpr"),
         QStringLiteral("Új program.rpr")},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a size of 1 means this command asked exactly once.
        script.fileDialogs.clear();
        Trigger(c.command);
        ASSERT_EQ(script.fileDialogs.size(), 1u) << c.command;
        const Prompts::FileDialog& options = script.fileDialogs[0];
        EXPECT_EQ(QtFileFilter(options.filter), c.qtFilter) << c.command;
        EXPECT_EQ(options.defaultExtension, c.extension) << c.command;
        EXPECT_EQ(options.initialName, c.initialName) << c.command;
        // Opening needs an existing file; saving asks before replacing one.
        EXPECT_EQ(options.mustExist, !c.save) << c.command;
        EXPECT_EQ(options.promptOverwrite, c.save) << c.command;
    }
}

TEST_F(MenuWiring, ProgramItemsChangeTheDocument) {
    Open();
    const QString path = WriteFile("first.rpr", "PROCEDURE A BEGIN STEP END");
    script.files = {path};
    Trigger(command::kLoadProgram);
    EXPECT_EQ(window->Document().Text(), "PROCEDURE A BEGIN STEP END");
    EXPECT_EQ(window->Document().documentState(), 3);

    // Appending keeps the loaded text and puts one empty line, written as two CR LF pairs, between
    // the two programs.
    script.files = {WriteFile("second.rpr", "PROCEDURE B BEGIN LEFT END")};
    Trigger(command::kAppendProgram);
    EXPECT_EQ(window->Document().Text(),
              "PROCEDURE A BEGIN STEP END\r\n\r\nPROCEDURE B BEGIN LEFT END");

    // A name not used so far, so the text read back below can only have been written by this save.
    const QString saved = folder.filePath("saved.rpr");
    script.files = {saved};
    Trigger(command::kSaveProgramAs);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "PROCEDURE A BEGIN STEP END\r\n\r\nPROCEDURE B BEGIN LEFT END");

    // The text has just been saved, so it is dropped without a question; the empty message list at
    // the end confirms that for the whole sequence.
    Trigger(command::kNewProgram);
    EXPECT_TRUE(window->Document().Text().empty());
    EXPECT_EQ(window->Document().documentState(), 0);
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(MenuWiring, AboutHelpAndExit) {
    // Has to outlive the help commands below, so it is a local of the whole test and not of a
    // smaller scope.
    const ScopedHelpFilePath help(ROBIK_DIST_DIR "/Robik3D.html");
    Open();
    Trigger(command::kAbout);
    EXPECT_EQ(script.dialogsRun, 1);
    Trigger(command::kHelp);
    ASSERT_NE(window->Help().HelpWindow(), nullptr);
    EXPECT_TRUE(window->Help().HelpWindow()->isVisible());
    // The help window is already open from the command before; asking again must leave it showing.
    Trigger(command::kHelpTopics);
    EXPECT_TRUE(window->Help().HelpWindow()->isVisible());
    Trigger(command::kExit);
    // Exit closes the window but does not destroy it: the fixture owns the object until TearDown,
    // so it can still be asked.
    EXPECT_FALSE(window->isVisible());
}

// Read from the menu bar the learner sees, not from the command table: a menu that lost its
// items, or an item greyed by mistake, fails here.
TEST_F(MenuWiring, EveryCommandOfTheMenuBarIsAvailableOutsideARun) {
    Open();
    std::vector<const QAction*> items;
    std::vector<const QMenu*> pending{};
    for (const QAction* top : window->Menus().MenuBar()->actions()) {
        // The top entries are checked here because just the items without a submenu are collected
        // below; a greyed top menu would otherwise go unnoticed.
        EXPECT_TRUE(top->isEnabled()) << top->text().toStdString();
        if (top->menu() != nullptr) {
            pending.push_back(top->menu());
        }
    }
    // Walks nested submenus with a stack of menus still to visit, so an item is found at any
    // depth. The order of the visits does not matter, as the results end up in a set.
    while (!pending.empty()) {
        const QMenu* menu = pending.back();
        pending.pop_back();
        for (const QAction* action : menu->actions()) {
            if (action->menu() != nullptr) {
                pending.push_back(action->menu());
            } else if (!action->isSeparator()) {
                items.push_back(action);
            }
        }
    }
    std::set<int> offered;
    for (const QAction* item : items) {
        offered.insert(item->data().toInt());
        EXPECT_TRUE(item->isEnabled()) << item->data().toInt();
    }
    // The twenty commands the menu bar has always offered, written out apart from the table.
    for (const int id : {32793, 32789, 32797, 32790, 32791, 32792, 32798, 32786, 32788, 32805,
                         32806, 32799, 32800, 32801, 32802, 32807, 32796, 32808, 32809, 32795}) {
        EXPECT_EQ(offered.count(id), 1u) << id;
    }
}

// The two checks complete each other: an empty conflict list rules out a number claimed twice, and
// the loop rules out a row that nothing handles.
TEST_F(MenuWiring, EveryRowOfTheCommandTableHasExactlyOneHandler) {
    Open();
    EXPECT_EQ(window->Router().Conflicts(), std::vector<int>{});
    for (const CommandInfo& row : kCommands) {
        EXPECT_TRUE(window->Router().Handles(row.id)) << row.id;
    }
}

// ---- Accelerators ---------------------------------------------------------------------------

TEST_F(MenuWiring, AcceleratorsWorkFromTheRoomViewAndTheCommandLine) {
    Open();
    PutBrickAhead();
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(World().GetBricks(1, 0), 0);

    // A turn makes the counter differ from 0 before Ctrl+U; direction 3 afterwards shows that the
    // shortcut reset the counter and not the room.
    Key(Qt::Key_Left);
    Key(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(Label(1077), QStringLiteral("Számláló: 0"));
    EXPECT_EQ(World().direction, 3);

    // Moves the focus into the command line. The shortcuts below are therefore pressed where a
    // plain letter would be typed as text.
    Key(Qt::Key_Tab);
    ASSERT_EQ(window->Mode(), kModeCommandLine);
    struct Case {
        Qt::Key key;
        int filter;
    };
    // The filter tells two pairs apart and not the single commands: Ctrl+P and Ctrl+D ask with
    // string 127, Ctrl+O and Ctrl+S with string 115.
    for (const Case& c :
         {Case{Qt::Key_P, 127}, Case{Qt::Key_D, 127}, Case{Qt::Key_O, 115}, Case{Qt::Key_S, 115}}) {
        script.fileDialogs.clear();
        Key(c.key, Qt::ControlModifier);
        ASSERT_EQ(script.fileDialogs.size(), 1u) << c.key;
        EXPECT_EQ(script.fileDialogs[0].filter, resources().String(c.filter));
    }
    // Ctrl+N on a changed program asks first.
    window->Document().AcceptEdit("PROCEDURE X BEGIN END", true);
    // Queued before the key press, because the question is asked and answered while the shortcut
    // is being handled. Answering No must keep the program.
    script.answers = {Prompts::Answer::No};
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].caption, QStringLiteral("Az egész program törlése?"));
    EXPECT_FALSE(window->Document().Text().empty());
    // No letter went into the command line.
    EXPECT_TRUE(window->Bar().Line()->currentText().isEmpty());
}

TEST_F(MenuWiring, CtrlWHidesAndShowsTheLabelsWithTheCheckMark) {
    Open();
    QAction* item = Action(command::kShowPositions);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isChecked());
    // One toggle moves three things together: the labels, the check mark and the stored setting.
    // The second press has to bring all three back.
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window->Positions().Label(1075)->isVisible());
    EXPECT_FALSE(window->Positions().Label(1077)->isVisible());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(appSettings().ShowPositionBar, 0);
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(window->Positions().Label(1076)->isVisible());
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(appSettings().ShowPositionBar, 1);
}

TEST_F(MenuWiring, HiddenLabelsAtStartUpLeaveTheItemUnchecked) {
    // Must come before Open(), since this test is about the state the window takes from the
    // settings at start-up.
    appSettings().ShowPositionBar = 0;
    Open();
    EXPECT_FALSE(window->Positions().Label(1075)->isVisible());
    EXPECT_FALSE(Action(command::kShowPositions)->isChecked());
}

// ---- Toolbar --------------------------------------------------------------------------------

TEST_F(MenuWiring, TheToolbarSitsAtItsPlaceAndItsButtonsReachTheWindow) {
    Open();
    CMainToolBar* toolBar = window->ToolBar();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->geometry(), QRect(QPoint(4, 5), toolBar->MaximumSize()));
    // The upper frame follows the height of the toolbar: a toolbar 30 high would put its top at 30
    // + 8 + 7 = 45.
    EXPECT_EQ(window->Client().DirectFrame().top(), toolBar->height() + 8 + 7);
    EXPECT_TRUE(toolBar->Action(command::kEditProgram)->isEnabled());
    EXPECT_TRUE(toolBar->Action(command::kLoadProgram)->isEnabled());
    PutBrickAhead();
    toolBar->Action(command::kClearRoom)->trigger();
    Settle();
    EXPECT_EQ(World().GetBricks(1, 0), 0);
}

// ---- Context menus --------------------------------------------------------------------------

TEST_F(MenuWiring, ContextMenusFollowWhereTheClickLands) {
    Open();
    // geometry() is relative to the parent widget, which makes its center usable as a client area
    // point; the center of rect() would lie near the top left corner instead.
    QMenu* menu = RightClickAt(window->Client().RoomView().geometry().center());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Commands(menu),
              (std::vector<int>{command::kClearRoom, command::kDefaultSizes, command::kSettings}));
    // An open popup receives the mouse input first, so it is closed before the next right click.
    menu->close();

    menu = RightClickAt(window->Positions().Label(1075)->geometry().center());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Commands(menu), std::vector<int>{command::kShowPositions});
    menu->close();

    menu = RightClickAt(window->Positions().Label(1077)->geometry().center());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Commands(menu), (std::vector<int>{command::kResetCounter, command::kShowPositions}));

    // Choosing an item carries the command out.
    Key(Qt::Key_Left);
    // The first item is the counter reset, as the comparison above has just established.
    QAction* reset = menu->actions().constFirst();
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(reset).center());
    Settle();
    EXPECT_EQ(World().counter, 0);
    EXPECT_FALSE(menu->isVisible());

    // Outside the labels and the room view there is none.
    EXPECT_EQ(RightClickAt(window->Client().CommandFrame().topLeft() + QPoint(3, 3)), nullptr);
}

TEST_F(MenuWiring, ContextMenusOfferWhatTheMenuBarOffers) {
    Open();
    // The first point lies in the room view and the others on two labels, so each kind of context
    // menu compared above is visited.
    const QPoint places[] = {window->Client().RoomView().geometry().center(),
                             window->Positions().Label(1075)->geometry().center(),
                             window->Positions().Label(1077)->geometry().center()};
    for (const QPoint& place : places) {
        QMenu* menu = RightClickAt(place);
        ASSERT_NE(menu, nullptr);
        for (const QAction* item : menu->actions()) {
            if (item->isSeparator()) {
                continue;
            }
            const int command = item->data().toInt();
            // Besides guarding the next line against null, this demands that a context menu offers
            // no command the menu bar lacks.
            ASSERT_NE(Action(command), nullptr) << command;
            EXPECT_EQ(item->isEnabled(), Action(command)->isEnabled()) << command;
        }
        menu->close();
    }
    // The room's settings are offered in the room view's menu as in the Extras menu.
    QMenu* menu = RightClickAt(window->Client().RoomView().geometry().center());
    ASSERT_NE(menu, nullptr);
    const QAction* settings = menu->actions().constLast();
    ASSERT_EQ(settings->data().toInt(), command::kSettings);
    EXPECT_TRUE(settings->isEnabled());
    menu->close();
}

TEST_F(MenuWiring, HiddenLabelsHaveNoMenuButTheRoomViewKeepsIts) {
    Open();
    // Taken while the label is still shown, so the click after hiding lands exactly where its menu
    // used to open.
    const QPoint counter = window->Positions().Label(1077)->geometry().center();
    Trigger(command::kShowPositions);
    EXPECT_EQ(RightClickAt(counter), nullptr);
    QMenu* menu = RightClickAt(window->Client().RoomView().geometry().center());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Commands(menu).front(), command::kClearRoom);
    menu->close();
}

TEST_F(MenuWiring, DuringARunTheMenusAreGreyAndNoContextMenuShows) {
    Open();
    MoveToTheMiddle();
    // The brick lands on (2, 1), ahead of the robot at (1, 1). It is the witness for Ctrl+R below:
    // were the shortcut still active, the room would be cleared and the brick gone.
    Key(Qt::Key_Home);
    Type(QStringLiteral("WHILE IS FREE DO LEFT *WHILE"));
    // Type() does not wait for the run. The set-up presses just five keys, so a counter above 20
    // shows that the program itself is turning the robot.
    ASSERT_TRUE(WaitUntil([this] { return World().counter > 20; }));
    for (QAction* top : window->Menus().MenuBar()->actions()) {
        EXPECT_FALSE(top->isEnabled()) << top->text().toStdString();
    }
    EXPECT_FALSE(window->ToolBar()->isEnabled());
    EXPECT_EQ(RightClickAt(window->Client().RoomView().geometry().center()), nullptr);
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(World().GetBricks(2, 1), 1);
    // The program never ends by itself, so this command is what stops it; without it the wait
    // below would give up after 20000 ms. It is sent straight to the window because the menus and
    // the toolbar are disabled now.
    window->OnCommand(command::kDoIt);
    ASSERT_TRUE(WaitForRunEnd());
    for (QAction* top : window->Menus().MenuBar()->actions()) {
        EXPECT_TRUE(top->isEnabled()) << top->text().toStdString();
    }
    EXPECT_TRUE(window->ToolBar()->isEnabled());
}

// ---- Room files through the real commands ---------------------------------------------------

TEST_F(MenuWiring, ARoomSavedAndLoadedComesBackAsItWas) {
    Open();
    Key(Qt::Key_Home);
    Key(Qt::Key_Home);
    Key(Qt::Key_Insert);
    Key(Qt::Key_PageUp);  // a wall block under the two bricks
    // Leaves direction 1, which differs from the 0 of a cleared room, so the direction after
    // loading has to come from the file.
    Key(Qt::Key_Right);
    const QString path = folder.filePath("room.rrm");
    script.files = {path};
    Trigger(command::kSaveRoom);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(script.messages.empty());

    // Empties the room between saving and loading; otherwise the checks below would also hold if
    // loading did nothing.
    Trigger(command::kClearRoom);
    ASSERT_EQ(World().GetBricks(1, 0), 0);
    script.files = {path};
    Trigger(command::kLoadRoom);
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(World().GetBricks(1, 0), 2);
    EXPECT_EQ(World().GetWalls(1, 0), 1);
    EXPECT_EQ(World().GetMark(0, 0), 1);
    EXPECT_EQ(World().direction, 1);
    EXPECT_EQ(World().counter, 0);
}

TEST_F(MenuWiring, AnotherSizeAnsweredNoLeavesTheRoomAlone) {
    Open();
    const QString path = folder.filePath("eight.rrm");
    script.files = {path};
    // Saves the room at its default width of 8 with the robot at its starting place, which is what
    // a load would bring back.
    Trigger(command::kSaveRoom);
    // The new width takes effect with the clear that follows. The step after it puts the robot at
    // x = 1, so a load carried out despite the No would show in both the width and the position.
    appSettings().MaxX = 5;
    Trigger(command::kClearRoom);
    Key(Qt::Key_Up);
    script.files = {path};
    script.answers = {Prompts::Answer::No};
    Trigger(command::kLoadRoom);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].caption, QStringLiteral("A szoba változik!"));
    EXPECT_EQ(script.messages[0].buttons, Prompts::Buttons::YesNo);
    EXPECT_EQ(World().Width(), 5);
    EXPECT_EQ(World().robotX, 1);
    EXPECT_EQ(appSettings().MaxX, 5);
}

TEST_F(MenuWiring, ASaveThatCannotCreateItsFileSaysSoAndKeepsWhatIsThere) {
    Open();
    const QString existing = folder.filePath("taken");
    ASSERT_TRUE(QDir(folder.path()).mkdir("taken"));
    // Two ways for opening to fail: the parent folder does not exist, or the path names a folder
    // instead of a file.
    for (const QString& path : {folder.filePath("missing/room.rrm"), existing}) {
        script.messages.clear();
        script.files = {path};
        Trigger(command::kSaveRoom);
        ASSERT_EQ(script.messages.size(), 1u) << path.toStdString();
        EXPECT_EQ(script.messages[0].caption, QStringLiteral("Hiba a megnyitásnál!"));
        EXPECT_EQ(script.messages[0].icon, Prompts::Icon::Error);
    }
    EXPECT_TRUE(QFileInfo(existing).isDir());
}

// The disk fills up during the save: message 152 with caption 153, and the old room stays.
TEST_F(MenuWiring, ARoomSaveThatDoesNotReachTheDiskSaysSoAndKeepsTheOldFile) {
    Open();
    const QString path = folder.filePath("keep.rrm");
    // Short enough to stay under the limit of 256 bytes set later, and unlike a room file, so that
    // any overwriting would show.
    const QByteArray old(100, 'o');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    // The block above has closed the file, so the old bytes are on disk before the save starts.
    script.files = {path};
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit small = original;
    // Stands in for a full disk: writing past 256 bytes of a file now fails. Just the soft limit
    // is lowered, since an ordinary process may raise that again up to the unchanged hard limit.
    small.rlim_cur = 256;
    // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write return an error that the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Trigger(command::kSaveRoom);
    // Restored before the first assertion: the limit holds for the whole process, and a failed
    // ASSERT would leave the test with it still in place.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, QStringLiteral("Hiba történt a szoba mentésekor!"));
    EXPECT_EQ(script.messages[0].caption, QStringLiteral("Hiba történt!"));
    EXPECT_EQ(script.messages[0].icon, Prompts::Icon::Error);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // All 100 old bytes must survive, so the save may not empty or partly overwrite the target
    // before the new content is complete.
    EXPECT_EQ(file.readAll(), old);
}

}  // namespace
