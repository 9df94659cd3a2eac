/*
 * Checks the Hungarian texts of Qt's own dialogs and the conversion of file filters to Qt's form.
 * Most tests open a real modal dialog through prompts(), which blocks until it is closed, so they
 * first hand WhenShown() a function that a timer runs inside the dialog's event loop. That
 * function copies texts or sizes into the test's variables, the fixture rejects the dialog, and
 * the comparisons follow once the call has returned. The translations are installed for the whole
 * application, so the fixture removes them after each test.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "base/resources.h"
#include "prompts/prompts.h"
#include "prompts/qttexts.h"

namespace {

// ---- Filters --------------------------------------------------------------------------------

TEST(QtFileFilter, EveryFilePatternShowsFilesWithoutADot) {
    // The resource strings pair a name with its patterns, divided by "|" and closed by "||". In
    // the first case the second pair's *.* has to come out as *, because Qt matches *.* only
    // against names that contain a dot.
    struct Case {
        const char* resource;
        const char* expected;
    };
    const Case cases[] = {
        {"Robik programok (*.rpr)|*.rpr|Minden fájl (*.*)|*.*||",
         "Robik programok (*.rpr);;Minden fájl (*)"},
        {"Robik rooms (*.rrm)|*.rrm|All files (*.*)|*.*||", "Robik rooms (*.rrm);;All files (*)"},
        // A name without its patterns gets them; several patterns are kept apart.
        {"Képek|*.png;*.svg||", "Képek (*.png *.svg)"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QtFileFilter(QString::fromUtf8(c.resource)), QString::fromUtf8(c.expected))
            << c.resource;
    }
}

// ---- The real dialogs -----------------------------------------------------------------------

// Runs `look` on the modal dialog the seam opens, then closes it; fails when none opens.
class RealDialogs : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(InstallHungarianQtTexts()); }
    // Runs even when the assertion in SetUp fails, so the Hungarian texts do not reach the tests
    // that follow.
    void TearDown() override { RemoveHungarianQtTexts(); }

    // Call this before the prompt, never after it: the timer can fire only once the prompt's event
    // loop runs. The function is copied into the timer's lambda, but whatever it captured by
    // reference must live until the prompt returns. Clearing seen_ lets one test look at several
    // dialogs in turn.
    void WhenShown(std::function<void(QWidget&)> look) {
        seen_ = false;
        QTimer::singleShot(0, [this, look] { Look(look, 200); });
    }

    bool seen_ = false;

  private:
    void Look(const std::function<void(QWidget&)>& look, int triesLeft) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            if (triesLeft > 0) {
                // The dialog may not be up when the first timer fires, so the look is tried again
                // every 10 ms. With 200 retries that makes about two seconds, after which seen_
                // stays false and the test's ASSERT_TRUE(seen_) fails.
                QTimer::singleShot(10, [this, look, triesLeft] { Look(look, triesLeft - 1); });
            }
            return;
        }
        seen_ = true;
        look(*modal);
        // Rejecting ends the dialog's event loop. Without it the prompt would not return and the
        // test would hang.
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
    }
};

QStringList ButtonTexts(const QWidget& dialog) {
    QStringList texts;
    for (const QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
        for (const QAbstractButton* button : box->buttons()) {
            texts << button->text();
        }
    }
    // The order of buttons in a box depends on the platform's style, so the texts are sorted and
    // expected lists must be in sorted order too. The sort goes by character code, which puts "&"
    // before letters: "&Igen", "&Nem", "Mégsem".
    texts.sort();
    return texts;
}

TEST_F(RealDialogs, AQuestionAnswersInHungarian) {
    QStringList buttons;
    WhenShown([&](QWidget& box) { buttons = ButtonTexts(box); });
    prompts().Message(nullptr, QStringLiteral("Mented?"), QStringLiteral("Vigyázz!"),
                      Prompts::Icon::Question, Prompts::Buttons::YesNoCancel);
    ASSERT_TRUE(seen_);
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Igen"), QStringLiteral("&Nem"),
                                    QStringLiteral("Mégsem")}));

    // The look has to be armed again for each dialog, since it runs once.
    WhenShown([&](QWidget& box) { buttons = ButtonTexts(box); });
    prompts().Message(nullptr, QStringLiteral("Kész."), QStringLiteral("Robik"),
                      Prompts::Icon::Information, Prompts::Buttons::Ok);
    ASSERT_TRUE(seen_);
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
}

// A window manager cuts a title wider than its window: "Hiba történt!" above "File too large"
// became "Hi...nt!".
TEST_F(RealDialogs, AShortMessageIsWideEnoughForItsCaption) {
    const QString caption = QStringLiteral("Hiba történt a program futtatása közben");
    int width = 0;
    int captionWidth = 0;
    // Both widths are taken while the box is open, because it is gone when Message() returns.
    WhenShown([&](QWidget& box) {
        width = box.width();
        captionWidth = box.fontMetrics().horizontalAdvance(caption);
    });
    prompts().Message(nullptr, QStringLiteral("x"), caption, Prompts::Icon::Error,
                      Prompts::Buttons::Ok);
    ASSERT_TRUE(seen_);
    // The message is a single letter, so the width can only come from the caption; 100 pixels must
    // remain beyond its measured text.
    EXPECT_GE(width, captionWidth + 100);
}

TEST_F(RealDialogs, TheFileDialogsLabelsAndButtonsAreHungarian) {
    struct Seen {
        QString lookIn, fileName, fileType, title;
        QStringList buttons;
        QStringList menu;
    } open, save;
    // Makes a look function that fills the given Seen. It keeps a reference, so open and save are
    // declared outside the calls that use them.
    const auto read = [](Seen& seen) {
        return [&seen](QWidget& dialog) {
            seen.title = dialog.windowTitle();
            // The labels are found by the object names Qt gives them in its own widget file
            // dialog; a native dialog of the platform has no such children.
            seen.lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
            seen.fileName = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
            seen.fileType = dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel"))->text();
            seen.buttons = ButtonTexts(dialog);
            for (const QAction* action : dialog.findChildren<QAction*>()) {
                // The actions are picked by object name and not by text, as the text is what is
                // being tested.
                if (action->objectName() == QStringLiteral("qt_new_folder_action") ||
                    action->objectName() == QStringLiteral("qt_show_hidden_action")) {
                    seen.menu << action->text();
                }
            }
            seen.menu.sort();
        };
    };
    Prompts::FileDialog options;
    options.filter = QStringLiteral("Robik programok (*.rpr)|*.rpr|Minden fájl (*.*)|*.*||");
    WhenShown(read(open));
    prompts().OpenFile(nullptr, options);
    ASSERT_TRUE(seen_);
    WhenShown(read(save));
    prompts().SaveFile(nullptr, options);
    ASSERT_TRUE(seen_);

    EXPECT_EQ(open.lookIn, QStringLiteral("Hely:"));
    EXPECT_EQ(open.fileName, QStringLiteral("Fájl&név:"));
    EXPECT_EQ(open.fileType, QStringLiteral("Fájltípus:"));
    EXPECT_EQ(open.title, QStringLiteral("Megnyitás"));
    EXPECT_EQ(open.buttons, (QStringList{QStringLiteral("&Megnyitás"), QStringLiteral("Mégsem")}));
    EXPECT_EQ(open.menu, (QStringList{QStringLiteral("&Rejtett fájlok mutatása"),
                                      QStringLiteral("Ú&j mappa")}));
    EXPECT_EQ(save.title, QStringLiteral("Mentés másként"));
    EXPECT_EQ(save.buttons, (QStringList{QStringLiteral("&Mentés"), QStringLiteral("Mégsem")}));
}

TEST_F(RealDialogs, EveryFileIsListedUnderMindenFajl) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // README is the name that matters: it has no dot, so a filter left as *.* would hide it.
    for (const char* name : {"README", "robik.rpr", "szoba.rrm"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList filters;
    QStringList listed;
    WhenShown([&](QWidget& widget) {
        auto& dialog = static_cast<QFileDialog&>(widget);
        filters = dialog.nameFilters();
        dialog.setDirectory(folder.path());
        // The second filter is the one for all files. value() gives an empty string when the list
        // is shorter, so a missing filter shows up in the comparisons below and not as an index
        // out of range.
        dialog.selectNameFilter(filters.value(1));
        auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
        // Reads the names from the rows under the view's root index, which is the folder on show;
        // the model holds other folders as well. Sorting makes the result independent of the
        // view's order.
        const auto names = [&] {
            QStringList found;
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row) {
                found << view->model()->index(row, 0, root).data().toString();
            }
            found.sort();
            return found;
        };
        // Qt's file system model fills in the background, so the rows are polled for up to five
        // seconds while events keep running. After a timeout the list is still copied, and the
        // comparison below shows which names were missing.
        EXPECT_TRUE(QTest::qWaitFor([&] { return names().size() == 3; }, 5000));
        listed = names();
    });
    Prompts::FileDialog options;
    options.filter = QStringLiteral("Robik programok (*.rpr)|*.rpr|Minden fájl (*.*)|*.*||");
    prompts().OpenFile(nullptr, options);
    ASSERT_TRUE(seen_);
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Robik programok (*.rpr)"),
                                    QStringLiteral("Minden fájl (*)")}));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("README"), QStringLiteral("robik.rpr"),
                                   QStringLiteral("szoba.rrm")}));
}

TEST_F(RealDialogs, TheColourChooserAndTheEditMenusAreHungarian) {
    QString title;
    QString basic;
    WhenShown([&](QWidget& dialog) {
        title = dialog.windowTitle();
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            // The label is recognised by part of its text. If none matches, basic stays empty and
            // the comparison after the dialog fails.
            if (label->text().contains(QStringLiteral("Alapszínek"))) {
                basic = label->text();
            }
        }
    });
    prompts().ChooseColor(nullptr, 0x0000FF);
    ASSERT_TRUE(seen_);
    EXPECT_EQ(title, QStringLiteral("Szín kiválasztása"));
    EXPECT_EQ(basic, QStringLiteral("&Alapszínek"));

    QLineEdit edit;
    edit.setText(QStringLiteral("LÉPJ"));
    // createStandardContextMenu() leaves the menu to its caller, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            // Qt may put the shortcut after a tab in the action's text; only the part before it is
            // compared.
            items << action->text().section(u'\t', 0, 0);
        }
    }
    EXPECT_EQ(items, (QStringList{QStringLiteral("&Visszavonás"), QStringLiteral("&Ismét"),
                                  QStringLiteral("&Kivágás"), QStringLiteral("M&ásolás"),
                                  QStringLiteral("&Beillesztés"), QStringLiteral("Törlés"),
                                  QStringLiteral("Az összes kijelölése")}));
}

// Every label, group title, tab and button text of a dialog; items of its combo boxes too.
QStringList ShownTexts(const QWidget& dialog) {
    QStringList texts{dialog.windowTitle()};
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        texts << label->text();
    }
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        texts << button->text();
    }
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        texts << group->title();
    }
    for (const QTabWidget* tabs : dialog.findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            texts << tabs->tabText(i);
        }
    }
    for (const QComboBox* combo : dialog.findChildren<QComboBox*>()) {
        for (int i = 0; i < combo->count(); ++i) {
            texts << combo->itemText(i);
        }
    }
    // Buttons with just an icon and labels with just a picture give empty strings, which are of no
    // use here.
    texts.removeAll(QString());
    return texts;
}

TEST_F(RealDialogs, ThePrintDialogsSpeakHungarianWithTheProgramsButtonWords) {
    QPrinter printer(QPrinter::HighResolution);
    QStringList print;
    QStringList buttons;
    WhenShown([&](QWidget& dialog) {
        print = ShownTexts(dialog);
        buttons = ButtonTexts(dialog);
    });
    // The timer is already armed, but it cannot fire before ExecDialog() runs an event loop, so
    // building the dialog in between is harmless.
    QPrintDialog dialog(&printer);
    prompts().ExecDialog(dialog);
    ASSERT_TRUE(seen_);
    // The program's own word for the button that gives up, as its dialogs spell it.
    const QString cancel = resources().String(243);
    EXPECT_EQ(cancel, QStringLiteral("Mégsem"));
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Beállítások >>"), QStringLiteral("&Nyomtatás"),
                                    cancel}));
    for (const char* text : {"Nyomtatás", "Nyomtató", "&Név:", "&Beállítások >>",
                             "Példányszám:", "Nyomtatandó oldalak", "Minden oldal",
                             "Páratlan oldalak", "Kétoldalas nyomtatás", "Szürkeárnyalatos"}) {
        EXPECT_TRUE(print.contains(QString::fromUtf8(text))) << text;
    }
    for (const char* english : {"Print", "Printer", "Copies:", "Print range", "All Pages"}) {
        // contains() on a string list compares whole entries, so "Print" here means a text that is
        // exactly that, not one that merely includes it.
        EXPECT_FALSE(print.contains(QString::fromLatin1(english))) << english;
    }

    // These two dialogs are never run: their titles and actions are in place once they are
    // constructed, so no look function is needed.
    QPageSetupDialog pageSetup(&printer);
    EXPECT_EQ(pageSetup.windowTitle(), QStringLiteral("Oldalbeállítás"));
    QPrintPreviewDialog preview(&printer);
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Nyomtatási kép"));
    QStringList actions;
    for (const QAction* action : preview.findChildren<QAction*>()) {
        actions << action->text();
    }
    for (const char* text : {"Nagyítás", "Kicsinyítés", "Következő oldal", "Oldalbeállítás"}) {
        EXPECT_TRUE(actions.contains(QString::fromUtf8(text))) << text;
    }
}

TEST(QtTexts, RemovingThemBringsBackQtsEnglish) {
    ASSERT_TRUE(InstallHungarianQtTexts());
    // Installing twice must succeed, and the single removal below has to be enough to undo both
    // calls.
    EXPECT_TRUE(InstallHungarianQtTexts());
    // Qt's button words are the program's own, as its dialogs spell them.
    const struct {
        const char* source;
        const char* word;
    } words[] = {{"Cancel", "Mégsem"},
                 {"OK", "OK"},
                 {"Close", "Bezárás"},
                 {"Restore Defaults", "Alapértelmezett"}};
    for (const auto& w : words) {
        // A translation is looked up by its context as well as its source text, so a right word
        // stored under another context would not be found.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", w.source),
                  QString::fromUtf8(w.word))
            << w.source;
    }
    // The GNOME context has its own source text with a shortcut mark, and the Hungarian word
    // carries one too.
    EXPECT_EQ(QCoreApplication::translate("QGnomeTheme", "&Cancel"), QStringLiteral("Még&sem"));
    RemoveHungarianQtTexts();
    // With no translator left, translate() returns the source text itself.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

}  // namespace
