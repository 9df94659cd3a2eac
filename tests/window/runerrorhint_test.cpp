#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBrowser>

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
    EXPECT_EQ(extra.size(), 1);
    return {extra.isEmpty() ? QString() : extra.front().cursor.selectedText(),
            text->textCursor().selectedText(),
            dialog.findChild<QLabel*>(QStringLiteral("lineAndColumn"))->text()};
}

TEST(RunErrorHint, TheWordAtTheErrorIsMarkedWithItsLineAndColumn) {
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
        CRunErrorDlg dialog(nullptr, QStringLiteral("Hiba"), program.data(), program, "", code);
        const QString hint = dialog.findChild<QLabel*>(QStringLiteral("hint"))->text();
        const QString anchor = CRunErrorDlg::HelpAnchor(code);
        EXPECT_TRUE(hint.contains(QStringLiteral("href=\"#") + anchor + u'"'))
            << hint.toStdString();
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
        emit hint->linkActivated(QStringLiteral("#hiba3"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.result();
    };
    RunLine(QStringLiteral("STPE"));
    ASSERT_TRUE(WaitUntil([this] { return window->Help().HelpWindow() != nullptr; }));
    CHelpWindow& help = *window->Help().HelpWindow();
    ASSERT_TRUE(WaitUntil([&] { return help.isVisible(); }));
    auto* browser = help.findChild<QTextBrowser*>(QStringLiteral("helpText"));
    // The error's row is in view, not the top of the document.
    EXPECT_TRUE(WaitUntil([&] { return browser->verticalScrollBar()->value() > 0; }));
    EXPECT_EQ(window->EditPosition(), 0);
}

}  // namespace
