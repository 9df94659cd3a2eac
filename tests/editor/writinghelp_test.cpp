/*
 * Drives the program editor with simulated keys and mouse clicks and checks three writing aids:
 * word completion, the line break that closes an open structure, and the reference pane whose
 * keywords can be put into the text. Candidate lists are first checked as plain function results,
 * then through the popup of a live editor. The live tests open a dialog with OpenEditor, place the
 * caret, send keys and compare the whole text afterwards. Undo is part of the contract: a
 * completion, or a line break with its closing word, must go back in one step.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "editor/commandlistbox.h"
#include "editor/completionpopup.h"
#include "editor/programedit.h"
#include "editor/wordcompletion.h"
#include "tests/editor/editortestsupport.h"

namespace {

// The shipped Hungarian spellings, in UTF-8 as the language file holds them.
KeywordTable Hungarian() {
    // The order is that of the keyword indices, because the loop below copies entry i into slot i;
    // moving a spelling gives it another keyword's meaning. A missing entry would leave a null
    // pointer at the end of the array.
    const char* spellings[kKeywordCount] = {
        "PARANCS",    "FELTÉTEL", "KEZDET",    "IGAZ",  "HAMIS",  "VAN",    "NINCS",
        "LÉPJ",       "BALRA",    "JOBBRA",    "RAKJ",  "VEGYÉL", "JELÖLJ", "TÖRÖLJ",
        "GYORSAN",    "LASSAN",   "HA",        "AKKOR", "AMÍG",   "ADDIG",  "ISMÉTELD",
        "ALKALOMMAL", "FAL",      "TÉGLA",     "ÚT",    "JEL",    "NÉV",    "KÜLÖNBEN",
        "*HA",        "*AMÍG",    "*ISMÉTELD", "VÉGE"};
    KeywordTable table;
    for (int i = 0; i < kKeywordCount; ++i) {
        table[static_cast<std::size_t>(i)] = spellings[i];
    }
    return table;
}

// Goes through one refresh of the list in its required order: clear the seen marks, find or add
// the names, then remove what was not seen. The items come back by value because the model ends
// with this function.
std::vector<CommandListItem> ListOf(QStringList names) {
    CommandListModel model;
    model.ClearSeen();
    for (const QString& name : names) {
        model.FindOrAdd(name, editorwords::DefinitionKind::Command);
    }
    model.RemoveUnseen();
    return model.Items();
}

// `name` becomes part of the test's name, so it must be unique in the suite and hold just letters,
// digits or underscores. `expected` is compared as a whole, so its order counts as much as its
// words.
struct CompletionCase {
    const char* name;
    bool hungarian;
    QString prefix;
    QStringList expected;
};

class CompletionWords : public ::testing::TestWithParam<CompletionCase> {};

// The names are deliberately unsorted and of mixed case, and "step" repeats a keyword of the
// English table, so the order and the merging of doubles both show in the result.
TEST_P(CompletionWords, ExtendThePrefixInTheListsOrder) {
    const CompletionCase& c = GetParam();
    const auto spellings = ShownSpellings(c.hungarian ? Hungarian() : BuiltinKeywordTable());
    const QStringList names = {"Stepper", "stairs", "STEPS_2", "lépcső", "Lépés", "step", "_A_"};
    // The two overloads take the names as list items and as plain strings. The second gets them in
    // the shuffled order above and still has to answer in the same sorted order.
    EXPECT_EQ(wordcompletion::Candidates(c.prefix, spellings, ListOf(names)), c.expected);
    EXPECT_EQ(wordcompletion::Candidates(c.prefix, spellings, names), c.expected);
}

// Sorting and matching fold A to Z and nothing else. So "st" gives stairs, STEP, Stepper, STEPS_2,
// and "l" gives LEFT before lépcső, since é sorts after e. "Lé" finds lépcső because L folds,
// while "LÉ" finds LÉPJ alone because É and é stay different. A prefix that equals a word leaves
// that word out: "STEP" drops both the keyword and the name "step". Under the Hungarian table STEP
// is no keyword, so the defined "step" appears in its own spelling.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, CompletionWords,
    ::testing::Values(
        // "step" is defined too, and shown once with the keyword.
        CompletionCase{"KeywordAndNames", false, "st", {"stairs", "STEP", "Stepper", "STEPS_2"}},
        CompletionCase{"TheWordItselfIsNotOffered", false, "STEP", {"Stepper", "STEPS_2"}},
        CompletionCase{"CaseOfAToZIgnored", false, "sTePp", {"Stepper"}},
        CompletionCase{"ClosingWord", false, "*R", {"*REPEAT"}},
        CompletionCase{"AccentedLettersAfterAscii", false, "l", {"LEFT", "lépcső", "Lépés"}},
        CompletionCase{"AccentsKeepTheirCase", false, "lÉ", {}},
        CompletionCase{"Underscores", false, "_", {"_A_"}},
        CompletionCase{"Nothing", false, "xyz", {}},
        CompletionCase{"HungarianKeyword", true, "ism", {"ISMÉTELD"}},
        CompletionCase{"HungarianClosingWords", true, "*", {"*AMÍG", "*HA", "*ISMÉTELD"}},
        CompletionCase{"HungarianAccentedPrefix", true, "LÉ", {"LÉPJ"}},
        CompletionCase{"AsciiCaseFoldsBesideAnAccent", true, "Lé", {"lépcső", "Lépés"}},
        CompletionCase{"EnglishWordsAreNotHungarian", true, "STE", {"step", "Stepper", "STEPS_2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Sends one key press per character to the given widget, so completion reacts after each letter as
// it would to real typing.
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // toLatin1 gives 0 for a character outside Latin-1, such as ő, and 'x' is pressed in its
        // place. The texts passed in here are plain ASCII.
        QTest::keyClick(widget, c.toLatin1() != 0 ? c.toLatin1() : 'x');
    }
}

// QTest delivers a key to the widget it is given, so keys meant for the open list have to go to
// the popup and not to the editor.
QAbstractItemView* PopupOf(CProgramEdit* edit) {
    return edit->Completion()->Completer().popup();
}

// Stepper is offered because the program text defines it; STEP comes from the keyword table.
TEST(EditorCompletion, OffersItselfAfterThreeLettersAndTakesTheChosenWord) {
    OpenEditor editor("PROCEDURE Stepper BEGIN END\n");
    CProgramEdit* edit = editor.dialog->Editor();
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    Type(edit, "St");
    EXPECT_FALSE(edit->Completion()->Shown());
    Type(edit, "e");
    ASSERT_TRUE(edit->Completion()->Shown());
    EXPECT_EQ(edit->Completion()->Words(), (QStringList{"STEP", "Stepper"}));
    // Nothing is chosen yet: the list follows the word.
    Type(edit, "pp");
    // "Stepp" is longer than STEP, so the keyword drops out and the defined name remains.
    EXPECT_EQ(edit->Completion()->Words(), (QStringList{"Stepper"}));
    // Down moves from no choice to the first row, and only then does Return take a word instead of
    // breaking the line.
    QTest::keyClick(PopupOf(edit), Qt::Key_Down);
    QTest::keyClick(PopupOf(edit), Qt::Key_Return);
    Settle();
    EXPECT_FALSE(edit->Completion()->Shown());
    EXPECT_EQ(editor.dialog->EditorText(), QStringLiteral("PROCEDURE Stepper BEGIN END\nStepper"));
    // One undo takes the completion back to the letters typed.
    edit->undo();
    EXPECT_EQ(editor.dialog->EditorText(), QStringLiteral("PROCEDURE Stepper BEGIN END\nStepp"));
}

// The fully typed STEP is not offered itself, but Stepper still extends it, so the list is open
// when Return comes. With no row chosen the key must close the list and also reach the text as a
// line break.
TEST(EditorCompletion, ReturnWithNothingChosenBreaksTheLine) {
    OpenEditor editor("PROCEDURE Stepper BEGIN END\n");
    CProgramEdit* edit = editor.dialog->Editor();
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    Type(edit, "STEP");
    ASSERT_TRUE(edit->Completion()->Shown());
    QTest::keyClick(PopupOf(edit), Qt::Key_Return);
    Settle();
    EXPECT_FALSE(edit->Completion()->Shown());
    EXPECT_EQ(editor.dialog->EditorText(), QStringLiteral("PROCEDURE Stepper BEGIN END\nSTEP\n"));
    // The Return must end in the editor and not close the dialog around it.
    EXPECT_TRUE(editor.dialog->isVisible());
}

TEST(EditorCompletion, CtrlSpaceCompletesAtOnceOrShowsTheChoice) {
    OpenEditor editor("", 0, Hungarian());
    CProgramEdit* edit = editor.dialog->Editor();
    edit->setFocus();
    // "*IS" fits one closing word of the Hungarian table, so Ctrl+Space writes it without opening
    // a list.
    QTest::keyClicks(edit, QStringLiteral("*IS"));
    QTest::keyClick(edit, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(editor.dialog->EditorText(), QStringLiteral("*ISMÉTELD"));
    EXPECT_FALSE(edit->Completion()->Shown());
    // A lone "*" is below the three letters that typing needs, yet the shortcut opens the list
    // because three closing words fit.
    QTest::keyClicks(edit, QStringLiteral(" *"));
    QTest::keyClick(edit, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(edit->Completion()->Shown());
    EXPECT_EQ(edit->Completion()->Words(), (QStringList{"*AMÍG", "*HA", "*ISMÉTELD"}));
    // Asked for, the first word is chosen; Escape closes the list and leaves the text.
    QTest::keyClick(PopupOf(edit), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(edit->Completion()->Shown());
    EXPECT_TRUE(editor.dialog->isVisible());
    EXPECT_EQ(editor.dialog->EditorText(), QStringLiteral("*ISMÉTELD *"));
    QTest::keyClick(edit, Qt::Key_Space, Qt::ControlModifier);
    // No Down is needed here, unlike in a list opened by typing: the first row is already chosen.
    // The text is compared without Settle, so the word must be in by the time the key press
    // returns.
    QTest::keyClick(PopupOf(edit), Qt::Key_Return);
    EXPECT_EQ(editor.dialog->EditorText(), QStringLiteral("*ISMÉTELD *AMÍG"));
}

// Return after a line, as typed at its end (or at '|').
struct LineBreakCase {
    const char* name;
    bool hungarian;
    QString before;  // '|' marks the caret
    QString after;   // '|' marks the caret after Return
};

class EditorReturn : public ::testing::TestWithParam<LineBreakCase> {};

// Turns the '|' of the case into a caret position, presses Return, then writes the new caret back
// as '|', so that one comparison covers both text and caret.
TEST_P(EditorReturn, KeepsTheIndentationAndClosesAnOpenStructure) {
    const LineBreakCase& c = GetParam();
    OpenEditor editor("", 0, c.hungarian ? Hungarian() : BuiltinKeywordTable());
    CProgramEdit* edit = editor.dialog->Editor();
    QString before = c.before;
    // Each `before` needs its '|': without one indexOf gives -1, which is no caret position.
    const int caret = static_cast<int>(before.indexOf(u'|'));
    before.remove(caret, 1);
    // Setting the plain text also clears the undo history, so the single undo at the end can take
    // back nothing but the Return.
    edit->setPlainText(before);
    QTextCursor cursor(edit->document());
    cursor.setPosition(caret);
    // The cursor is a separate object; moving it does not move the editor's caret until it is set.
    edit->setTextCursor(cursor);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QString after = editor.dialog->EditorText();
    after.insert(edit->textCursor().position(), u'|');
    EXPECT_EQ(after, c.after);
    // The whole of it is one step back.
    edit->undo();
    EXPECT_EQ(editor.dialog->EditorText(), before);
}

// The body line gets one step more than the opening line, two blanks or a tab after a tab, and the
// closing word goes back to the opening line's own indentation. A closing word below counts when
// it belongs to this structure: in InnerLoopAboveAnOuterClosing the *REPEAT at the margin closes
// the outer loop, so the inner one gets its own. Likewise the END of PROCEDURE b does not close
// FUNCTION ok. In MiddleOfALine THEN is still after the caret, so nothing is closed and " THEN"
// moves down behind the two blanks kept.
INSTANTIATE_TEST_SUITE_P(
    Structures, EditorReturn,
    ::testing::Values(
        LineBreakCase{"Repeat", false, "REPEAT 3 TIMES|", "REPEAT 3 TIMES\n  |\n*REPEAT"},
        LineBreakCase{"If", false, "if is wall then|", "if is wall then\n  |\n*IF"},
        LineBreakCase{"While", false, "  WHILE IS FREE DO|", "  WHILE IS FREE DO\n    |\n  *WHILE"},
        LineBreakCase{"Procedure", false, "PROCEDURE go|", "PROCEDURE go\n  |\nEND"},
        LineBreakCase{"Function", false, "FUNCTION ok|\nPROCEDURE b BEGIN END",
                      "FUNCTION ok\n  |\nEND\nPROCEDURE b BEGIN END"},
        LineBreakCase{"TabIndentation", false, "\tIF IS WALL THEN|",
                      "\tIF IS WALL THEN\n\t\t|\n\t*IF"},
        LineBreakCase{"BlanksAfterTheCaret", false, "REPEAT 2 TIMES|  ",
                      "REPEAT 2 TIMES\n  |\n*REPEAT  "},
        LineBreakCase{"InnerLoopAboveAnOuterClosing", false,
                      "REPEAT 2 TIMES\n  REPEAT 3 TIMES|\n*REPEAT",
                      "REPEAT 2 TIMES\n  REPEAT 3 TIMES\n    |\n  *REPEAT\n*REPEAT"},
        LineBreakCase{"HungarianRepeat", true, "ISMÉTELD 3 ALKALOMMAL|",
                      "ISMÉTELD 3 ALKALOMMAL\n  |\n*ISMÉTELD"},
        LineBreakCase{"HungarianIf", true, "HA VAN FAL AKKOR|", "HA VAN FAL AKKOR\n  |\n*HA"},
        LineBreakCase{"HungarianWhile", true, "AMÍG VAN ÚT ADDIG|",
                      "AMÍG VAN ÚT ADDIG\n  |\n*AMÍG"},
        LineBreakCase{"HungarianProcedure", true, "PARANCS megy|", "PARANCS megy\n  |\nVÉGE"},
        LineBreakCase{"HungarianFunction", true, "FELTÉTEL jó|", "FELTÉTEL jó\n  |\nVÉGE"},
        // Only A-Z fold: "feltétel" is not the keyword.
        LineBreakCase{"HungarianAccentCaseCounts", true, "feltétel jó|", "feltétel jó\n|"},
        LineBreakCase{"EnglishWordsUnderHungarian", true, "REPEAT 3 TIMES|", "REPEAT 3 TIMES\n|"},
        LineBreakCase{"AlreadyClosed", false, "REPEAT 2 TIMES|\n*REPEAT",
                      "REPEAT 2 TIMES\n|\n*REPEAT"},
        LineBreakCase{"ClosedOnItsLine", false, "  REPEAT 2 TIMES STEP *REPEAT|",
                      "  REPEAT 2 TIMES STEP *REPEAT\n  |"},
        LineBreakCase{"DefinitionClosedLater", false, "PROCEDURE a|\nBEGIN STEP END",
                      "PROCEDURE a\n|\nBEGIN STEP END"},
        LineBreakCase{"DefinitionOnOneLine", false, "PROCEDURE a BEGIN STEP END|",
                      "PROCEDURE a BEGIN STEP END\n|"},
        LineBreakCase{"IndentationKept", false, "  STEP|", "  STEP\n  |"},
        LineBreakCase{"MiddleOfALine", false, "  IF IS WALL| THEN", "  IF IS WALL\n  | THEN"},
        LineBreakCase{"CaretInTheIndentation", false, "    |STEP", "    \n    |STEP"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the reference shows a text first: the middle of it, with the reference's caret there.
QPoint PlaceInReference(QTextEdit* reference, const QString& text) {
    // The first occurrence counts, so callers add neighbouring characters to the text when they
    // need a particular one.
    const qsizetype at = reference->toPlainText().indexOf(text);
    EXPECT_GE(at, 0) << text.toStdString();
    QTextCursor cursor(reference->document());
    // Half the length keeps the place inside the word: for "FELTÉTEL <", ten characters, it is
    // five in, within FELTÉTEL and clear of the '<'.
    cursor.setPosition(static_cast<int>(at + text.size() / 2));
    reference->setTextCursor(cursor);
    // Scrolling has to come before cursorRect, whose result is in viewport coordinates and changes
    // with the scroll position.
    reference->ensureCursorVisible();
    return reference->cursorRect(cursor).center();
}

TEST(EditorReference, DoubleClickOnAKeywordPutsItAtTheCaret) {
    OpenEditor editor("PARANCS a KEZDET VÉGE", 0, Hungarian());
    CProgramEdit* edit = editor.dialog->Editor();
    QTextCursor caret(edit->document());
    caret.setPosition(16);  // right after KEZDET
    edit->setTextCursor(caret);
    editor.dialog->ToggleReference();
    Settle();
    QTextEdit* reference = editor.dialog->Reference();
    const auto doubleClick = [&](const QString& text) {
        const QPoint point = PlaceInReference(reference, text);
        // The click goes to the viewport, the child widget that receives a text edit's mouse
        // events and whose coordinates the point uses.
        QTest::mouseDClick(reference->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        Settle();
    };
    doubleClick(QStringLiteral("LÉPJ"));
    // The keyword is set off by a blank that was not there after KEZDET, while the blank before
    // VÉGE is used as it stands. The caret ends behind the new word, which is why the next keyword
    // lands after LÉPJ.
    EXPECT_EQ(editor.dialog->EditorText(), QStringLiteral("PARANCS a KEZDET LÉPJ VÉGE"));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // "PARANCS/FELTÉTEL" stands for two keywords: the one under the mouse goes in.
    doubleClick(QStringLiteral("FELTÉTEL <"));
    EXPECT_EQ(editor.dialog->EditorText(), QStringLiteral("PARANCS a KEZDET LÉPJ FELTÉTEL VÉGE"));
    // A word of the description, and the placeholder of a name, put nothing in.
    doubleClick(QStringLiteral("előre"));
    // NÉV is itself in the keyword table, so it is the angle brackets that make this a
    // placeholder.
    doubleClick(QStringLiteral("<NÉV>"));
    EXPECT_EQ(editor.dialog->EditorText(), QStringLiteral("PARANCS a KEZDET LÉPJ FELTÉTEL VÉGE"));
    // Return on a keyword of the reference does the same from the keyboard.
    reference->setFocus();
    // Called for its side effect of placing the reference's caret, which is what Return goes by;
    // the point is not needed.
    PlaceInReference(reference, QStringLiteral("BALRA"));
    QTest::keyClick(reference, Qt::Key_Return);
    EXPECT_EQ(editor.dialog->EditorText(),
              QStringLiteral("PARANCS a KEZDET LÉPJ FELTÉTEL BALRA VÉGE"));
}

}  // namespace
