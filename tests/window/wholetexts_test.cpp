// Runs with QT_SCALE_FACTOR=2 on an offscreen screen of 2560 x 1600 pixels (1280 x 800 at that
// scale), as a learner with large pixels sees the program. The main window keeps the pixel
// layout it has at scale 1, which Qt doubles with its texts: its labels and buttons are held to
// the same rule as every other window's, whole texts in the places that layout gives them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <string>
#include <vector>

#include "everywindowfixture.h"
#include "tests/offscreenscreen.h"

// Every label, button, check box, radio button, group box title, tab and menu item of every
// window and dialog shows its whole text, and no two labels or buttons lie over each other.
namespace {

constexpr QSize kScreen(2560, 1600);

// The text as shown: a single & marks the mnemonic and is not drawn, && draws one &.
QString Shown(const QString& text) {
    // "&OK" gives "OK" and "A && B" gives "A & B": at an & the loop steps on and copies the next
    // character, whatever it is. An & at the very end has nothing to mark and is kept.
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

// The width of the widest line, since horizontalAdvance() knows nothing of line breaks. Empty text
// gives 0.
int TextWidth(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n')) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

// Gives, for example, QPushButton "ok" "&OK". The quotes around the object name matter: the test
// of the check itself finds its widgets in the messages by them.
std::string Describe(const QWidget& widget, const QString& text) {
    return std::string(widget.metaObject()->className()) + " \"" +
           widget.objectName().toStdString() + "\" \"" + text.toStdString() + "\"";
}

// Parts of other controls (a combo box's list, a spin box's arrows, a tab bar's scroll
// buttons) and the contents of a scrolled area are not placed by the window's layout.
bool PlacedByItsWindow(const QWidget& widget) {
    // The walk starts at the parent, so a tab bar itself counts as placed by its window while the
    // scroll buttons inside it do not. It stops before the window, whose own type plays no part.
    for (const QWidget* up = widget.parentWidget(); up != nullptr && !up->isWindow();
         up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(up) != nullptr ||
            qobject_cast<const QTabBar*>(up) != nullptr ||
            qobject_cast<const QAbstractScrollArea*>(up) != nullptr) {
            return false;
        }
    }
    return true;
}

// The part of the widget its parents let be seen, in its own coordinates.
QRect SeenPart(const QWidget& widget) {
    QRect seen = widget.rect();
    QPoint offset(0, 0);
    // offset is the widget's origin in the coordinates of the parent being looked at, so moving
    // the parent's rectangle by -offset puts it in the widget's coordinates. A label 100 wide at x
    // = 280 in a window 300 wide keeps its first 20 pixels. A widget that is not a window has a
    // parent, so parent is not null here.
    for (const QWidget* at = &widget; !at->isWindow(); at = at->parentWidget()) {
        offset += at->pos();
        const QWidget* parent = at->parentWidget();
        seen &= parent->rect().translated(-offset);
    }
    return seen;
}

// Collects what each window it is shown cuts or lays over another text.
class WholeTexts {
  public:
    void Expect(bool whole, const std::string& where, const QWidget& widget, const QString& text,
                int needed, int got) {
        Expect(whole, where, widget, text, std::to_string(needed), std::to_string(got));
    }
    void Expect(bool whole, const std::string& where, const QWidget& widget, const QString& text,
                const QSize& needed, const QSize& got) {
        // Turns a size into text such as 120x40. As the results are strings, the call below picks
        // the string overload and not this one again.
        const auto pixels = [](const QSize& size) {
            return std::to_string(size.width()) + "x" + std::to_string(size.height());
        };
        Expect(whole, where, widget, text, pixels(needed), pixels(got));
    }
    void Expect(bool whole, const std::string& where, const QWidget& widget, const QString& text,
                const std::string& needed, const std::string& got) {
        // Problems are gathered, not asserted, so that one run names every cut text and not just
        // the first.
        if (!whole) {
            problems.push_back(where + ": " + Describe(widget, text) + " needs " + needed +
                               " pixels and got " + got);
        }
    }

    // Every tab of every tab bar is shown once, so that each page is looked at.
    void CheckWindow(const std::string& where, QWidget& window) {
        checked.push_back(where);
        // The page already showing is checked here, which is why the loop below passes over the
        // current index.
        CheckShownWidgets(where, window);
        for (QTabBar* tabs : window.findChildren<QTabBar*>()) {
            if (!tabs->isVisible()) {
                continue;
            }
            const int first = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i != first) {
                    tabs->setCurrentIndex(i);
                    // The new page has to be shown and laid out before its widgets have the places
                    // that are measured.
                    Settle();
                    CheckShownWidgets(where + " page " + std::to_string(i), window);
                }
            }
            // Puts back the page the window had, so that the bars and menus checked next see it as
            // it was opened.
            tabs->setCurrentIndex(first);
            Settle();
        }
        for (QMenuBar* bar : window.findChildren<QMenuBar*>()) {
            if (bar->isVisible()) {
                CheckMenuBar(where, *bar);
            }
        }
    }

