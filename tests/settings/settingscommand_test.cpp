/*
 * Opens the settings sheet through the main window's menu and checks what its changes do to the
 * live room, its undo history and the command line. SetUp() installs a callback in script.dialog
 * that receives the sheet, hands it to the test's onSheet and closes it. A test therefore opens
 * the window, prepares a room, sets onSheet, and only then calls OpenSettings(). The results are
 * read from World(), appSettings() and the window afterwards.
 */
#include <QListWidget>
#include <QMenuBar>

#include "commands/commands.h"
#include "commands/mainmenus.h"
#include "commands/roomcommands.h"
#include "settings/colorswatch.h"
#include "settings/graphicspage.h"
#include "settings/interpreterpage.h"
#include "settings/numberedit.h"
#include "settings/speedspage.h"
#include "sheetfixture.h"
#include "tests/window/mainwindowfixture.h"
#include "window/roomview.h"
#include "world/roomhistory.h"

namespace {

// The settings sheet opened from the real window's menu; `onSheet` plays the learner's part and
// the sheet is closed with OK unless it says otherwise.
class SettingsCommandTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        script.dialog = [this](QDialog& dialog) {
            auto* sheet = qobject_cast<CSettingsSheet*>(&dialog);
            // Another dialog fails the test but is still answered with Rejected, so the window
            // gets a result and can go on. ASSERT cannot be used here, as it returns no value from
            // a lambda that must return int.
            if (sheet == nullptr) {
                ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            // Counted before the sheet is driven, so cancelled sheets count too. Tests use it to
            // prove that a sheet did or did not appear.
            ++sheetsOpened;
            SheetDriver driver(*sheet);
            driver.Show();
            const bool ok = onSheet ? onSheet(*sheet, driver) : true;
            if (ok) {
                driver.Ok();
            } else {
                driver.Cancel();
            }
            // Passes on the sheet's own result rather than assuming that pressing OK was accepted.
            return sheet->result();
        };
    }

    void OpenSettings() {
        QAction* item = window->Menus().Action(command::kSettings);
        ASSERT_NE(item, nullptr);
        // Triggering a disabled action does nothing, so without this check a test would go on as
        // if the sheet had been shown.
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        Settle();
        // The window is active again, as after a modal dialog.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        Settle();
    }

    // Control 1033 is the width, 1034 the depth and 1039 the climbing limit, as the tests below
    // show by the settings they change.
    static void Retype(CSettingsSheet& sheet, int control, const QString& text) {
        SheetDriver::Retype(sheet.Graphics().SizeEdit(control)->Edit(), text);
    }

    // Robik one cell in, facing a stack of two bricks.
    void BuildStack() {
        // Up takes Robik from cell 0 to cell 1, and each Home puts one brick on the cell in front
        // of him, (2, 0).
        Key(Qt::Key_Up);
        Key(Qt::Key_Home);
        Key(Qt::Key_Home);
        ASSERT_EQ(World().GetBricks(2, 0), 2);
        ASSERT_EQ(World().robotX, 1);
    }

    // Returns true to close the sheet with OK and false to cancel it. Left empty, the sheet is
    // simply confirmed.
    std::function<bool(CSettingsSheet&, SheetDriver&)> onSheet;
    int sheetsOpened = 0;
};

TEST_F(SettingsCommandTest, ANewWidthRebuildsTheRoomEmptyWithoutAQuestion) {
    Open();
    BuildStack();
    onSheet = [](CSettingsSheet& sheet, SheetDriver&) {
        Retype(sheet, 1033, QStringLiteral("9"));
        return true;
    };
    OpenSettings();
    EXPECT_EQ(sheetsOpened, 1);
    // The two bricks are lost, yet no message may ask about them.
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(World().Width(), 9);
    EXPECT_EQ(World().Depth(), 8);
    // The scene's width depends on both sides of the room: (9 + 8) * 32 + 1 = 545.
    EXPECT_EQ(World().GetSceneWidth(), (9 + 8) * 32 + 1);
    EXPECT_EQ(World().GetBricks(2, 0), 0);
    EXPECT_EQ(World().robotX, 0);
    // The label counts from 1 while robotX counts from 0.
    EXPECT_EQ(Label(1075), QStringLiteral("X: 1"));
    // The new empty room is nothing to save.
    EXPECT_FALSE(window->Rooms().IsChanged());
}

