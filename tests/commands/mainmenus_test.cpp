/*
 * Checks the main window's menu bar against expected tables of popups, items and Ctrl keys. The
 * fixture puts the menus and a focused line edit that claims keys for itself into one window, and
 * the menus' callback records each command number, so the tests see whether a click or key press
 * arrived. Enabled state, top-level greying and check marks are then changed through the menus
 * object to see what follows. The last two tests, outside the fixture, cover menus built without
 * resources and menus that outlive their window.
 */
#include "commands/mainmenus.h"
#include "commands/commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct Item {
    int command;       // 0: separator
    const char* text;  // nullptr: any non-empty text
};

struct Popup {
    const char* title;
    std::vector<Item> items;
};

// The part of a text after the tab is the key shown beside the item. The nine Ctrl keys shown must
// agree with kTable173; Alt+F4 has no row there.
const std::vector<Popup> kMenu148 = {
    {"&Program",
     {{32793, "&Szerkesztés\tCtrl+E"},
      {0, ""},
      {32789, "&Betöltés...\tCtrl+O"},
      {32797, "Betöltés és &hozzáfűzés..."},
      {32790, "M&entés\tCtrl+S"},
      {32791, "Me&ntés más néven..."},
      {0, ""},
      {32792, "Új program (a régi &törlése)\tCtrl+N"},
      {0, ""},
      {32798, "&Kilépés\tAlt+F4"}}},
    {"&Szoba",
     {{32786, "&Betöltés...\tCtrl+P"},
      {32788, "Me&ntése...\tCtrl+D"},
      {0, ""},
      {32805, "&Importálás..."},
      {32806, "E&xportálás..."},
      {0, ""},
      {32799, "Tartalom &törlése\tCtrl+R"},
      {32800, "&Alapértelmezett méretek"}}},
    {"&Extrák",
     {{32801, "A &pozíció és számláló mutatása\tCtrl+W"},
      {32802, "A számláló &nullázása\tCtrl+U"},
      {0, ""},
      {32807, nullptr},
      {32950, "Feladat &megnyitása…"},
      {32951, "Feladat &ellenőrzése"},
      {32990, "Feladat &készítése…"},
      {32991, "Fela&datkártya nyomtatása…"},
      {0, ""},
      {32796, "&Beállítások"}}},
    {"Sú&gó",
     {{32808, "&Robik 3D for Win32 súgója"},
      {32809, "&Tartalomjegyzék és tárgymutató"},
      {0, ""},
      {32795, "Információk a &programról"}}},
};

// Commands expected to start out grey. While the list is empty, every item must be enabled from
// the start; a number added here makes the tests expect a grey item until SetCommandAvailable
// turns it on.
const std::vector<int> kPendingCommands = {};

struct KeyCase {
    Qt::Key key;
    int command;
};

const std::vector<KeyCase> kTable173 = {
    {Qt::Key_D, 32788}, {Qt::Key_E, 32793}, {Qt::Key_N, 32792},
    {Qt::Key_O, 32789}, {Qt::Key_P, 32786}, {Qt::Key_R, 32799},
    {Qt::Key_S, 32790}, {Qt::Key_U, 32802}, {Qt::Key_W, 32801},
};

bool IsPending(int command) {
    return std::find(kPendingCommands.begin(), kPendingCommands.end(), command) !=
           kPendingCommands.end();
}

// A line edit as on desktops with Emacs-style keys (Ctrl+E end of line, Ctrl+U delete the line):
// it asks for every Ctrl key before shortcuts see it.
class KeyHungryEdit : public QLineEdit {
  protected:
    bool event(QEvent* event) override {
        // Qt offers a key to the focused widget as a ShortcutOverride first. Accepting it asks for
        // the key as an ordinary press, so a plain action shortcut would not fire while this edit
        // has the focus.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        return QLineEdit::event(event);
    }
};

// A window like the main one: the menus, and a focused line edit.
class MainMenusTest : public ::testing::Test {
  protected:
    MainMenusTest() {
        auto* layout = new QVBoxLayout(&window_);
        layout->setMenuBar(menus_.MenuBar());
        layout->addWidget(edit_);  // the window takes it over
        edit_->setText(QStringLiteral("LEP"));
    }

    void ShowAndFocus() {
        window_.show();
        window_.activateWindow();
        // A failed ASSERT leaves only this helper, not the calling test, so the focus is then not
        // set and the test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        edit_->setFocus();
    }

    // Whether each item inside the popups is enabled, in menu order.
    std::vector<bool> ItemStates() const {
        std::vector<bool> states;
        for (const QAction* topLevel : menus_.MenuBar()->actions()) {
            // Goes one level deep: separators and submenu entries are counted, but not the items
            // inside submenus.
            for (const QAction* item : topLevel->menu()->actions()) {
                states.push_back(item->isEnabled());
            }
        }
        return states;
    }

    // Declared before menus_, whose callback writes to it, so that it is built earlier and
    // destroyed later.
    std::vector<int> received_;
    QWidget window_;
    QLineEdit* edit_ = new KeyHungryEdit;
    CMainMenus menus_{&window_, [this](int command) { received_.push_back(command); }};
};