    void CheckShownWidgets(const std::string& where, QWidget& window) {
        std::vector<QWidget*> texts;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            // findChildren() also goes down into child dialogs and menus, which are windows of
            // their own with their own coordinates; window() leaves them out. Widgets on hidden
            // pages are left out too and are checked when their page is shown.
            if (!widget->isVisible() || widget->window() != &window ||
                !PlacedByItsWindow(*widget)) {
                continue;
            }
            // QAbstractButton covers push buttons, check boxes, radio buttons and tool buttons.
            // Group boxes and tab bars are checked for cut text but stay out of texts, since a
            // group box lies around other widgets by design.
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                CheckLabel(where, *label);
                texts.push_back(widget);
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                CheckButton(where, *button);
                texts.push_back(widget);
            } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
                CheckGroupBox(where, *box);
            } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
                CheckTabs(where, *tabs);
            }
        }
        // Each pair is compared once, in window coordinates, because the two may have different
        // parents. The whole rectangles count, not just the drawn text: a button covering x from 5
        // to 84 overlaps one in the same row that starts at 60.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const QRect a(texts[i]->mapTo(&window, QPoint(0, 0)), texts[i]->size());
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const QRect b(texts[j]->mapTo(&window, QPoint(0, 0)), texts[j]->size());
                // A widget lies within its parent's rectangle as a matter of course, so such a
                // pair is no overlap.
                if (texts[i]->isAncestorOf(texts[j]) || texts[j]->isAncestorOf(texts[i])) {
                    continue;
                }
                if (a.intersects(b)) {
                    problems.push_back(where + ": " + Describe(*texts[i], {}) + " and " +
                                       Describe(*texts[j], {}) + " overlap");
                }
            }
        }
    }

    void CheckLabel(const std::string& where, QLabel& label) {
        const QString text = label.text();
        if (text.isEmpty()) {
            return;
        }
        const QRect seen = SeenPart(label);
        const bool rich = label.textFormat() == Qt::RichText ||
                          (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        // Wrapped or rich text cannot be measured line by line with font metrics, so the label is
        // asked for its size. With word wrap its width is given and only the height follows from
        // the text; the width test then fails only where a parent cuts the label.
        if (label.wordWrap() || rich) {
            const QSize needed(
                label.wordWrap() ? label.width() : label.sizeHint().width(),
                label.wordWrap() ? label.heightForWidth(label.width()) : label.sizeHint().height());
            Expect(needed.width() <= seen.width() && needed.height() <= seen.height(), where, label,
                   text, needed, seen.size());
            return;
        }
        // QLabel treats & as a mnemonic mark only when the label has a buddy; otherwise the & is
        // drawn and takes up width.
        const QString shown = label.buddy() != nullptr ? Shown(text) : text;
        const QFontMetrics metrics(label.font());
        int indent = label.indent();
        // A negative indent means that QLabel chooses it: half the width of an x when the label
        // has a frame, otherwise none. With an x 7 pixels wide that is 3.
        if (indent < 0) {
            indent = label.frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2 : 0;
        }
        // The room is what remains inside frame and margin, less anything the parents cut off.
        const QRect room =
            label.contentsRect()
                .adjusted(label.margin(), label.margin(), -label.margin(), -label.margin())
                .intersected(seen);
        const int needed = TextWidth(metrics, shown) + indent;
        Expect(needed <= room.width(), where, label, text, needed, room.width());
        // Counts line breaks, so one line gives 0. The first line takes the font's height and each
        // further one the line spacing: height 15, spacing 16 and two breaks need 15 + 32 = 47
        // pixels.
        const int lines = static_cast<int>(shown.count(u'\n'));
        const int height = metrics.height() + lines * metrics.lineSpacing();
        Expect(height <= room.height(), where + " (height)", label, text, height, room.height());
    }

    void CheckButton(const std::string& where, QAbstractButton& button) {
        const QString text = button.text();
        if (text.isEmpty()) {
            return;
        }
        if (auto* tool = qobject_cast<QToolButton*>(&button)) {
            // Such a button has a text but draws only its icon, so there is nothing to cut.
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) {
                return;
            }
            Expect(tool->sizeHint().width() <= tool->width(), where, button, text,
                   tool->sizeHint().width(), tool->width());
            return;
        }
        // Qt's initStyleOption() is protected in the button classes, so the fields the style needs
        // to work out the room are filled in here.
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = text;
        option.icon = button.icon();
        option.iconSize = button.iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(&button) != nullptr) {
            contents = QStyle::SE_CheckBoxContents;
        } else if (qobject_cast<QRadioButton*>(&button) != nullptr) {
            contents = QStyle::SE_RadioButtonContents;
        } else if (auto* push = qobject_cast<QPushButton*>(&button)) {
            // A style may keep space around a button that can become the default one, which leaves
            // less room for the text. Without this flag the room could come out too wide.
            if (push->autoDefault() || push->isDefault()) {
                option.features |= QStyleOptionButton::AutoDefaultButton;
            }
        }
        const QRect room = button.style()
                               ->subElementRect(contents, &option, &button)
                               .intersected(SeenPart(button));
        int needed = TextWidth(button.fontMetrics(), Shown(text));
        // The icon shares the room with the text and takes its own width and 4 pixels more: a text
        // of 50 pixels beside a 16 pixel icon needs 70.
        if (!button.icon().isNull()) {
            needed += button.iconSize().width() + 4;
        }
        Expect(needed <= room.width(), where, button, text, needed, room.width());
    }

    void CheckGroupBox(const std::string& where, QGroupBox& box) {
        if (box.title().isEmpty()) {
            return;
        }
        QStyleOptionGroupBox option;
        option.initFrom(&box);
        option.text = box.title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = box.alignment();
        // The style places the title by the parts named here. The check box of a checkable group
        // box stands before the title and moves it, so it has to be named when there is one.
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box.isCheckable()) {
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        }
        const QRect label =
            box.style()
                ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box)
                .intersected(SeenPart(box));
        // The title's rectangle was cut to the part of the box that can be seen, so a title
        // running past the edge of its box comes out too narrow.
        const int needed = TextWidth(box.fontMetrics(), Shown(box.title()));
        Expect(needed <= label.width(), where, box, box.title(), needed, label.width());
    }

    void CheckTabs(const std::string& where, QTabBar& tabs) {
        // Each tab is measured, not just the current one. The room is cut to the bar, so a tab
        // scrolled partly or wholly out of it has too little width and is reported.
        for (int i = 0; i < tabs.count(); ++i) {
            QStyleOptionTab option;
            option.initFrom(&tabs);
            option.rect = tabs.tabRect(i);
            option.text = tabs.tabText(i);
            option.shape = tabs.shape();
            option.documentMode = tabs.documentMode();
            const QRect room = tabs.style()
                                   ->subElementRect(QStyle::SE_TabBarTabText, &option, &tabs)
                                   .intersected(tabs.rect())
                                   .intersected(SeenPart(tabs));
            const int needed = TextWidth(tabs.fontMetrics(), Shown(tabs.tabText(i)));
            Expect(needed <= room.width(), where + " tab", tabs, tabs.tabText(i), needed,
                   room.width());
        }
    }

    void CheckMenuBar(const std::string& where, QMenuBar& bar) {
        for (QAction* action : bar.actions()) {
            if (action->isSeparator() || !action->isVisible()) {
                continue;
            }
            const QRect place = bar.actionGeometry(action);
            const int needed = TextWidth(bar.fontMetrics(), Shown(action->text()));
            // A menu title that found no place on the bar has an empty rectangle, so it fails even
            // before its width is compared. The width reported is that of the part inside the bar.
            Expect(!place.isEmpty() && bar.rect().contains(place) && needed <= place.width(),
                   where + " menu bar", bar, action->text(), needed,
                   place.intersected(bar.rect()).width());
            // The menu opens where a click would drop it, at the lower left corner of its title.
            // popup() wants screen coordinates, hence mapToGlobal().
            if (QMenu* menu = action->menu()) {
                CheckMenu(where + " menu " + Shown(action->text()).toStdString(), *menu,
                          bar.mapToGlobal(place.bottomLeft()));
            }
        }
    }

    // The menu as it pops up: on the screen without scrolling, each item with its text and
    // its keys; each submenu in turn.
    void CheckMenu(const std::string& where, QMenu& menu, const QPoint& at) {
        // popup() returns at once, where exec() would wait for a choice, so the code has to wait
        // for the menu to appear. Item rectangles are read only after that.
        menu.popup(at);
        if (!QTest::qWaitForWindowExposed(&menu)) {
            problems.push_back(where + " did not show");
            return;
        }
        Settle();
        checked.push_back(where);
        const QRect screen = menu.screen()->availableGeometry();
        if (!screen.contains(menu.geometry())) {
            problems.push_back(where + " does not fit on the screen");
        }
        const QFontMetrics metrics(menu.font());
        for (QAction* action : menu.actions()) {
            if (action->isSeparator() || !action->isVisible()) {
                continue;
            }
            QString label = action->text();
            QString keys = action->shortcut().toString(QKeySequence::NativeText);
            // Keys written after a tab in the text take the place of the action's shortcut, as
            // they do when QMenu draws the item: "Open\tCtrl+O" gives the label "Open" and the
            // keys "Ctrl+O".
            if (const qsizetype tab = label.indexOf(u'\t'); tab >= 0) {
                keys = label.mid(tab + 1);
                label.truncate(tab);
            }
            const QRect place = menu.actionGeometry(action);
            int needed = metrics.horizontalAdvance(Shown(label));
            if (!keys.isEmpty()) {
                // The label and its keys share one row, so a space is added as the least gap that
                // keeps them apart.
                needed += metrics.horizontalAdvance(keys) + metrics.horizontalAdvance(u' ');
            }
            Expect(needed <= place.width() && menu.rect().contains(place), where, menu,
                   action->text(), needed, place.width());
            // The submenu opens at the right edge of its item while this menu is still up, so this
            // menu is hidden only after the loop. The names join with >, which gives each problem
            // the full path to its menu.
            if (QMenu* submenu = action->menu()) {
                CheckMenu(where + " > " + Shown(label).toStdString(), *submenu,
                          menu.mapToGlobal(place.topRight()));
            }
        }
        menu.hide();
        Settle();
    }

    std::vector<std::string> checked;
    // One message for each fault found; empty when every text fits.
    std::vector<std::string> problems;
};