TEST_F(SettingsCommandTest, CtrlZBringsBackTheRoomOfTheOldSizeAndCtrlYTheNewOne) {
    Open();
    BuildStack();
    // Taken before the sheet opens, since the new size replaces the room; undo must bring back
    // exactly this state.
    const RoomData built = TakeSnapshot(World());
    onSheet = [](CSettingsSheet& sheet, SheetDriver&) {
        Retype(sheet, 1034, QStringLiteral("6"));
        return true;
    };
    OpenSettings();
    const RoomData resized = TakeSnapshot(World());
    ASSERT_EQ(resized.depth, 6);
    ASSERT_EQ(appSettings().MaxY, 6);
    // Puts the focus in the room, so that Ctrl+Z and Ctrl+Y act on the room's history and not on a
    // text field.
    window->Client().RoomView().setFocus();
    Settle();

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TakeSnapshot(World()), built);
    // Undo must restore the size in the settings along with the room. Otherwise the two would
    // disagree, with 6 stored and 8 shown.
    EXPECT_EQ(appSettings().MaxY, 8);
    EXPECT_EQ(World().GetSceneWidth(), (8 + 8) * 32 + 1);
    EXPECT_EQ(Label(1075), QStringLiteral("X: 2"));
    EXPECT_TRUE(window->Rooms().IsChanged());
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(TakeSnapshot(World()), resized);
    EXPECT_EQ(appSettings().MaxY, 6);
}

TEST_F(SettingsCommandTest, OnlyANewClimbingLimitKeepsTheRoomAndRobiksPlace) {
    Open();
    BuildStack();
    // This step must fail, or the climb at the end would prove nothing about the new limit.
    Key(Qt::Key_Up);
    ASSERT_EQ(World().robotX, 1) << "two bricks are too high for the default limit";
    onSheet = [](CSettingsSheet& sheet, SheetDriver&) {
        Retype(sheet, 1039, QStringLiteral("2"));
        return true;
    };
    OpenSettings();
    // The field holds one less than the stored limit: typing 2 stores 3, which lets Robik climb
    // two bricks.
    EXPECT_EQ(appSettings().MaxJump, 3);
    EXPECT_EQ(World().MaxJump(), 3);
    EXPECT_EQ(World().GetBricks(2, 0), 2);
    EXPECT_EQ(World().robotX, 1);
    EXPECT_EQ(World().direction, 0);
    EXPECT_TRUE(window->Rooms().IsChanged());
    // The next step climbs the stack.
    Key(Qt::Key_Up);
    EXPECT_EQ(World().robotX, 2);
}

TEST_F(SettingsCommandTest, NewColoursRepaintTheRoomWithItsContentsKept) {
    Open();
    BuildStack();
    // The same colour as QColor(0x00, 0x80, 0x80), because the lowest byte of the number is red.
    static constexpr std::uint32_t kTeal = 0x808000;
    const auto sceneHolds = [this](const QColor& color) {
        const QImage scene = World().SceneImage();
        for (int y = 0; y < scene.height(); ++y) {
            for (int x = 0; x < scene.width(); ++x) {
                if (scene.pixelColor(x, y) == color) {
                    return true;
                }
            }
        }
        return false;
    };
    // Shows that teal is absent beforehand, so finding it later can only come from the new brush.
    ASSERT_FALSE(sceneHolds(QColor(0x00, 0x80, 0x80)));
    onSheet = [this](CSettingsSheet& sheet, SheetDriver&) {
        // The colour is queued before the double click, which asks for it at once.
        script.colors.push_back(kTeal);
        QTest::mouseDClick(sheet.Graphics().Swatch(1043), Qt::LeftButton);
        return true;
    };
    OpenSettings();
    EXPECT_EQ(appSettings().brushes[1], kTeal);
    EXPECT_TRUE(sceneHolds(QColor(0x00, 0x80, 0x80)));
    EXPECT_EQ(World().GetBricks(2, 0), 2);
    EXPECT_EQ(World().robotX, 1);
}

