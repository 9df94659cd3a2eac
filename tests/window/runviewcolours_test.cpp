#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <QTest>
#include <string_view>

#include "editor/programhighlighter.h"
#include "tests/darkpalette.h"
#include "tests/eventloop.h"
#include "tests/scopedsettings.h"
#include "views/runview.h"

// On a dark system palette the run view's colouring stays readable: the coloured words of the
// program and the command line, and the word Robik carries out, at least 4.5:1 against what they
// are written on.
namespace {

TEST(RunViewOnADarkPalette, ColouredWordsAndTheMarkedWordAreReadable) {
    DarkPalette dark;
    ScopedKeywordTable keywords;
    CRunView view(nullptr, {});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    constexpr std::string_view program =
        "PROCEDURE Walk\r\nBEGIN\r\n  REPEAT 3 TIMES STEP *REPEAT\r\nEND\r\n";
    constexpr std::string_view command = "Walk REPEAT 2 TIMES LEFT *REPEAT";
    view.StartRun(program, command);
    view.Follow(program.data() + program.find("STEP"), true);
    Settle();
    auto* programText = view.findChild<QPlainTextEdit*>(QStringLiteral("programText"));
    auto* commandText = view.findChild<QPlainTextEdit*>(QStringLiteral("commandText"));
    ASSERT_NE(programText, nullptr);
    ASSERT_NE(commandText, nullptr);
    ASSERT_TRUE(IsDarkTextBackground(programText->palette()));
    ExpectReadable(nullptr, programText, "program");
    ExpectReadable(nullptr, commandText, "command line");
    ASSERT_EQ(view.HighlightedWord(), QStringLiteral("STEP"));
    for (const QTextEdit::ExtraSelection& mark : programText->extraSelections()) {
        EXPECT_GE(Contrast(mark.format.foreground().color(), mark.format.background().color()),
                  4.5);
    }
    view.EndRun();
}

}  // namespace
