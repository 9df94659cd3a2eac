/*
 * Drives the editor dialog by keys, clicks and commands, and checks its text, list, caret, menus,
 * title and result. A typical test builds an OpenEditor, acts on its dialog, lets pending events
 * run with Settle or WaitUntil, and reads the state back. Questions and nested dialogs go through
 * scripted prompts, so the answers must be set before the action that asks. A popup menu blocks
 * while it is open, so WithNextPopup queues its look at the menu before opening it. The last two
 * tests leave the dialog aside and run the list model's mark and sweep directly.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include "editor/commandlistbox.h"
#include "editor/editorcommands.h"
#include "editor/newnamedlg.h"
#include "editor/programedit.h"
#include "lang/document/programdocument.h"
#include "tests/editor/editortestsupport.h"

namespace {

using Kind = editorwords::DefinitionKind;

// One definition, expected or listed. The defaulted comparison is case-sensitive on the name, so a
// test fails when the list shows another spelling of the same name.
struct Entry {
    QString name;
    Kind kind;
    bool operator==(const Entry&) const = default;
};

// Keeps the model's order, so comparing the result with an expected vector also checks the
// sorting.
std::vector<Entry> Entries(const CEditorDlg& dialog) {
    std::vector<Entry> entries;
    for (const CommandListItem& item : dialog.List()->Model().Items()) {
        entries.push_back({item.name, item.kind});
    }
    return entries;
}

// gtest finds this function through the namespace of Entry and uses it in failure messages: a
// command Alma prints as !Alma, anything else gets a question mark.
void PrintTo(const Entry& entry, std::ostream* os) {
    *os << (entry.kind == Kind::Command ? "!" : "?") << entry.name.toStdString();
}

// Replaces the whole text but leaves the list as it was; a caller has to refresh the list or wait
// for the timer.
void SetText(CEditorDlg& dialog, const QString& text) {
    dialog.Editor()->setPlainText(text);
}

// Runs `act` while the next popup menu is open and then closes it (or triggers `choose`).
struct PopupSeen {
    std::vector<std::pair<QString, bool>> items;  // text, enabled
    QString defaultText;
};

// The timer is queued before open() because a context menu runs its own event loop and open()
// returns only when the menu is gone; the timer fires inside that loop. The lambda holds seen by
// reference, so it has to run before this function returns, and Settle() is its last chance to do
// so. With choose left at 0 the menu is just closed.
PopupSeen WithNextPopup(const std::function<void()>& open, int choose = 0) {
    PopupSeen seen;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Reached when open() showed no menu and the timer fired in Settle() instead; the caller
        // then gets an empty PopupSeen.
        if (menu == nullptr) {
            ADD_FAILURE() << "no popup";
            return;
        }
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                seen.items.push_back({action->text(), action->isEnabled()});
            }
        }
        if (menu->defaultAction() != nullptr) {
            seen.defaultText = menu->defaultAction()->text();
        }
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            // An action without data reads as 0, so 0 means that nothing is chosen and must not
            // match such an action.
            if (action->data().toInt() == choose && choose != 0) {
                chosen = action;
            }
        }
        if (chosen != nullptr) {
            // Return on the active item triggers it the way a user would and also ends the menu's
            // loop.
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            // Without this the menu would stay open and open() would not return.
            menu->close();
        }
    });
    open();
    Settle();
    return seen;
}

// Sends the event straight to the widget and returns after it was handled, so the event can live
// on the stack. The point is in the target's own coordinates; left out, it is the top left corner.
void ContextMenu(QWidget* target, QContextMenuEvent::Reason reason, QPoint at = {}) {
    QContextMenuEvent event(reason, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
}

TEST(RefreshList, TheListHoldsEveryDefinitionOfTheText) {
    struct Case {
        const char* text;
        std::vector<Entry> expected;
    };
    // A definition word takes the next word as its name, even another keyword: PROCEDURE FUNCTION
    // Z gives the command FUNCTION, and FUNCTION still introduces Z. Names that differ only in
    // case are one entry with the first spelling, but a command and a condition may share a name.
    // PROCEDURES and PROCEDURE; are different words and define nothing. Sorting ignores the case
    // of plain letters and puts Á after z. Names are cut at 31 characters: the 26 letters and
    // 01234.
    const std::vector<Case> cases = {
        {"", {}},
        {"PROCEDURE A BEGIN END", {{"A", Kind::Command}}},
        {"procedure b\r\nBEGIN END\r\nProcedure B BEGIN END", {{"b", Kind::Command}}},
        {"PROCEDURE X END FUNCTION X END", {{"X", Kind::Command}, {"X", Kind::Condition}}},
        {"PROCEDURE FUNCTION Z", {{"FUNCTION", Kind::Command}, {"Z", Kind::Condition}}},
        {"STEP PROCEDURE", {}},
        {"FUNCTION", {}},
        {"PROCEDURE\tTab\nFUNCTION\rCr", {{"Cr", Kind::Condition}, {"Tab", Kind::Command}}},
        {"PROCEDURE Árok PROCEDURE zebra PROCEDURE _a PROCEDURE Alma",
         {{"_a", Kind::Command},
          {"Alma", Kind::Command},
          {"zebra", Kind::Command},
          {"Árok", Kind::Command}}},
        {"PROCEDURE ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789xyz",
         {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", Kind::Command}}},
        {"PROCEDURES A PROCEDURE; B", {}},
        {"PROCEDURE STEP", {{"STEP", Kind::Command}}},
        {"PROCEDURE x FUNCTION X PROCEDURE X FUNCTION x",
         {{"x", Kind::Command}, {"X", Kind::Condition}}},
    };
    // One editor serves the whole table, so each refresh must also drop what the case before it
    // left in the list.
    OpenEditor editor("");
    for (const Case& c : cases) {
        SetText(*editor.dialog, QString::fromUtf8(c.text));
        editor.dialog->OnCommand(kCmdRefresh);
        EXPECT_EQ(Entries(*editor.dialog), c.expected) << c.text;
    }
}

TEST(RefreshList, EntriesStillDefinedStayAndTheSelectionAndScrollSurvive) {
    QString text;
    for (int i = 0; i < 200; ++i) {
        // Padding to three digits, as in P007, makes the sorted order follow the numbers, so row
        // 120 is P120.
        text += QStringLiteral("PROCEDURE P%1 BEGIN END\n").arg(i, 3, 10, QChar(u'0'));
    }
    OpenEditor editor(text.toStdString());
    CCommandListBox* list = editor.dialog->List();
    ASSERT_EQ(list->Model().rowCount(), 200);
    list->setCurrentIndex(list->Model().index(120));
    list->scrollTo(list->Model().index(120), QAbstractItemView::PositionAtTop);
    // Read after the scroll, so this is the position the refresh has to preserve.
    const int scroll = list->verticalScrollBar()->value();
    // One definition renamed far below the visible part, one added above none.
    text.replace(QStringLiteral("P199"), QStringLiteral("Q199"));
    SetText(*editor.dialog, text);
    editor.dialog->RefreshList();
    // P199 went and Q199 came, so the count alone would not show that the list changed; the check
    // of the last entry does.
    EXPECT_EQ(list->Model().rowCount(), 200);
    EXPECT_EQ(list->CaretItem()->name, QStringLiteral("P120"));
    EXPECT_EQ(list->verticalScrollBar()->value(), scroll);
    EXPECT_EQ(list->Model().Items().back().name, QStringLiteral("Q199"));
}

TEST(RefreshList, AVanishedDefinitionGoesAtTheNextTimerRefresh) {
    OpenEditor editor("PROCEDURE A END PROCEDURE B END");
    SetText(*editor.dialog, "PROCEDURE A END");
    // Setting the text does not touch the list at once; B stays listed until a refresh.
    EXPECT_EQ(editor.dialog->List()->Model().rowCount(), 2);
    // The refresh period starts at 1000, so a limit of 3000 leaves time for the first refresh to
    // come late.
    ASSERT_TRUE(WaitUntil([&] { return editor.dialog->List()->Model().rowCount() == 1; }, 3000));
}

TEST(RefreshTimer, APeriodTriplesWheneverOneRefreshTakesMoreThanAThird) {
    struct Case {
        std::vector<std::int64_t> durations;
        unsigned expected;
    };
    // Starting from 1000, a refresh of 333 is still within a third (3 x 333 = 999) and one of 334
    // is not (1002), which gives 3000. A second 334 is well within a third of 3000. In the fourth
    // case 1001 lifts 3000 to 9000, and 3001 lifts that to 27000. A refresh of 5000 triples the
    // period once, not until it fits.
    const std::vector<Case> cases = {
        {{0, 333}, 1000},           {{334}, 3000},     {{334, 334}, 3000},
        {{334, 1001, 3001}, 27000}, {{5000, 0}, 3000},  // it never shrinks
    };
    for (const Case& c : cases) {
        // The period belongs to the editor and carries over from refresh to refresh, so each case
        // needs a new one.
        OpenEditor editor("PROCEDURE A END");
        for (const std::int64_t duration : c.durations) {
            // Makes the next refresh appear to take this long, so the test does not have to be
            // slow itself.
            editor.clock.step = duration;
            editor.dialog->OnCommand(kCmdRefresh);
        }
        EXPECT_EQ(editor.dialog->RefreshPeriod(), c.expected);
    }
}

TEST(EditorStates, OkMovesTheDocumentStateAsTheOpeningSays) {
    enum class Change { None, Typed };
    enum class Button { Ok, F9, Cancel };
    struct Case {
        int start;
        Change change;
        Button button;
        int end;
    };
    // OK turns a new document into a changed one even when nothing was typed, whereas an unchanged
    // file stays unchanged until its text differs. Cancel leaves the state alone, typed text or
    // not. F9 has the same effect as the OK button.
    const std::vector<Case> cases = {
        {ProgramDocument::kNew, Change::None, Button::Ok, ProgramDocument::kNewChanged},
        {ProgramDocument::kNew, Change::Typed, Button::F9, ProgramDocument::kNewChanged},
        {ProgramDocument::kNew, Change::None, Button::Cancel, ProgramDocument::kNew},
        {ProgramDocument::kFileUnchanged, Change::None, Button::Ok,
         ProgramDocument::kFileUnchanged},
        {ProgramDocument::kFileUnchanged, Change::Typed, Button::Ok, ProgramDocument::kFileChanged},
        {ProgramDocument::kFileUnchanged, Change::Typed, Button::Cancel,
         ProgramDocument::kFileUnchanged},
        {ProgramDocument::kFileChanged, Change::None, Button::Ok, ProgramDocument::kFileChanged},
        {ProgramDocument::kNewChanged, Change::None, Button::F9, ProgramDocument::kNewChanged},
    };
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("p.rpr");
    for (const Case& c : cases) {
        ProgramDocument document(QString::fromUtf8("Új program.rpr"));
        // This leans on the numeric order of the states: those of a loaded file must not lie below
        // kFileChanged. The check of documentState() further down stops the test if the setup did
        // not reach the state wanted.
        if (c.start >= ProgramDocument::kFileChanged) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("PROCEDURE A\r\nEND\r\n");
            // Closing writes out the buffered bytes before the document reads the file.
            file.close();
            ASSERT_TRUE(document.LoadProgramFile(path, "p.rpr"));
        }
        if (c.start == ProgramDocument::kFileChanged || c.start == ProgramDocument::kNewChanged) {
            // Accepting the same text as changed moves the state without altering a byte.
            document.AcceptEdit(document.Text(), true);
        }
        ASSERT_EQ(document.documentState(), c.start);
        const std::string before = document.Text();
        ScriptedPrompts prompts;
        // Needed when Cancel follows typing, because that asks before it discards.
        prompts.answers = {Prompts::Answer::Yes};
        // Takes the place of running the dialog modally: it receives the dialog, drives it and
        // returns its result. The cast relies on the editor being the only dialog opened during
        // this run.
        prompts.dialog = [&](QDialog& shown) {
            auto& dialog = static_cast<CEditorDlg&>(shown);
            dialog.show();
            if (c.change == Change::Typed) {
                // The caret stands at the start, so the x lands in front of the whole text, as the
                // last comparison expects.
                QTest::keyClick(dialog.Editor(), Qt::Key_X);
            }
            if (c.button == Button::Ok) {
                dialog.findChild<QPushButton*>("ok")->click();
            } else if (c.button == Button::Cancel) {
                dialog.findChild<QPushButton*>("cancel")->click();
            } else {
                QTest::keyClick(dialog.Editor(), Qt::Key_F9);
            }
            Settle();
            return dialog.result();
        };
        const EditorOutcome outcome = RunProgramEditor(nullptr, document, BuiltinKeywordTable(),
                                                       BuiltinResources(), prompts, 0);
        EXPECT_EQ(document.documentState(), c.end) << c.start;
        EXPECT_EQ(outcome.kept, c.button != Button::Cancel);
        // The comparison covers the line ends too: keeping a text must not rewrite the bytes the
        // learner did not touch.
        if (c.button == Button::Cancel || c.change == Change::None) {
            EXPECT_EQ(document.Text(), before);
        } else {
            EXPECT_EQ(document.Text(), "x" + before);
        }
    }
}

TEST(EditorTitle, TheFirstChangeMarksTheTitleForGood) {
    OpenEditor editor("STEP", 0, BuiltinKeywordTable(), QString::fromUtf8("Új program.rpr"));
    EXPECT_EQ(editor.dialog->windowTitle(),
              QString::fromUtf8("[Új program.rpr] - Programszerkesztő"));
    EXPECT_FALSE(editor.dialog->Modified());
    QTest::keyClick(editor.dialog->Editor(), Qt::Key_A);
    EXPECT_EQ(editor.dialog->windowTitle(),
              QString::fromUtf8("[Új program.rpr *] - Programszerkesztő"));
    editor.dialog->OnCommand(kCmdUndo);  // undo back to the text as it was
    EXPECT_EQ(editor.dialog->EditorText(), QStringLiteral("STEP"));
    // The flag remembers that there was a change; it does not compare with the first text. Undo
    // brings STEP back, but the flag and the star in the title stay.
    EXPECT_TRUE(editor.dialog->Modified());
    EXPECT_EQ(editor.dialog->windowTitle(),
              QString::fromUtf8("[Új program.rpr *] - Programszerkesztő"));
}

TEST(EditorDiscard, AChangedTextAsksAndNoKeepsEveryCharacterAndTheCaret) {
    // Each entry is one way out of the dialog. They have to behave alike: ask when the text was
    // changed, then either stay open or discard.
    const std::vector<std::function<void(CEditorDlg&)>> ways = {
        [](CEditorDlg& d) { d.findChild<QPushButton*>("cancel")->click(); },
        [](CEditorDlg& d) { QTest::keyClick(d.Editor(), Qt::Key_F8); },
        [](CEditorDlg& d) { d.close(); },
        [](CEditorDlg& d) { d.OnCommand(kCmdDiscard); },
        [](CEditorDlg& d) { QTest::keyClick(d.List(), Qt::Key_Escape); },
    };
    for (std::size_t way = 0; way < ways.size(); ++way) {
        OpenEditor editor("STEP");
        // Typed at position 0, this gives BSTEP with the caret at 1, which a No must leave as it
        // is.
        QTest::keyClicks(editor.dialog->Editor(), "B");
        const int caret = editor.dialog->Editor()->textCursor().position();
        editor.prompts.answers = {Prompts::Answer::No};
        ways[way](*editor.dialog);
        Settle();
        // Exactly one question: a way out that ran through two handlers would ask twice.
        ASSERT_EQ(editor.prompts.messages.size(), 1u) << way;
        EXPECT_EQ(editor.prompts.messages[0].text, BuiltinResources().String(110));
        EXPECT_EQ(editor.prompts.messages[0].caption, BuiltinResources().String(111));
        EXPECT_EQ(editor.prompts.messages[0].icon, Prompts::Icon::Error);
        EXPECT_EQ(editor.prompts.messages[0].buttons, Prompts::Buttons::YesNo);
        EXPECT_TRUE(editor.dialog->isVisible()) << way;
        EXPECT_EQ(editor.dialog->EditorText(), QStringLiteral("BSTEP"));
        EXPECT_EQ(editor.dialog->Editor()->textCursor().position(), caret);

        // The same dialog goes on, which shows that after a No the same way out still works and
        // asks afresh.
        editor.prompts.answers = {Prompts::Answer::Yes};
        ways[way](*editor.dialog);
        Settle();
        EXPECT_FALSE(editor.dialog->isVisible()) << way;
        EXPECT_EQ(editor.dialog->result(), CEditorDlg::kResultDiscard);
    }
}

TEST(EditorDiscard, AnUnchangedTextClosesWithoutAQuestion) {
    OpenEditor editor("STEP");
    // With nothing typed, the key that asks in the test above goes straight to the discard result.
    QTest::keyClick(editor.dialog->Editor(), Qt::Key_F8);
    Settle();
    EXPECT_TRUE(editor.prompts.messages.empty());
    EXPECT_EQ(editor.dialog->result(), CEditorDlg::kResultDiscard);
}

TEST(EditorKeys, TabReturnAndEscBelongToTheEditor) {
    OpenEditor editor("");
    CProgramEdit* edit = editor.dialog->Editor();
    edit->setFocus();
    // In a plain QDialog these three keys would move the focus, press the default button and
    // reject the dialog. Here Tab and Return go into the text, and Esc leaves the dialog open.
    QTest::keyClick(edit, Qt::Key_Tab);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(editor.dialog->isVisible());
    // Return keeps the line's indentation.
    EXPECT_EQ(editor.dialog->EditorText(), QStringLiteral("\t\n\t"));
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST(EditorKeys, ReturnOnTheListKeepsThroughTheDefaultButton) {
    OpenEditor editor("PROCEDURE A END");
    editor.dialog->List()->setFocus();
    QTest::keyClick(editor.dialog->List(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(editor.dialog->result(), CEditorDlg::kResultKeep);
    EXPECT_EQ(editor.dialog->ResultText(), "PROCEDURE A END");
}

TEST(EditorOpening, TheCaretStandsAtTheEditPositionWithItsLineOnTop) {
    std::string program;
    // Each of these 39 lines has three letters of two bytes and a line end of two bytes. The
    // position handed to the editor counts bytes, so taking it for a character position would put
    // the caret 39 x 4 = 156 places too far.
    for (int line = 1; line < 40; ++line) {
        program += "PROCEDURE L\xC3\xA9p\xC3\xA9s" + std::to_string(line) + " \xC3\x81LL\r\n";
    }
    // Two bytes into the next line, just past its indentation.
    const int error = static_cast<int>(program.size()) + 2;
    program += "  HIB\xC3\x81S\r\n";
    // Enough lines must follow, or the view could not scroll far enough to put the wanted line at
    // the top.
    for (int line = 0; line < 60; ++line) {
        program += "END\r\n";
    }
    OpenEditor editor(program, error);
    const QTextCursor caret = editor.dialog->Editor()->textCursor();
    EXPECT_FALSE(caret.hasSelection());
    EXPECT_EQ(caret.blockNumber(), 39);
    EXPECT_EQ(caret.positionInBlock(), 2);
    // The scroll bar counts in lines here, so its value is the number of the top line, counted
    // from 0.
    EXPECT_EQ(editor.dialog->Editor()->verticalScrollBar()->value(), 39);
    EXPECT_EQ(editor.dialog->Editor()->cursorForPosition({2, 2}).blockNumber(), 39);
    EXPECT_EQ(QApplication::focusWidget(), editor.dialog->List());
    // The label counts from 1 where the block and the column count from 0: 39 and 2 are shown as
    // 40 and 3.
    EXPECT_EQ(editor.dialog->findChild<QLabel*>("caretPlace")->text(),
              QString::fromUtf8("Sor: 40, oszlop: 3"));

    OpenEditor again(program, 0);
    EXPECT_EQ(again.dialog->Editor()->textCursor().position(), 0);
    EXPECT_EQ(again.dialog->Editor()->verticalScrollBar()->value(), 0);
}

TEST(JumpToDefinition, TheCaretGoesToTheLastDefinitionOfTheEntryWithItsLineOnTop) {
    std::string program = "procedure Twice\r\nBEGIN END\r\n";
    for (int i = 0; i < 50; ++i) {
        program += "STEP\r\n";
    }
    program += "FUNCTION Twice\r\nEND\r\nPROCEDURE twice\r\nEND\r\n";
    for (int i = 0; i < 50; ++i) {
        program += "STEP\r\n";
    }
    OpenEditor editor(program);
    CCommandListBox* list = editor.dialog->List();
    ASSERT_EQ(list->Model().rowCount(), 2);
    // Finds the command's row by its kind, so the test does not depend on which of the two equal
    // names is listed first.
    const int command = list->Model().Items()[0].kind == Kind::Command ? 0 : 1;
    list->setCurrentIndex(list->Model().index(command));
    QTest::keyClick(list, Qt::Key_Space);
    Settle();
    const QTextCursor caret = editor.dialog->Editor()->textCursor();
    EXPECT_EQ(caret.blockNumber(), 54);
    // Column 10 is the first letter of the name, after the nine letters of PROCEDURE and a space.
    EXPECT_EQ(caret.positionInBlock(), 10);
    EXPECT_EQ(editor.dialog->Editor()->verticalScrollBar()->value(), 54);
    EXPECT_EQ(QApplication::focusWidget(), editor.dialog->Editor());

    // A double click on the condition lands on its definition.
    const QRect condition = list->visualRect(list->Model().index(1 - command));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, condition.center());
    Settle();
    EXPECT_EQ(editor.dialog->Editor()->textCursor().blockNumber(), 52);
}

TEST(JumpToDefinition, ANameCutTo31CharactersIsNotFoundAndTheCaretStays) {
    // The list holds only the first 31 characters, and the word in the text goes on after them, so
    // the two do not match. The caret is moved to 2 beforehand so that a wrong jump to the start
    // of the text would show as well.
    OpenEditor editor("STEP\r\nPROCEDURE ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789xyz END");
    QTextCursor caret = editor.dialog->Editor()->textCursor();
    caret.setPosition(2);
    editor.dialog->Editor()->setTextCursor(caret);
    editor.dialog->List()->setCurrentIndex(editor.dialog->List()->Model().index(0));
    editor.dialog->OnCommand(kCmdJump);
    EXPECT_EQ(editor.dialog->Editor()->textCursor().position(), 2);
}

TEST(JumpToDefinition, SpaceOnTheEmptyListDoesNothing) {
    OpenEditor editor("STEP LEFT");
    editor.dialog->List()->setFocus();
    QTest::keyClick(editor.dialog->List(), Qt::Key_Space);
    Settle();
    // With no entry to jump to, Space must neither move the caret nor close the dialog.
    EXPECT_EQ(editor.dialog->Editor()->textCursor().position(), 0);
    EXPECT_TRUE(editor.dialog->isVisible());
}

TEST(ListContextMenu, ARightClickBelowTheLastEntryOffersAJumpToIt) {
    OpenEditor editor("PROCEDURE Alfa END FUNCTION Beta END");
    CCommandListBox* list = editor.dialog->List();
    const PopupSeen seen = WithNextPopup([&] {
        // The point is below both entries. The last one becomes the current entry, and the menu
        // item carries its name.
        ContextMenu(list->viewport(), QContextMenuEvent::Mouse, {20, 150});
    });
    EXPECT_EQ(list->currentIndex().row(), 1);
    EXPECT_EQ(editor.dialog->focusWidget(), list);
    ASSERT_EQ(seen.items.size(), 2u);
    EXPECT_EQ(seen.items[0].first, QString::fromUtf8("&Ugrás Beta feltételre..."));
    EXPECT_EQ(seen.defaultText, seen.items[0].first);
    EXPECT_EQ(seen.items[1].first, QString::fromUtf8("Ú&j..."));

    // Near the top edge the first entry is hit. Its item is worded for a command where Beta's was
    // worded for a condition, and choosing it puts the caret at 10, on the A of Alfa.
    const PopupSeen command = WithNextPopup(
        [&] {
            ContextMenu(list->viewport(), QContextMenuEvent::Mouse, {20, 4});
        },
        kCmdJump);
    EXPECT_EQ(command.items[0].first, QString::fromUtf8("&Ugrás Alfa parancsra..."));
    EXPECT_EQ(editor.dialog->Editor()->textCursor().position(), 10);
}

TEST(ListContextMenu, TheEmptyListOffersOnlyANewDefinition) {
    OpenEditor editor("");
    bool asked = false;
    // Only records that the name dialog was asked for; 0 is the value of QDialog::Rejected.
    editor.prompts.dialog = [&](QDialog&) {
        asked = true;
        return 0;
    };
    const PopupSeen seen =
        WithNextPopup([&] { ContextMenu(editor.dialog->List(), QContextMenuEvent::Keyboard); },
                      kCmdNewDefinition);
    // Without an entry there is no jump item, so the item for a new definition becomes the
    // default.
    ASSERT_EQ(seen.items.size(), 1u);
    EXPECT_EQ(seen.defaultText, QString::fromUtf8("Ú&j..."));
    EXPECT_TRUE(asked);

    // Reset, so that the check after the double click cannot pass on the question the menu caused.
    asked = false;
    QTest::mouseDClick(editor.dialog->List()->viewport(), Qt::LeftButton, {}, {30, 60});
    Settle();
    EXPECT_TRUE(asked);
}

TEST(EditingCommands, TheMenuBarAndTheContextMenuGreyTheSameItems) {
    struct Case {
        const char* text;
        bool select;
        bool typed;
        std::vector<bool> enabled;  // undo, cut, copy, paste, select all
    };
    // Paste depends on the clipboard, so it must hold text before the menus are examined. With it
    // set, paste is enabled in all four rows.
    QApplication::clipboard()->setText("STEP");
    // Select all needs some text, cut and copy need a selection, and undo needs a change. In the
    // last row typing z into STEP enables undo but not cut, since nothing is selected.
    const std::vector<Case> cases = {
        {"", false, false, {false, false, false, true, false}},
        {"STEP", false, false, {false, false, false, true, true}},
        {"STEP", true, false, {false, true, true, true, true}},
        {"STEP", false, true, {true, false, false, true, true}},
    };
    for (const Case& c : cases) {
        OpenEditor editor(c.text);
        CProgramEdit* edit = editor.dialog->Editor();
        if (c.typed) {
            QTest::keyClick(edit, Qt::Key_Z);
        }
        if (c.select) {
            edit->selectAll();
        }
        std::vector<bool> fromMenuBar;
        // This is the third menu of the bar. Its signal is emitted by hand so that the items are
        // brought up to date without opening the menu.
        QMenu* editing = editor.dialog->MenuBar()->actions()[2]->menu();
        emit editing->aboutToShow();
        for (QAction* action : editing->actions()) {
            if (!action->isSeparator()) {
                fromMenuBar.push_back(action->isEnabled());
            }
        }
        EXPECT_EQ(fromMenuBar, c.enabled) << c.text;
        const PopupSeen seen =
            WithNextPopup([&] { ContextMenu(edit->viewport(), QContextMenuEvent::Keyboard); });
        // Separators are left out of both lists, so the same position means the same command in
        // either of them.
        std::vector<bool> fromContextMenu;
        for (const auto& item : seen.items) {
            fromContextMenu.push_back(item.second);
        }
        EXPECT_EQ(fromContextMenu, c.enabled) << c.text;
    }
}

TEST(EditingCommands, TheyActOnTheEditorWhereverTheFocusIs) {
    OpenEditor editor("STEP LEFT");
    editor.dialog->List()->setFocus();
    // The focus stays on the list, so a command that went to the focused widget would leave the
    // editor's text alone.
    editor.dialog->OnCommand(kCmdSelectAll);
    editor.dialog->OnCommand(kCmdCopy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("STEP LEFT"));
    editor.dialog->OnCommand(kCmdCut);
    EXPECT_EQ(editor.dialog->EditorText(), QString());
    editor.dialog->OnCommand(kCmdPaste);
    editor.dialog->OnCommand(kCmdPaste);
    EXPECT_EQ(editor.dialog->EditorText(), QStringLiteral("STEP LEFTSTEP LEFT"));
    // Each paste is an undo step of its own, so one undo takes back only the second.
    editor.dialog->OnCommand(kCmdUndo);
    EXPECT_EQ(editor.dialog->EditorText(), QStringLiteral("STEP LEFT"));
}

TEST(Reference, TheButtonAndTheMenuItemsLeaveExactlyTheVisibleViewChecked) {
    OpenEditor editor("");
    CEditorDlg& dialog = *editor.dialog;
    auto* button = dialog.findChild<QPushButton*>("toggleReference");
    // Compares the places that tell which view is shown, so that none of them lags behind after a
    // switch. The button's caption changes too: string 175 while the reference is shown, 174 while
    // the list is.
    const auto check = [&](bool reference) {
        EXPECT_EQ(dialog.ReferenceShown(), reference);
        EXPECT_EQ(dialog.Reference()->isVisible(), reference);
        EXPECT_EQ(dialog.List()->isVisible(), !reference);
        EXPECT_EQ(dialog.MenuCommand(kCmdShowReference)->isChecked(), reference);
        EXPECT_EQ(dialog.MenuCommand(kCmdShowList)->isChecked(), !reference);
        EXPECT_EQ(button->text(), BuiltinResources().String(reference ? 175 : 174));
    };
    check(false);
    // The two views share one place in the dialog, so switching must not shift anything around
    // them.
    EXPECT_EQ(dialog.Reference()->geometry(), dialog.List()->geometry());
    // Triggering a checkable action can flip its mark, so choosing the view already shown could
    // leave it unchecked although nothing changed.
    dialog.MenuCommand(kCmdShowList)->trigger();  // the list is shown already
    check(false);
    button->click();
    check(true);
    dialog.MenuCommand(kCmdShowReference)->trigger();  // the reference is shown already
    check(true);
    dialog.MenuCommand(kCmdShowList)->trigger();
    check(false);
    dialog.MenuCommand(kCmdShowReference)->trigger();
    check(true);
    button->click();
    check(false);
}

// Fills a whole keyword table by calling spelling with the indices from 0 to kKeywordCount - 1.
KeywordTable Spellings(const std::function<std::string(int)>& spelling) {
    KeywordTable table;
    for (int i = 0; i < kKeywordCount; ++i) {
        table[static_cast<std::size_t>(i)] = spelling(i);
    }
    return table;
}

TEST(Reference, EveryKeywordIsBoldOverItsWholeSpellingAndNothingBeside) {
    // The second language has an accented letter, two bytes but one shown character, so offsets
    // counted in bytes would shift the bold. The third has spellings of one or two letters, such
    // as b for index 1 and bz for index 27. Those also occur inside ordinary words, so making text
    // bold wherever a spelling is found would hit the wrong places.
    const std::vector<KeywordTable> languages = {
        BuiltinKeywordTable(),
        Spellings([](int i) { return "K\xC3\xA9ywordLonger" + std::to_string(i); }),
        Spellings([](int i) {
            return std::string(1, static_cast<char>('a' + i % 26)) + (i >= 26 ? "z" : "");
        }),
    };
    for (const KeywordTable& language : languages) {
        OpenEditor editor("", 0, language);
        QTextDocument* document = editor.dialog->Reference()->document();
        const QString text = document->toPlainText();
        const auto spellings = ShownSpellings(language);
        std::vector<bool> expectBold(static_cast<std::size_t>(text.size()), false);
        for (const QString& spelling : spellings) {
            const qsizetype at = text.indexOf(spelling);
            ASSERT_GE(at, 0) << spelling.toStdString();
        }
        // Every keyword's first place, found the way the reference was built: by its placeholder.
        QString source;
        for (int id = 166; id <= 173; ++id) {
            source += BuiltinResources().String(id);
        }
        // A #0 left in the text would be a placeholder that no spelling has replaced.
        EXPECT_FALSE(text.contains(QStringLiteral("#0")));
        // Holds one flag for each character of text, so that an index means the same place in
        // both.
        std::vector<bool> bold;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                for (int i = 0; i < fragment.length(); ++i) {
                    bold.push_back(fragment.charFormat().fontWeight() == QFont::Bold);
                }
            }
            // Stands for the line break that toPlainText() puts between two blocks. The last block
            // has none after it, hence the pop_back() below.
            bold.push_back(false);
        }
        bold.pop_back();
        // If the lengths differed, the runs cut out of the text below would be the wrong words.
        ASSERT_EQ(bold.size(), static_cast<std::size_t>(text.size()));
        int boldCharacters = 0;
        for (bool b : bold) {
            boldCharacters += b ? 1 : 0;
        }
        int expected = 0;
        for (const QString& spelling : spellings) {
            expected += static_cast<int>(spelling.size());
        }
        // The total is the sum of the spellings' lengths, so each may be bold in one place only: a
        // second bold place or a missing one changes the count.
        EXPECT_EQ(boldCharacters, expected);
        // Each bold run is exactly one spelling.
        for (std::size_t i = 0; i < bold.size();) {
            if (!bold[i]) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < bold.size() && bold[end]) {
                ++end;
            }
            // A bold space beside a keyword would make the run longer than the spelling, and a
            // half-bold keyword would make it shorter; neither matches.
            const QString run =
                text.mid(static_cast<qsizetype>(i), static_cast<qsizetype>(end - i));
            bool isSpelling = false;
            for (const QString& spelling : spellings) {
                isSpelling = isSpelling || run == spelling;
            }
            EXPECT_TRUE(isSpelling) << run.toStdString();
            i = end;
        }
    }
}

// The name dialog is answered by typing into it and pressing one of its buttons.
std::function<int(QDialog&)> AnswerName(const QString& name, const char* button,
                                        int* runs = nullptr) {
    // The arguments are copied, so the name may be a temporary. The counter is copied only as a
    // pointer, so it must live as long as the prompts can call this.
    return [=](QDialog& shown) {
        if (runs != nullptr) {
            ++*runs;
        }
        auto& dialog = static_cast<CNewNameDlg&>(shown);
        dialog.show();
        EXPECT_TRUE(dialog.NameEdit()->text().isEmpty());
        QTest::keyClicks(dialog.NameEdit(), name);
        // This is not the name of a button: Return is pressed in the name field, which makes a
        // command, as the third case of the next test shows.
        if (QString(button) == "return") {
            QTest::keyClick(dialog.NameEdit(), Qt::Key_Return);
        } else {
            dialog.findChild<QPushButton*>(button)->click();
        }
        return dialog.result();
    };
}

TEST(NewDefinition, TheHeadAndBodyAreAppendedWithTheSpellingsInForce) {
    struct Case {
        const char* before;
        QString name;
        const char* button;
        const char* after;
    };
    // A line break goes before the head unless the text is empty, even if the text already ends in
    // one: STEP gets the head on the next line, STEP with a line end gets an empty line in
    // between. A name that is also a keyword is accepted, and a name of 32 characters is written
    // out whole.
    const std::vector<Case> cases = {
        {"", "Fordul", "makeCommand", "PROCEDURE Fordul\nBEGIN\n\nEND\n\n"},
        {"STEP\n", "Van", "makeCondition", "STEP\n\nFUNCTION Van\nBEGIN\n\nEND\n\n"},
        {"STEP", "x", "return", "STEP\nPROCEDURE x\nBEGIN\n\nEND\n\n"},
        {"", QString(32, u'n'), "makeCommand",
         "PROCEDURE nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\nBEGIN\n\nEND\n\n"},
        {"", QString::fromUtf8("STEP"), "makeCommand", "PROCEDURE STEP\nBEGIN\n\nEND\n\n"},
    };
    for (const Case& c : cases) {
        OpenEditor editor(c.before);
        editor.prompts.dialog = AnswerName(c.name, c.button);
        editor.dialog->OnCommand(kCmdRequestNew);
        // Pending events run before the text is read. For kCmdNewDefinition further down this is
        // not needed, because it has asked and appended by the time it returns.
        Settle();
        EXPECT_EQ(editor.dialog->EditorText(), QString::fromUtf8(c.after)) << c.before;
        EXPECT_TRUE(editor.dialog->Modified());
        EXPECT_TRUE(editor.prompts.messages.empty());
    }
    // The list shows the 32-character name with its first 31.
    OpenEditor editor("");
    editor.prompts.dialog = AnswerName(QString(32, u'n'), "makeCommand");
    editor.dialog->OnCommand(kCmdNewDefinition);
    editor.dialog->RefreshList();
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(Entries(*editor.dialog), (std::vector<Entry>{{QString(31, u'n'), Kind::Command}}));
    // The learner goes on typing in the body, and keeps it with the program's line ends.
    QTest::keyClicks(editor.dialog->Editor(), "STEP");
    // The caret was left on the empty line between BEGIN and END, so STEP landed there. Each line
    // feed on screen goes out as a carriage return and a line feed.
    editor.dialog->OnCommand(kCmdKeep);
    EXPECT_EQ(editor.dialog->ResultText(),
              "PROCEDURE " + std::string(32, 'n') + "\r\nBEGIN\r\nSTEP\r\nEND\r\n\r\n");
}

TEST(NewDefinition, ABadNameIsRefusedAndTheTextStays) {
    struct Case {
        QString name;
        const char* button;
        int message;  // 0: no message
        int caption;
    };
    // An empty name has a message of its own; a space in front, at the end or inside leads to
    // another. Cancel says nothing, even with a good name typed.
    const std::vector<Case> cases = {
        {"", "makeCommand", 109, 108},
        {" lead", "makeCommand", 107, 106},
        {"trail ", "makeCondition", 107, 106},
        {"two words", "makeCommand", 107, 106},
        {"Any", "cancel", 0, 0},
    };
    for (const Case& c : cases) {
        OpenEditor editor("STEP");
        int runs = 0;
        editor.prompts.dialog = AnswerName(c.name, c.button, &runs);
        editor.dialog->OnCommand(kCmdNewDefinition);
        // The name dialog is not opened a second time after a refusal.
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(editor.dialog->EditorText(), QStringLiteral("STEP"));
        EXPECT_FALSE(editor.dialog->Modified());
        if (c.message == 0) {
            EXPECT_TRUE(editor.prompts.messages.empty());
            continue;
        }
        ASSERT_EQ(editor.prompts.messages.size(), 1u) << c.name.toStdString();
        EXPECT_EQ(editor.prompts.messages[0].text, BuiltinResources().String(c.message));
        EXPECT_EQ(editor.prompts.messages[0].caption, BuiltinResources().String(c.caption));
        EXPECT_EQ(editor.prompts.messages[0].icon, Prompts::Icon::Error);
        EXPECT_EQ(editor.prompts.messages[0].buttons, Prompts::Buttons::Ok);
    }
}

TEST(Keep, ACharacterTheProgramCannotHoldIsShownAndNothingIsLost) {
    // The byte E9 followed by p is not valid UTF-8, which is how the text comes to be read in the
    // one-byte encoding. That encoding has the euro sign, as byte 80, but not the letter ñ.
    OpenEditor editor("L\xE9p\r\n");  // Windows-1250
    for (const QString& typed : {QString::fromUtf8("€"), QString::fromUtf8("ñ")}) {
        // The character travels as the text of the event, with no key code to go with it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(editor.dialog->Editor(), &press);
    }
    QTest::keyClick(editor.dialog->Editor(), Qt::Key_F9);
    Settle();
    EXPECT_TRUE(editor.dialog->isVisible());
    ASSERT_EQ(editor.prompts.messages.size(), 1u);
    EXPECT_TRUE(editor.prompts.messages[0].text.contains(QString::fromUtf8("„ñ”")));
    EXPECT_EQ(editor.dialog->Editor()->textCursor().selectedText(), QString::fromUtf8("ñ"));
    // The cursor returned is a copy, but it edits the same document, and its selection is the
    // refused character. Removing that is all it takes for the next F9 to succeed.
    editor.dialog->Editor()->textCursor().removeSelectedText();
    QTest::keyClick(editor.dialog->Editor(), Qt::Key_F9);
    Settle();
    EXPECT_EQ(editor.dialog->result(), CEditorDlg::kResultKeep);
    // The euro sign comes out as one byte, and the E9 that was there before is unchanged.
    EXPECT_EQ(editor.dialog->ResultText(), "\x80L\xE9p\r\n");
}

TEST(StructureMatch, TheCaretOnAnOpeningWordMarksItsClosingWord) {
    const QString program = QStringLiteral(
        "PROCEDURE A\nBEGIN\n  IF IS WALL THEN IF IS MARK THEN LEFT *IF ELSE STEP *IF\nEND\n"
        "REPEAT 2 TIMES STEP");
    OpenEditor editor(program.toStdString());
    struct Case {
        QString at;
        std::vector<QString> marked;  // opening, closing, else
    };
    // The inner IF closes at the first *IF, before ELSE, so ELSE and the last *IF belong to the
    // outer one. The last case puts the caret into STEP, which opens nothing, so the marks must go
    // away.
    const std::vector<Case> cases = {
        {"IF IS WALL", {"IF", "*IF", "ELSE"}},
        {"BEGIN", {"BEGIN", "END"}},
        {"REPEAT", {"REPEAT"}},  // never closed: marked alone
        {"STEP *IF", {}},
    };
    for (const Case& c : cases) {
        QTextCursor caret(editor.dialog->Editor()->document());
        // One past the start puts the caret inside the word, not at its edge.
        caret.setPosition(static_cast<int>(program.indexOf(c.at)) + 1);
        editor.dialog->Editor()->setTextCursor(caret);
        // The number of marks falls from 3 to 0 over the cases, so marks left from the case before
        // cannot end the wait too early.
        ASSERT_TRUE(WaitUntil(
            [&] {
                return static_cast<std::size_t>(
                           editor.dialog->Editor()->extraSelections().size()) == c.marked.size();
            },
            2000))
            << c.at.toStdString();
        const auto marks = editor.dialog->Editor()->extraSelections();
        for (std::size_t i = 0; i < c.marked.size(); ++i) {
            EXPECT_EQ(marks[static_cast<qsizetype>(i)].cursor.selectedText(), c.marked[i]);
        }
        // The text of a mark cannot tell the two *IF apart, so the places are checked as well.
        if (c.at == "IF IS WALL") {
            EXPECT_EQ(marks[1].cursor.selectionStart(), program.lastIndexOf("*IF"));
            EXPECT_EQ(marks[2].cursor.selectionStart(), program.indexOf("ELSE"));
        }
    }
}

}  // namespace

namespace {

// A refresh that offers the same names many thousands of times, mixing their cases, lists each
// name and kind once with the spelling first offered.
TEST(CommandListModelSweep, NamesOfferedOverAndOverKeepTheirFirstSpelling) {
    CommandListModel model;
    // A refresh is ClearSeen(), then FindOrAdd() for every definition in the text, then
    // RemoveUnseen(). An entry that was not offered between the first and the last call is
    // dropped.
    model.ClearSeen();
    model.FindOrAdd(u"Zed", Kind::Command);
    // Commands begin with x and conditions with X, so each kind has to keep its own first
    // spelling. The 70000 rounds go past 65535, the most a 16-bit count can hold.
    for (int i = 0; i < 70000; ++i) {
        model.FindOrAdd(i % 2 == 0 ? u"x" : u"X", Kind::Command);
        model.FindOrAdd(i % 2 == 0 ? u"X" : u"x", Kind::Condition);
    }
    // Zed exists only as a command so far, so the first condition of that name gets an entry of
    // its own, spelled zed. ZED on the next line merely finds the command again.
    model.FindOrAdd(u"zed", Kind::Condition);
    model.FindOrAdd(u"ZED", Kind::Command);
    model.RemoveUnseen();
    std::vector<Entry> listed;
    for (const CommandListItem& item : model.Items()) {
        listed.push_back({item.name, item.kind});
    }
    const std::vector<Entry> expected = {{"x", Kind::Command},
                                         {"X", Kind::Condition},
                                         {"Zed", Kind::Command},
                                         {"zed", Kind::Condition}};
    EXPECT_EQ(listed, expected);
}

// Mark and sweep over changing sets of definitions, offered in changing orders: the list always
// holds exactly the set, sorted, whatever the last refreshes left behind.
TEST(CommandListModelSweep, AfterEveryRefreshTheListIsExactlyTheDefinitionsSorted) {
    std::vector<Entry> pool;
    // 7 and 40 have no common divisor, so i * 7 % 40 gives each number from 0 to 39 once but out
    // of order: N0, N7, N14 and so on.
    for (int i = 0; i < 40; ++i) {
        pool.push_back(
            {QStringLiteral("N%1").arg(i * 7 % 40), i % 3 == 0 ? Kind::Condition : Kind::Command});
    }
    // These ten names come in both kinds, so that one kind can vanish in a round while the other
    // stays.
    for (int i = 0; i < 10; ++i) {
        pool.push_back({QStringLiteral("M%1").arg(i), Kind::Command});
        pool.push_back({QStringLiteral("M%1").arg(i), Kind::Condition});
    }
    // Kept through all rounds, so that each refresh starts from the entries the last one left.
    CommandListModel model;
    // A fixed seed gives the same rounds in each run, so a failure can be repeated. Unsigned
    // arithmetic wraps by definition, and the shift drops the low bits, which repeat soonest in a
    // generator of this type.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<Entry> offered;
        for (const Entry& entry : pool) {
            // Leaves out about one entry in four, so from round to round some vanish and others
            // return.
            if (next() % 4 != 0) {
                offered.push_back(entry);
            }
        }
        // Mostly the same order as before, sometimes a few swapped, as an edit does.
        for (int swap = static_cast<int>(next() % 3); swap > 0 && offered.size() > 1; --swap) {
            // The two indices may be equal, which swaps nothing.
            std::swap(offered[next() % offered.size()], offered[next() % offered.size()]);
        }
        model.ClearSeen();
        for (const Entry& entry : offered) {
            model.FindOrAdd(entry.name, entry.kind);
        }
        model.RemoveUnseen();
        // The pool has no name and kind twice, so the offered entries need only sorting to be the
        // expected list.
        std::vector<Entry> expected = offered;
        std::sort(expected.begin(), expected.end(), [](const Entry& a, const Entry& b) {
            return editorwords::CompareNames(a.name, b.name) < 0 ||
                   (a.name == b.name && a.kind < b.kind);
        });
        std::vector<Entry> listed;
        for (const CommandListItem& item : model.Items()) {
            listed.push_back({item.name, item.kind});
            // The mark is still set after the sweep, which is why the next round has to begin with
            // ClearSeen().
            EXPECT_EQ(item.seen, 1);
        }
        // Sorted again by the test's own rule, so this comparison is about the contents alone; a
        // duplicate would show as an extra entry. The list's own order is checked below by name
        // only, so a command and a condition of one name may stand either way round there.
        std::vector<Entry> sortedListed = listed;
        std::stable_sort(sortedListed.begin(), sortedListed.end(),
                         [](const Entry& a, const Entry& b) {
                             return editorwords::CompareNames(a.name, b.name) < 0 ||
                                    (a.name == b.name && a.kind < b.kind);
                         });
        // Stops at the first broken round, since later rounds would build on the same model.
        ASSERT_EQ(sortedListed, expected) << "round " << round;
        for (std::size_t i = 1; i < listed.size(); ++i) {
            ASSERT_LE(editorwords::CompareNames(listed[i - 1].name, listed[i].name), 0);
        }
    }
}

}  // namespace
