/*
 * Measures the contrast of the colours the editor uses under a dark palette, and steps its text
 * size by keyboard. The first test puts the caret on a structure word so that marks exist before
 * they are measured, then brings up the reference and measures that too. The second clears the
 * stored size and works from the font size found at opening.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <string>

#include "base/settingsstore.h"
#include "editor/programedit.h"
#include "editortestsupport.h"
#include "tests/darkpalette.h"

// On a dark system palette the editor's colouring stays readable: every coloured word, the
// structure marks and the reference at least 4.5:1 against what they are written on.
namespace {

TEST(EditorOnADarkPalette, KeywordsNamesNumbersMarksAndTheReferenceAreReadable) {
    DarkPalette dark;
    OpenEditor editor("PROCEDURE Walk\r\nBEGIN\r\n  REPEAT 3 TIMES STEP *REPEAT\r\nEND\r\n");
    CProgramEdit* edit = editor.dialog->Editor();
    ASSERT_LT(edit->palette().color(QPalette::Base).lightnessF(), 0.5);
    ExpectReadable(nullptr, edit, "program");

    // The caret on REPEAT marks it and its partner.
    QTextCursor caret(edit->document());
    caret.setPosition(static_cast<int>(edit->toPlainText().indexOf(QStringLiteral("REPEAT"))));
    edit->setTextCursor(caret);
    // The marks may come some time after the caret has moved. Without the wait an empty list would
    // let the loop below pass with nothing checked.
    ASSERT_TRUE(WaitUntil([&] { return !edit->extraSelections().isEmpty(); }));
    for (const QTextEdit::ExtraSelection& mark : edit->extraSelections()) {
        // An unset foreground reads back as plain black, so the contrast would be measured for a
        // colour that was never chosen.
        ASSERT_TRUE(mark.format.hasProperty(QTextFormat::ForegroundBrush));
        EXPECT_GE(Contrast(mark.format.foreground().color(), mark.format.background().color()),
                  4.5);
    }

    editor.dialog->ToggleReference();
    ExpectReadable(editor.dialog->Reference(), nullptr, "reference");
}

}  // namespace

namespace {

TEST(EditorTextSize, CtrlPlusEnlargesTheProgramAndCtrlZeroBringsItBack) {
    // A size stored by an earlier run would otherwise decide the size the editor opens with.
    QSettings(QString::fromLatin1(SettingsStore::kOrganization),
              QString::fromLatin1(SettingsStore::kApplication))
        .remove(QStringLiteral("Learner/TextSize"));
    OpenEditor editor("PROCEDURE A BEGIN STEP END");
    editor.dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.dialog.get()));
    CProgramEdit* edit = editor.dialog->Editor();
    const double own = edit->font().pointSizeF();
    QTest::keyClick(edit, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(edit->font().pointSizeF(), own + 1);
    // The plus sign must not end up in the text.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("PROCEDURE A BEGIN STEP END"));
    QTest::keyClick(edit, Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(edit->font().pointSizeF(), own);
}

}  // namespace