// The items of the learner's commands (numbers 32900-32949, the speed and replay submenus, the
// replay's 32960-32969 and the help while writing, 32980-32989) and the separator before each
// group of them, which menu 148 knows
// nothing of.
QList<QAction*> WithoutLearnerItems(const QList<QAction*>& items) {
    // The ranges are half open, so 32950, 32951, 32990 and 32991 are kept, as kMenu148 lists them.
    // An action without a number reads as 0 and falls outside the ranges.
    const auto isLearner = [](const QAction* action) {
        const int command = action->data().toInt();
        return action->menu() != nullptr || (command >= 32900 && command < 32950) ||
               (command >= 32960 && command < 32970) || (command >= 32980 && command < 32990);
    };
    QList<QAction*> kept;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Only a separator directly before a learner item goes. From A, separator, 32900,
        // separator, 32950 there remain A, separator, 32950.
        const bool separatorBeforeLearner =
            items[i]->isSeparator() && i + 1 < items.size() && isLearner(items[i + 1]);
        if (!isLearner(items[i]) && !separatorBeforeLearner) {
            kept.push_back(items[i]);
        }
    }
    return kept;
}

TEST_F(MainMenusTest, MenuBarHoldsEveryPopupItemAndSeparatorOfMenu148) {
    const QList<QAction*> topLevel = menus_.MenuBar()->actions();
    // Both size checks are ASSERTs because the loops use the expected positions to index the real
    // lists.
    ASSERT_EQ(topLevel.size(), static_cast<qsizetype>(kMenu148.size()));
    for (std::size_t p = 0; p < kMenu148.size(); ++p) {
        const Popup& expected = kMenu148[p];
        SCOPED_TRACE(expected.title);
        EXPECT_EQ(topLevel[p]->text(), QString::fromUtf8(expected.title));
        ASSERT_NE(topLevel[p]->menu(), nullptr);
        const QList<QAction*> items = WithoutLearnerItems(topLevel[p]->menu()->actions());
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected.items.size()));
        for (std::size_t i = 0; i < expected.items.size(); ++i) {
            const Item& item = expected.items[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(items[i]->isSeparator(), item.command == 0);
            if (item.command == 0) {
                continue;
            }
            EXPECT_EQ(items[i]->data().toInt(), item.command);
            // The lookup by number must give the very action in the menu, not a twin, or changes
            // made through it would not show.
            EXPECT_EQ(menus_.Action(item.command), items[i]);
            if (item.text != nullptr) {
                EXPECT_EQ(items[i]->text(), QString::fromUtf8(item.text));
            } else {
                EXPECT_FALSE(items[i]->text().isEmpty());
            }
            EXPECT_EQ(items[i]->isEnabled(), !IsPending(item.command));
        }
    }
}

TEST_F(MainMenusTest, TriggeringAnItemCallsOnCommandWithItsNumber) {
    for (const Popup& popup : kMenu148) {
        for (const Item& item : popup.items) {
            if (item.command == 0) {
                continue;
            }
            SCOPED_TRACE(item.command);
            received_.clear();
            menus_.Action(item.command)->trigger();
            // A pending command must first stay silent, then work once it is made available, so
            // both states are covered.
            if (IsPending(item.command)) {
                EXPECT_TRUE(received_.empty());
                menus_.SetCommandAvailable(item.command, true);
                menus_.Action(item.command)->trigger();
            }
            EXPECT_EQ(received_, std::vector<int>{item.command});
        }
    }
}

TEST_F(MainMenusTest, EachAcceleratorIsTheShortcutOfItsCommand) {
    for (const KeyCase& c : kTable173) {
        SCOPED_TRACE(c.command);
        const QAction* action = menus_.Action(c.command);
        ASSERT_NE(action, nullptr);
        // Comparing the whole list also rules out a second shortcut on the same action.
        EXPECT_EQ(action->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | c.key)});
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
        // The action has to belong to the window itself for its shortcut to be tied to the window
        // and not just to the popup.
        EXPECT_TRUE(window_.actions().contains(action));
    }
}

TEST_F(MainMenusTest, CtrlKeysReachTheirCommandsBeforeTheFocusedControl) {
    for (const int command : kPendingCommands) {
        menus_.SetCommandAvailable(command, true);
    }
    ShowAndFocus();
    for (const KeyCase& c : kTable173) {
        SCOPED_TRACE(c.command);
        received_.clear();
        // The key goes to the edit that claims it, so the command arrives only if the menus step
        // in ahead of the control.
        QTest::keyClick(edit_, c.key, Qt::ControlModifier);
        EXPECT_EQ(received_, std::vector<int>{c.command});
    }
    // An unchanged text shows that no key was carried out as a command and then also handled as
    // editing.
    EXPECT_EQ(edit_->text(), QStringLiteral("LEP"));
}