class WholeTextsTest : public EveryWindowTest {};

// The check itself sees each kind of fault on a dialog made with them.
TEST(WholeTextsCheck, SeesCutLabelsButtonsTitlesAndTextsLyingOverEachOther) {
    // The dialog is the parent of all the widgets below and deletes them. Its size is part of the
    // test: at 300 pixels wide it cuts the label "outside", which reaches to 380.
    QDialog dialog;
    dialog.resize(300, 220);
    const auto place = [&dialog](QWidget* widget, const char* name, QRect geometry) {
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(geometry);
    };
    place(new QLabel(QStringLiteral("Elég hely"), &dialog), "roomy", {5, 5, 200, 20});
    place(new QLabel(QStringLiteral("Egy hosszú felirat"), &dialog), "narrow", {5, 30, 30, 20});
    place(new QLabel(QStringLiteral("Kilóg"), &dialog), "outside", {280, 60, 100, 20});
    place(new QLabel(QStringLiteral("Alacsony"), &dialog), "low", {5, 60, 200, 5});
    place(new QPushButton(QStringLiteral("&OK"), &dialog), "ok", {5, 90, 80, 30});
    place(new QPushButton(QStringLiteral("Mégse"), &dialog), "cancel", {60, 90, 80, 30});
    place(new QCheckBox(QStringLiteral("Nagyon hosszú jelölőnégyzet"), &dialog), "check",
          {5, 130, 60, 20});
    place(new QGroupBox(QStringLiteral("Csoport hosszú címe"), &dialog), "group", {5, 155, 40, 60});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    WholeTexts texts;
    texts.CheckWindow("made", dialog);
    // Counts the messages that hold the object name in quotes. An overlap message names both
    // widgets, so it counts for each of them.
    const auto told = [&texts](const std::string& name) {
        return std::count_if(texts.problems.begin(), texts.problems.end(),
                             [&name](const std::string& problem) {
                                 return problem.find("\"" + name + "\"") != std::string::npos;
                             });
    };
    for (const char* name : {"narrow", "outside", "low", "check", "group"}) {
        EXPECT_EQ(told(name), 1) << name << "\n" << testing::PrintToString(texts.problems);
    }
    EXPECT_EQ(told("ok"), 1) << "lies under Mégse";
    EXPECT_EQ(told("cancel"), 1) << "lies over OK";
    EXPECT_EQ(told("roomy"), 0);
    // Five cut texts and one overlap make six. The total also catches a false report that the
    // counts by name would miss.
    EXPECT_EQ(texts.problems.size(), 6u) << testing::PrintToString(texts.problems);
}

TEST_P(WholeTextsTest, EveryWindowAndDialogShowsItsWholeTexts) {
    // Qt reads the scale factor when the application starts, so the test cannot set it and can
    // only refuse to go on without it.
    ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
    WholeTexts texts;
    const int visited = VisitEveryWindow(
        [&texts](const std::string& where, QWidget& shown) { texts.CheckWindow(where, shown); });
    // With no window visited the list of problems would be empty as well, so the count shows that
    // there was something to check.
    EXPECT_GE(visited, 11);
    EXPECT_THAT(texts.problems, testing::IsEmpty());
}

// The whole round runs once for each of the two values, because a text that fits in one language
// may be too long in another.
INSTANTIATE_TEST_SUITE_P(Languages, WholeTextsTest, testing::Values(false, true), LanguageName);

}  // namespace

// The tests need a screen of a given size, so the program has its own main, which hands over
// kScreen before any test runs.
int main(int argc, char** argv) {
    return RunTestsOnOffscreenScreen(argc, argv, kScreen, /*windowFrameMargins=*/true);
}