TEST_F(SettingsCommandTest, CancelLeavesTheRoomAndTheSettingsAlone) {
    Open();
    BuildStack();
    onSheet = [](CSettingsSheet& sheet, SheetDriver& driver) {
        Retype(sheet, 1033, QStringLiteral("9"));
        // Changes a second page as well, so that cancelling is tested on more than the page shown
        // first.
        driver.Turn(2);
        QTest::keyClick(sheet.Speeds().Slider(), Qt::Key_Home);
        return false;
    };
    OpenSettings();
    EXPECT_EQ(sheetsOpened, 1);
    EXPECT_EQ(appSettings().MaxX, 8);
    EXPECT_EQ(appSettings().SlowDown, 0);
    EXPECT_EQ(World().Width(), 8);
    EXPECT_EQ(World().GetBricks(2, 0), 2);
}

TEST_F(SettingsCommandTest, TheDefaultColoursOfACancelledSheetAreShownInTheRoom) {
    // Set before the window opens, so the room starts with teal bricks that the defaults must
    // replace.
    appSettings().brushes[1] = 0x808000;
    Open();
    BuildStack();
    onSheet = [](CSettingsSheet& sheet, SheetDriver&) {
        QTest::mouseClick(sheet.Graphics().DefaultsButton(), Qt::LeftButton);
        // The sheet is cancelled, but the defaults button has already written to the settings. The
        // room must be redrawn even on this path, or it would keep showing teal.
        return false;
    };
    OpenSettings();
    EXPECT_EQ(appSettings().brushes, AppSettings::DefaultBrushes());
    const QImage scene = World().SceneImage();
    bool teal = false;
    for (int y = 0; y < scene.height() && !teal; ++y) {
        for (int x = 0; x < scene.width() && !teal; ++x) {
            teal = scene.pixelColor(x, y) == QColor(0x00, 0x80, 0x80);
        }
    }
    EXPECT_FALSE(teal);
    EXPECT_EQ(World().GetBricks(2, 0), 2);
}

TEST_F(SettingsCommandTest, TheChosenLanguageIsUsedByTheVeryNextCommandLine) {
    const ScopedModuleDir moduleDir(QStringLiteral(ROBIK_DIST_DIR));
    appSettings().RLDFile = QStringLiteral("Default");
    Open();
    // Picks the item by its exact text, so the test does not depend on how many language files the
    // folder holds. The name is captured by value because onSheet outlives this call.
    const auto choose = [this](const QString& item) {
        onSheet = [item](CSettingsSheet& sheet, SheetDriver& driver) {
            driver.Turn(1);
            QListWidget* list = sheet.Interpreter().List();
            const QList<QListWidgetItem*> found = list->findItems(item, Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1) << item.toStdString();
            if (!found.isEmpty()) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  list->visualItemRect(found.constFirst()).center());
            }
            return true;
        };
        OpenSettings();
    };
    choose(QStringLiteral("Magyar"));
    EXPECT_EQ(appSettings().RLDFile, QStringLiteral("Magyar"));
    EXPECT_EQ(keywordTable()[kLeft], "BALRA");
    // Running a line as well as reading the table proves that the interpreter really uses the new
    // words.
    RunLine(QStringLiteral("BALRA BALRA"));
    EXPECT_EQ(World().direction, 2);
    EXPECT_TRUE(script.messages.empty());

    choose(QStringLiteral("<< Angol - beépített nyelv >>"));
    EXPECT_EQ(keywordTable(), BuiltinKeywordTable());
    RunLine(QStringLiteral("LEFT"));
    EXPECT_EQ(World().direction, 1);
}

TEST_F(SettingsCommandTest, TheSheetCannotOpenDuringARun) {
    Open();
    MoveToTheMiddle();
    // Robik only turns on the spot with free cells around him, so the condition stays true and the
    // run lasts until it is stopped.
    Type(QStringLiteral("WHILE IS FREE DO LEFT *WHILE"));
    ASSERT_TRUE(WaitUntil([this] { return World().counter > 20; }));
    ASSERT_TRUE(window->Session().Active());
    EXPECT_FALSE(window->Menus().MenuBar()->actions().constLast()->isEnabled());
    // Sends the command directly, past the disabled menu, so the command itself must also refuse
    // to open the sheet.
    window->OnCommand(command::kSettings);
    Settle();
    EXPECT_EQ(sheetsOpened, 0);
    window->Session().RequestStop();
    ASSERT_TRUE(WaitForRunEnd());
    // Opens the sheet once the run has ended, which shows that the refusal lasted no longer than
    // the run.
    OpenSettings();
    EXPECT_EQ(sheetsOpened, 1);
}

}  // namespace