TEST_F(MainMenusTest, GreyedCommandIgnoresItsKey) {
    ShowAndFocus();
    menus_.SetCommandAvailable(command::kEditProgram, false);
    QTest::keyClick(edit_, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(received_.empty());
    // Pressing the same key again after enabling proves that the earlier silence came from the
    // grey state and not from lost focus.
    menus_.SetCommandAvailable(command::kEditProgram, true);
    QTest::keyClick(edit_, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(received_, std::vector<int>{command::kEditProgram});
}

// Lets the test see the text a menu draws for an item.
class ProbeMenu : public QMenu {
  public:
    // initStyleOption is protected in QMenu, hence the subclass. It fills the option with the text
    // the style would paint, which can differ from the action's own text.
    QString DrawnText(QAction* action) {
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        return option.text;
    }
};

TEST_F(MainMenusTest, ShortcutTextIsDrawnOnce) {
    ProbeMenu probe;
    for (const KeyCase& c : kTable173) {
        SCOPED_TRACE(c.command);
        const QString drawn = probe.DrawnText(menus_.Action(c.command));
        // The item text already carries its key after a tab. If the menu added the shortcut once
        // more, there would be a second tab.
        EXPECT_EQ(drawn.count(u'\t'), 1);
        EXPECT_EQ(drawn, menus_.Action(c.command)->text());
    }
}

TEST_F(MainMenusTest, EnableTopLevelGreysOnlyTheTopLevelItems) {
    const std::vector<bool> before = ItemStates();
    ShowAndFocus();
    menus_.EnableTopLevel(false);
    for (const QAction* topLevel : menus_.MenuBar()->actions()) {
        EXPECT_FALSE(topLevel->isEnabled());
        for (const QAction* item : topLevel->menu()->actions()) {
            if (!item->isSeparator()) {
                // This walks the unfiltered popups, so learner items are covered as well; a
                // submenu entry without a number reads as 0 and must be enabled.
                EXPECT_EQ(item->isEnabled(), !IsPending(item->data().toInt()));
            }
        }
    }
    // While the menu bar is grey (a run is active) its keys change nothing, wherever the focus.
    QTest::keyClick(edit_, Qt::Key_S, Qt::ControlModifier);
    // The key is tried again on the window, since a route that bypasses the edit could still
    // trigger the command.
    edit_->clearFocus();
    QTest::keyClick(&window_, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&window_, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(received_.empty());

    menus_.EnableTopLevel(true);
    for (const QAction* topLevel : menus_.MenuBar()->actions()) {
        EXPECT_TRUE(topLevel->isEnabled());
    }
    // Greying and restoring the top level must not disturb the items' own states, so the list
    // taken at the start has to match exactly.
    EXPECT_EQ(ItemStates(), before);
    QTest::keyClick(edit_, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(received_, std::vector<int>{command::kSaveProgram});
}

TEST_F(MainMenusTest, CheckMarkFollowsTheWindowOnly) {
    QAction* show = menus_.Action(kShowPositionsCommand);
    ASSERT_TRUE(show->isCheckable());
    show->trigger();
    EXPECT_EQ(received_, std::vector<int>{kShowPositionsCommand});
    // Qt flips a checkable action when it is triggered, so the menus must undo that flip. The mark
    // moves only through SetChecked, which lets the window decide whether the command took effect.
    EXPECT_FALSE(show->isChecked());
    menus_.SetChecked(kShowPositionsCommand, true);
    EXPECT_TRUE(show->isChecked());
    // The same in the other direction: a trigger must not clear a mark that is set.
    show->trigger();
    EXPECT_TRUE(show->isChecked());
    menus_.SetChecked(kShowPositionsCommand, false);
    EXPECT_FALSE(show->isChecked());
}

TEST(MainMenusWithoutResources, BuildAnEmptyMenuBar) {
    const ResourceSource empty(QStringLiteral(ROBIK_TEST_DATA_DIR "/menus/none"));
    QWidget window;
    CMainMenus menus(
        &window, [](int) {}, empty);
    EXPECT_TRUE(menus.MenuBar()->actions().isEmpty());
    EXPECT_EQ(menus.Action(command::kSaveProgram), nullptr);
    // With no actions to find, these calls have nothing to change; the test passes if they simply
    // return.
    menus.EnableTopLevel(false);
    menus.SetChecked(kShowPositionsCommand, true);
    menus.SetCommandAvailable(command::kEditProgram, true);
}

TEST(MainMenusLifetime, OutlivingTheWindowIsHarmless) {
    // Declared before the menus, so the callback's target is still there when they are destroyed.
    std::vector<int> received;
    auto window = std::make_unique<QWidget>();
    CMainMenus menus(window.get(), [&received](int command) { received.push_back(command); });
    // Destroying the window first takes the actions with it, so the lookup must give null and the
    // setters must cope without them.
    window.reset();
    EXPECT_EQ(menus.Action(command::kSaveProgram), nullptr);
    menus.EnableTopLevel(true);
    menus.SetChecked(kShowPositionsCommand, true);
    menus.SetCommandAvailable(command::kEditProgram, true);
    // Sends a shortcut key to an unrelated window to show that the menus no longer react to keys
    // once their own window is gone.
    QWidget other;
    other.show();
    QTest::keyClick(&other, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(received.empty());
}

}  // namespace
