/*
 * Opens the run-error dialog directly, with a pointer to the error and the program and command
 * texts, and checks where it says the error is. Show copies the state of one dialog into a Shown,
 * since the dialog is gone when it returns. The pointer must lead into the very string passed
 * along, because its address tells which text holds the error. The offset counts stored bytes,
 * while the caret counts characters of the displayed text, so the two may differ.
 */
#include "views/runerrordlg.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <string>

namespace {

struct Shown {
    QString place;
    int offset;
    int caret;
    // The scroll bar of a QPlainTextEdit counts lines, so its value is the top visible line,
    // counted from 0.
    int firstLine;
    QString text;
};

Shown Show(const char* position, const std::string& program, const std::string& command) {
    CRunErrorDlg dialog(nullptr, QStringLiteral("Hiba"), position, program, command);
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("text"));
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(text->hasFocus());
    EXPECT_TRUE(text->textCursor().selectedText().isEmpty());
    return {dialog.findChild<QLabel*>(QStringLiteral("place"))->text(), dialog.Offset(),
            text->textCursor().position(), text->verticalScrollBar()->value(), text->toPlainText()};
}

std::string Lines(int count, const std::string& lineEnd = "\n") {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "STEP " + std::to_string(i) + lineEnd;
    }
    return text;
}

TEST(RunErrorDialog, AnErrorInTheProgramShowsItsLineFirst) {
    // Program files written on Windows end their lines with "\r\n", old Mac files with "\r".
    for (const std::string lineEnd : {"\n", "\r\n", "\r"}) {
        const std::string program = Lines(80, lineEnd);
        const std::size_t line40 = program.find("STEP 40" + lineEnd);
        const Shown shown = Show(program.data() + line40 + 5, program, "GO");
        EXPECT_EQ(shown.place, QStringLiteral("Program."));
        EXPECT_EQ(shown.offset, static_cast<int>(line40 + 5));
        EXPECT_EQ(shown.text.mid(shown.caret, 2), QStringLiteral("40")) << lineEnd.size();
        EXPECT_EQ(shown.firstLine, 39) << lineEnd.size();
    }
}

TEST(RunErrorDialog, MixedLineEndsAndAccentsKeepTheCaretOnTheError) {
    struct Case {
        const char* name;
        std::string program;
        const char* error;  // the text the error points at
        int line;           // counted from 0
    };
    const std::vector<Case> cases = {
        {"CrThenCrLf", Lines(30, "\r") + Lines(30, "\r\n") + "BAD\r\n" + Lines(40), "BAD", 60},
        {"LfThenCr", "a\n\rb\n\rBAD\n" + Lines(60), "BAD", 4},
        {"Win1250Accents", "L\xC9PJ\r\xD6\xD6 BAD\r" + Lines(60, "\r"), "BAD", 1},
        {"ByteOrderMark", "\xEF\xBB\xBFSTEP\rBAD\r" + Lines(60, "\r"), "BAD", 1},
    };
    for (const Case& c : cases) {
        const std::size_t at = c.program.find(c.error);
        const Shown shown = Show(c.program.data() + at, c.program, "GO");
        EXPECT_EQ(shown.offset, static_cast<int>(at)) << c.name;
        EXPECT_EQ(shown.text.mid(shown.caret, 3), QStringLiteral("BAD")) << c.name;
        EXPECT_EQ(shown.firstLine, c.line) << c.name;
    }
}

TEST(RunErrorDialog, TheLastLinesScrollOnlyAsFarAsTheTextAllows) {
    const std::string program = Lines(80);
    const Shown shown = Show(program.data() + program.find("STEP 80"), program, "GO");
    EXPECT_GT(shown.firstLine, 40);
    EXPECT_LT(shown.firstLine, 79);
}

TEST(RunErrorDialog, PlaceAndOffsetFollowTheTextThatHoldsTheError) {
    const std::string program = "PROCEDURE A BEGIN STEP END";
    const std::string command = "STEP FOO";
    struct Case {
        const char* name;
        const char* position;
        QString place;
        int offset;
        int caret;
        QString text;
    };
    // The position one past the last character still belongs to the program. An error in the
    // command line gives offset 0, as does one at the program's start, so the offset alone does
    // not tell them apart.
    const std::vector<Case> cases = {
        {"ProgramStart", program.data(), "Program.", 0, 0, "PROCEDURE A BEGIN STEP END"},
        {"ProgramTerminator", program.data() + program.size(), "Program.",
         static_cast<int>(program.size()), static_cast<int>(program.size()),
         "PROCEDURE A BEGIN STEP END"},
        {"CommandLine", command.data() + 5, "Parancssor.", 0, 5, "STEP FOO"},
        {"NoPosition", nullptr, "Parancssor.", 0, 0, "STEP FOO"},
    };
    for (const Case& c : cases) {
        const Shown shown = Show(c.position, program, command);
        EXPECT_EQ(shown.place, c.place) << c.name;
        EXPECT_EQ(shown.offset, c.offset) << c.name;
        EXPECT_EQ(shown.caret, c.caret) << c.name;
        EXPECT_EQ(shown.text, c.text) << c.name;
    }
}

TEST(RunErrorDialog, TheCaretCountsCharactersOfAnAccentedProgram) {
    const std::string program = "PROCEDURE L\xc3\x89PJ BEGIN X END";  // UTF-8: É is two bytes
    const Shown shown = Show(program.data() + program.find('X'), program, "GO");
    EXPECT_EQ(shown.offset, static_cast<int>(program.find('X')));
    // X is byte 22 but character 21, because É takes one byte more than its one character.
    EXPECT_EQ(shown.caret, static_cast<int>(program.find('X')) - 1);
}

TEST(RunErrorDialog, ButtonsGiveOkAndTheEditorResult) {
    const std::string program = "X";
    for (const auto& [button, result] : std::vector<std::pair<QString, int>>{
             {"ok", QDialog::Accepted}, {"editorButton", CRunErrorDlg::kEditorResult}}) {
        CRunErrorDlg dialog(nullptr, QStringLiteral("Hiba"), program.data(), program, "X");
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), result) << button.toStdString();
    }
    CRunErrorDlg dialog(nullptr, QStringLiteral("Hiba"), program.data(), program, "X");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Hiba történt a program futtatása közben"));
    EXPECT_EQ(dialog.findChild<QPushButton*>("editorButton")->text(),
              QStringLiteral("&Szerkesztő"));
}

}  // namespace
