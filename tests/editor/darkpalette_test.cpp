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

// On a dark system palette the editor's colouring stays readable: every coloured word, the
// structure marks and the reference at least 4.5:1 against what they are written on.
namespace {

double Luminance(const QColor& colour) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The application's palette made dark for one test, as a dark desktop theme gives it.
class DarkPalette {
  public:
    DarkPalette() : saved_(QApplication::palette()) {
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
        dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
        dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        dark.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
        dark.setColor(QPalette::Button, QColor(0x33, 0x33, 0x33));
        dark.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
        QApplication::setPalette(dark);
    }
    ~DarkPalette() { QApplication::setPalette(saved_); }

  private:
    QPalette saved_;
};

// Each range of the text with its own colour, against the edit's background.
void ExpectReadable(QTextEdit* rich, QPlainTextEdit* plain, const std::string& what) {
    QTextDocument* document = rich != nullptr ? rich->document() : plain->document();
    const QPalette palette = rich != nullptr ? rich->palette() : plain->palette();
    const QColor base = palette.color(QPalette::Base);
    int ranges = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.hasProperty(QTextFormat::ForegroundBrush)) {
                ++ranges;
                EXPECT_GE(Contrast(range.format.foreground().color(), base), 4.5)
                    << what << " line " << block.blockNumber() + 1 << " at " << range.start;
            }
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.hasProperty(QTextFormat::ForegroundBrush)) {
                ++ranges;
                EXPECT_GE(Contrast(format.foreground().color(), base), 4.5)
                    << what << " line " << block.blockNumber() + 1;
            }
        }
    }
    EXPECT_GT(ranges, 0) << what;
}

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
    ASSERT_TRUE(WaitUntil([&] { return !edit->extraSelections().isEmpty(); }));
    for (const QTextEdit::ExtraSelection& mark : edit->extraSelections()) {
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
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("PROCEDURE A BEGIN STEP END"));
    QTest::keyClick(edit, Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(edit->font().pointSizeF(), own);
}

}  // namespace
