/*
 * Checks what the run-error dialog tells about an error beyond its position: the marked word, the
 * line and column, the hint for the error code and the link into the help. The first tests build
 * the dialog directly and never show it. The later ones start runs in the main window and read the
 * dialog from the script.dialog handler while it is open, so the handler has to be set before the
 * run starts.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBrowser>

#include "base/profile.h"
#include "lang/runhints.h"
#include "mainwindowfixture.h"
#include "views/helpwindow.h"
#include "views/runerrordlg.h"

namespace {

struct Marked {
    QString word;
    QString selected;  // the caret's own selection
    QString place;
};

Marked Show(const std::string& program, std::size_t at) {
    CRunErrorDlg dialog(nullptr, QStringLiteral("Hiba"), program.data() + at, program, "GO", -3);
    auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("text"));
    const QList<QTextEdit::ExtraSelection> extra = text->extraSelections();
    // EXPECT lets the function go on, so the code below still has to cope with a missing
    // selection.
    EXPECT_EQ(extra.size(), 1);
    return {extra.isEmpty() ? QString() : extra.front().cursor.selectedText(),
            text->textCursor().selectedText(),
            dialog.findChild<QLabel*>(QStringLiteral("lineAndColumn"))->text()};
}

TEST(RunErrorHint, TheWordAtTheErrorIsMarkedWithItsLineAndColumn) {
    // Lines and columns count from 1, and columns count characters. On the third line two spaces,
    // STEP and a space come before STPE, giving column 8; in the accented case 19 characters (21
    // bytes) precede XY, giving column 20. The star belongs to its word. At the end of the text
    // there is still one mark, around nothing.
    const struct {
        const char* name;
        std::string program;
        const char* error;
        const char* word;
        const char* place;
    } cases[] = {
        {"first word", "STPE LEFT", "STPE", "STPE", "Hely: 1. sor, 1. oszlop"},
        {"third line", "PROCEDURE GO\r\nBEGIN\r\n  STEP STPE\r\nEND", "STPE", "STPE",
         "Hely: 3. sor, 8. oszlop"},
        {"after accents", "PROCEDURE ÁÉ BEGIN XY END", "XY", "XY", "Hely: 1. sor, 20. oszlop"},
        {"last word", "STEP *REPEAT", "*REPEAT", "*REPEAT", "Hely: 1. sor, 6. oszlop"},
        {"at the end", "STEP", "", "", "Hely: 1. sor, 5. oszlop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Searching for an empty string would give 0, so the case at the end takes the size.
        const std::size_t at = *c.error == '\0' ? c.program.size() : c.program.find(c.error);
        const Marked marked = Show(c.program, at);
        EXPECT_EQ(marked.word, QString::fromUtf8(c.word));
        EXPECT_TRUE(marked.selected.isEmpty());
        EXPECT_EQ(marked.place, QString::fromUtf8(c.place));
    }
}

TEST(RunErrorHint, EveryErrorCodeHasItsHintAndALinkToItsPlaceInBothHelpDocuments) {
    QStringList documents;
    for (const char* name : {"Robik3D.html", "Robik3D-en.html"}) {
        QFile file(QStringLiteral(ROBIK_DIST_DIR "/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        documents.push_back(QString::fromUtf8(file.readAll()));
    }
    const std::string program = "STPE";
    QStringList hints;
    for (int code = -1; code >= -9; --code) {
        SCOPED_TRACE(code);
        // The hint lines are made outside the dialog and handed to it; the label is then checked
        // for the link as well.
        const QString lines =
            RunErrorHint({code, program.data(), program, "", false}, BuiltinKeywordTable());
        CRunErrorDlg dialog(nullptr, QStringLiteral("Hiba"), program.data(), program, "", code,
                            lines);
        const QString hint = dialog.findChild<QLabel*>(QStringLiteral("hint"))->text();
        const QString anchor = CRunErrorDlg::HelpAnchor(code);
        EXPECT_TRUE(hint.contains(QStringLiteral("href=\"#") + anchor + u'"'))
            << hint.toStdString();
        // Only the first line is kept. It must differ from code to code: two codes sharing it
        // would leave fewer than nine once the duplicates are removed.
        hints.push_back(hint.section(QStringLiteral("<br>"), 0, 0));
        for (const QString& document : documents) {
            EXPECT_TRUE(document.contains(QStringLiteral("name=\"") + anchor + u'"'));
        }
    }
    hints.removeDuplicates();
    EXPECT_EQ(hints.size(), 9);
    CRunErrorDlg none(nullptr, QStringLiteral("Hiba"), program.data(), program, "");
    EXPECT_TRUE(none.findChild<QLabel*>(QStringLiteral("hint"))->isHidden());
}

// The hint the window's run-error dialog shows after a run.
class RunErrorHintInTheWindow : public MainWindowTest {
  protected:
    QString HintOfTheRun(const std::function<void()>& run) {
        QString hint;
        // The handler writes to the local hint, so the run has to end before this function
        // returns. Without an error dialog the hint stays empty.
        script.dialog = [&hint](QDialog& dialog) {
            hint = dialog.findChild<QLabel*>(QStringLiteral("hint"))->text();
            return QDialog::Accepted;
        };
        run();
        EXPECT_TRUE(WaitForRunEnd());
        return hint;
    }
    // Typed keys cannot carry accented letters here: the line is put in and confirmed.
    void Confirm(const QString& line) {
        if (window->Mode() != kModeCommandLine) {
            ClickCommandFrame();
        }
        QLineEdit* edit = window->Bar().Line()->lineEdit();
        edit->setFocus();
        edit->setText(line);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void UseMagyar() {
        const auto file = ProfileFile::Read(QStringLiteral(ROBIK_DIST_DIR "/Languages/Magyar.rld"));
        ASSERT_TRUE(file);
        keywordTable() = KeywordTableFromFile(*file);
    }
};

TEST_F(RunErrorHintInTheWindow, NamesTheSpellingsOfTheLanguageInForce) {
    Open();
    UseMagyar();
    // The count of 0 brings up the error, and the example in its hint has to use the Hungarian
    // keyword.
    const QString count =
        HintOfTheRun([this] { Confirm(QStringLiteral("ISMÉTELD 0 LÉPJ *ISMÉTELD")); });
    EXPECT_TRUE(count.contains(QStringLiteral("például ISMÉTELD 4 ALKALOMMAL")))
        << count.toStdString();
    EXPECT_FALSE(count.contains(QStringLiteral("REPEAT")));
    // Only the é is lower case, which is enough for the word not to be taken as ISMÉTELD.
    const QString typo =
        HintOfTheRun([this] { Confirm(QStringLiteral("ISMéTELD 2 LÉPJ *ISMÉTELD")); });
    EXPECT_TRUE(typo.contains(QStringLiteral("Erre gondoltál: ISMÉTELD? Csak egy ékezetes betű")))
        << typo.toStdString();
}

TEST_F(RunErrorHintInTheWindow, ALetterKeyWithoutItsCommandSaysHowToWriteIt) {
    Open();
    UseMagyar();
    // Nothing here defines _Q_, so the key's run fails, and the hint spells out the missing
    // definition with the Hungarian keywords.
    const QString key = HintOfTheRun([this] { Key(Qt::Key_Q); });
    EXPECT_TRUE(key.contains(QStringLiteral("PARANCS _Q_ KEZDET LÉPJ VÉGE"))) << key.toStdString();
    // The same name typed in the command line is an ordinary unknown word.
    const QString typed = HintOfTheRun([this] { Confirm(QStringLiteral("_Q_")); });
    EXPECT_FALSE(typed.contains(QStringLiteral("_Q_"))) << typed.toStdString();
}

class RunErrorHelpTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetHelpFilePath(ROBIK_DIST_DIR "/Robik3D.html");
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        SetHelpFilePath({});
    }
};

TEST_F(RunErrorHelpTest, TheLinkClosesTheDialogAndOpensTheHelpAtTheError) {
    Open();
    script.dialog = [](QDialog& dialog) {
        auto* hint = dialog.findChild<QLabel*>(QStringLiteral("hint"));
        // Emitting the label's signal stands for a click on the link; the dialog must have its
        // result by the time the call returns.
        emit hint->linkActivated(QStringLiteral("#hiba3"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.result();
    };
    RunLine(QStringLiteral("STPE"));
    // The help may open only after the dialog has closed, so it is waited for. ASSERT is needed
    // because the next line dereferences the pointer.
    ASSERT_TRUE(WaitUntil([this] { return window->Help().HelpWindow() != nullptr; }));
    CHelpWindow& help = *window->Help().HelpWindow();
    ASSERT_TRUE(WaitUntil([&] { return help.isVisible(); }));
    auto* browser = help.findChild<QTextBrowser*>(QStringLiteral("helpText"));
    // The error's row is in view, not the top of the document.
    EXPECT_TRUE(WaitUntil([&] { return browser->verticalScrollBar()->value() > 0; }));
    EXPECT_EQ(script.dialogsRun, 1);  // the link leads to the help alone, not to the editor
}

}  // namespace
