/*
 * Runs programs through the main window while the stored program, the keyword table and the typed
 * line may be in different encodings, and checks that the same spelling still matches. The
 * parameterised cases replace the keyword table, store a program if there is one, confirm a line
 * and compare the robot's position once the run has ended. A separate test provokes an error
 * behind a byte order mark and compares the dialog's offset and caret with the stored bytes.
 */
#include <QPlainTextEdit>
#include <optional>
#include <string>

#include "base/profile.h"
#include "base/textcodec.h"
#include "mainwindowfixture.h"
#include "run/runstate.h"
#include "views/runerrordlg.h"

namespace {

// The shipped Hungarian spellings, in UTF-8 as shipped or as an old Windows-1250 file.
KeywordTable Magyar(TextEncoding encoding) {
    const auto file = ProfileFile::Read(QStringLiteral(ROBIK_DIST_DIR "/Languages/Magyar.rld"));
    EXPECT_TRUE(file);
    // An unreadable file has already failed the test here, but a table must still be returned:
    // ASSERT cannot be used in a function that returns a value.
    KeywordTable table = file ? KeywordTableFromFile(*file) : KeywordTable{};
    for (std::string& spelling : table) {
        spelling = EncodeAs(QString::fromStdString(spelling), encoding);
    }
    return table;
}

QByteArray Stored(const char* utf8, TextEncoding encoding) {
    return QByteArray::fromStdString(EncodeAs(QString::fromUtf8(utf8), encoding));
}

struct EncodingCase {
    const char* name;
    QByteArray program;  // empty: none
    TextEncoding language;
    // UTF-8 whatever the other two encodings are; it becomes a QString before it reaches the edit
    // line.
    const char* typed;
    int robotX;
};

class RunEncodings : public MainWindowTest, public testing::WithParamInterface<EncodingCase> {};

TEST_P(RunEncodings, TypedAndStoredSpellingsMatch) {
    const EncodingCase& c = GetParam();
    Open();
    keywordTable() = Magyar(c.language);
    if (!c.program.isEmpty()) {
        SetProgram(c.program);
    }
    // A word that fails to match ends in the error dialog. Accepting it lets the run finish, so
    // the failure is reported with the text at fault.
    script.dialog = [](QDialog& dialog) {
        auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("text"));
        ADD_FAILURE() << "run error in: " << text->toPlainText().toStdString();
        return QDialog::Accepted;
    };
    // Typed keys cannot carry accented letters here; the line is put in and confirmed.
    if (window->Mode() != kModeCommandLine) {
        ClickCommandFrame();
    }
    QLineEdit* edit = window->Bar().Line()->lineEdit();
    edit->setFocus();
    edit->setText(QString::fromUtf8(c.typed));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(World().robotX, c.robotX);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RunEncodings,
    testing::Values(
        EncodingCase{"Win1250ProgramUtf8Language",
                     Stored("PARANCS ugrás KEZDET LÉPJ LÉPJ VÉGE\r\n", TextEncoding::Windows1250),
                     TextEncoding::Utf8, "ugrás", 2},
        EncodingCase{"Utf8ProgramWin1250Language",
                     Stored("PARANCS ugrás KEZDET LÉPJ LÉPJ VÉGE\r\n", TextEncoding::Utf8),
                     TextEncoding::Windows1250, "ugrás", 2},
        EncodingCase{"NoProgramWin1250Language", {}, TextEncoding::Windows1250, "LÉPJ", 1},
        EncodingCase{"ByteOrderMarkBeforeTheFirstDefinition",
                     "\xEF\xBB\xBFPARANCS go KEZDET LÉPJ VÉGE\r\n", TextEncoding::Utf8, "go", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, AnErrorAfterAByteOrderMarkPointsIntoTheStoredProgram) {
    Open();
    const QByteArray program = "\xEF\xBB\xBFPROCEDURE go BEGIN\r\n  BAR\r\nEND\r\n";
    SetProgram(program);
    // Stays empty if no dialog appears, so a run without an error cannot pass for one at offset 0.
    std::optional<int> offset;
    QString atCaret;
    script.dialog = [&](QDialog& dialog) {
        auto& error = dynamic_cast<CRunErrorDlg&>(dialog);
        offset = error.Offset();
        auto* text = error.findChild<QPlainTextEdit*>(QStringLiteral("text"));
        atCaret = text->toPlainText().mid(text->textCursor().position(), 3);
        return QDialog::Accepted;
    };
    RunLine(QStringLiteral("go"));
    // The mark's three bytes count too: BAR starts at 3 + 20 + 2 = byte 25.
    EXPECT_EQ(offset, program.indexOf("BAR"));
    EXPECT_EQ(atCaret, QStringLiteral("BAR"));
    // The program keeps its mark: nothing of the run changed the document's bytes.
    EXPECT_EQ(QByteArray::fromStdString(window->Document().Text()), program);
}

}  // namespace
