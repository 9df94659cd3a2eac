/*
 * Opens the program editor from the main window by its different routes and checks what text,
 * caret and scroll position it starts with and what its closing does to the document. AnswerEditor
 * installs a handler in place of the modal run: it shows each editor, records it in `openings`,
 * then lets the test's own callback close it. A test therefore calls AnswerEditor before it
 * triggers anything and reads `openings` afterwards. After a run error the editor has to start at
 * the error, and only that one time.
 */
#include <QAction>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include "commands/commands.h"
#include "commands/mainmenus.h"
#include "commands/toolbar.h"
#include "editor/commandlistbox.h"
#include "editor/editordlg.h"
#include "editor/programedit.h"
#include "mainwindowfixture.h"
#include "views/runerrordlg.h"

namespace {

class EditorWiring : public MainWindowTest {
  protected:
    struct Opening {
        QString text;
        int caretLine = -1;
        int caretColumn = -1;
        // The scroll bar of a QPlainTextEdit counts lines, not pixels, so this compares with
        // caretLine directly.
        int topLine = -1;
        QString title;
        int entries = -1;
    };

    // Every editor that opens is shown, looked at, and closed by `close`.
    void AnswerEditor(std::function<int(CEditorDlg&)> close) {
        script.dialog = [this, close](QDialog& dialog) {
            // The run-error dialog is answered as if its editor button was pressed, so the editor
            // comes next through this same handler.
            if (dynamic_cast<CRunErrorDlg*>(&dialog) != nullptr) {
                return CRunErrorDlg::kEditorResult;
            }
            // Casting to a reference throws for a dialog of another type, so an unexpected one
            // cannot be counted as an opening.
            auto& editor = dynamic_cast<CEditorDlg&>(dialog);
            editor.show();
            Settle();
            // Read before `close` runs, since that may type into the text and move the caret.
            const QTextCursor caret = editor.Editor()->textCursor();
            openings.push_back({editor.EditorText(), caret.blockNumber(), caret.positionInBlock(),
                                editor.Editor()->verticalScrollBar()->value(), editor.windowTitle(),
                                editor.List()->Model().rowCount()});
            const int result = close(editor);
            // A real modal run gives the window its activation back; the shown one here does not.
            window->activateWindow();
            return result;
        };
    }

    std::vector<Opening> openings;
};

TEST_F(EditorWiring, TheMenuTheKeyTheToolbarAndTheShortcutLineOpenTheEditor) {
    Open();
    SetProgram("PROCEDURE GO\r\nBEGIN STEP END\r\n");
    AnswerEditor([](CEditorDlg&) { return CEditorDlg::kResultDiscard; });
    ASSERT_TRUE(window->Menus().Action(command::kEditProgram)->isEnabled());
    window->Menus().Action(command::kEditProgram)->trigger();
    Settle();
    // The count is checked after each route, so a route that opens nothing, or opens twice, shows
    // at its own step.
    EXPECT_EQ(openings.size(), 1u);
    Key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(openings.size(), 2u);
    window->ToolBar()->Action(command::kEditProgram)->trigger();
    Settle();
    EXPECT_EQ(openings.size(), 3u);
    Type(QStringLiteral(">e"));
    Settle();
    ASSERT_EQ(openings.size(), 4u);
    for (const Opening& opening : openings) {
        EXPECT_EQ(opening.text, QStringLiteral("PROCEDURE GO\nBEGIN STEP END\n"));
        EXPECT_EQ(opening.caretLine, 0);
    }
    EXPECT_EQ(window->Document().documentState(), ProgramDocument::kFileUnchanged);
}

TEST_F(EditorWiring, ANewEmptyProgramOpensEmptyAndOkWithoutAChangeMarksItChanged) {
    Open();
    AnswerEditor([](CEditorDlg& editor) {
        QTest::mouseClick(editor.findChild<QPushButton*>("ok"), Qt::LeftButton);
        return editor.result();
    });
    Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_TRUE(openings[0].text.isEmpty());
    EXPECT_EQ(openings[0].entries, 0);
    EXPECT_EQ(openings[0].title, QString::fromUtf8("[Új program.rpr] - Programszerkesztő"));
    EXPECT_EQ(window->Document().documentState(), ProgramDocument::kNewChanged);
    EXPECT_TRUE(window->Document().Text().empty());
}

TEST_F(EditorWiring, TheRunErrorsEditorButtonOpensTheEditorOnTheErrorOnce) {
    Open();
    QByteArray program = "PROCEDURE GO\r\nBEGIN\r\n";
    for (int line = 3; line < 40; ++line) {
        program += "  LEFT\r\n";
    }
    program += "  BAJ\r\nEND\r\n";
    // Without enough lines below, the scroll bar would stop before the error's line is at the top.
    for (int line = 0; line < 80; ++line) {
        program += "PROCEDURE P" + QByteArray::number(line) + " BEGIN END\r\n";
    }
    SetProgram(program);
    AnswerEditor([](CEditorDlg& editor) {
        QTest::keyClicks(editor.Editor(), "X");
        QTest::keyClick(editor.Editor(), Qt::Key_F9);
        Settle();
        return editor.result();
    });
    RunLine(QStringLiteral("GO"));
    ASSERT_TRUE(WaitUntil([this] { return !openings.empty(); }, 5000));
    EXPECT_EQ(openings[0].caretLine, 39);
    EXPECT_EQ(openings[0].caretColumn, 2);
    EXPECT_EQ(openings[0].topLine, 39);
    EXPECT_EQ(window->Document().documentState(), ProgramDocument::kFileChanged);
    EXPECT_TRUE(window->Document().Text().find("  XBAJ\r\nEND\r\n") != std::string::npos);

    // The next ordinary opening starts at the program's start.
    Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(openings.size(), 2u);
    EXPECT_EQ(openings[1].caretLine, 0);
    EXPECT_EQ(openings[1].caretColumn, 0);
}

TEST_F(EditorWiring, AccentedWordsBeforeTheErrorStillPutTheCaretOnIt) {
    Open();
    // É is one character but two bytes in UTF-8. One stands here and two in each of the 37 lines
    // below, so at BAJ a byte offset is 75 ahead of the character position, and a caret set by it
    // would miss the word.
    QByteArray program = "PROCEDURE \xC3\x89L\r\nBEGIN\r\n";
    for (int line = 3; line < 40; ++line) {
        program += "  REPEAT 1 TIMES STEP *REPEAT \xC3\x89L\xC3\x89L\r\n";
    }
    program += "  BAJ\r\nEND\r\nPROCEDURE \xC3\x89L\xC3\x89L BEGIN END\r\n";
    for (int line = 0; line < 80; ++line) {
        program += "\r\n";  // room below, so the error's line can be the first one shown
    }
    SetProgram(program);
    AnswerEditor([](CEditorDlg&) { return CEditorDlg::kResultDiscard; });
    RunLine(QString::fromUtf8("ÉL"));
    ASSERT_TRUE(WaitUntil([this] { return !openings.empty(); }, 5000));
    EXPECT_EQ(openings[0].caretLine, 39);
    EXPECT_EQ(openings[0].caretColumn, 2);
    EXPECT_EQ(openings[0].topLine, 39);
    EXPECT_EQ(window->Document().documentState(), ProgramDocument::kFileUnchanged);
    // The error's place is used up even though the editor was closed with discard.
    Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(openings.size(), 2u);
    EXPECT_EQ(openings[1].caretLine, 0);
    EXPECT_EQ(openings[1].caretColumn, 0);
}

}  // namespace
