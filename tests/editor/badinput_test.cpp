/*
 * Feeds the editor texts that are huge, malformed or cut off, and checks that it counts their
 * definitions correctly and gives back every byte. Repeat and ManyDefinitions build the large
 * texts, and Inputs pairs each text with the number of list entries expected. The parameterized
 * test opens each one twice: once to keep it untouched, once to type at its end and keep that.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "editor/commandlistbox.h"
#include "editor/editorcommands.h"
#include "editor/programedit.h"
#include "tests/editor/editortestsupport.h"

namespace {

struct BadInput {
    const char* name;
    std::string bytes;
    int entries;
};

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

std::string ManyDefinitions(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "PROCEDURE P" + std::to_string(i) + " END\r\n";
    }
    return text;
}

const std::vector<BadInput>& Inputs() {
    // Built once, at the first call. The entry count is the number of different names that follow
    // a definition word: 120000 repeats of one name give 1, a definition word with nothing after
    // it gives 0. The explicit length 32 carries the text past its nul byte; from the literal
    // alone the string would end after PROCEDURE A.
    static const std::vector<BadInput> inputs = {
        {"five megabytes", Repeat("PROCEDURE Same\r\nBEGIN STEP LEFT RIGHT END\r\n", 120000), 1},
        {"a line of one megabyte", "PROCEDURE Long " + Repeat("STEP ", 200000) + "\r\n", 1},
        {"100000 definitions", ManyDefinitions(100000), 100000},
        {"a nul byte", std::string("PROCEDURE A\0 END PROCEDURE B END", 32), 2},
        {"invalid utf-8", "PROCEDURE \xC3\x28 END \xFF\xFE PROCEDURE \xE9 END", 2},
        {"a name of 200 characters", "PROCEDURE " + std::string(200, 'n') + " END", 1},
        {"a command word as the last word", "STEP LEFT PROCEDURE", 0},
    };
    return inputs;
}

class EditorBadInput : public ::testing::TestWithParam<BadInput> {};

// The editor opens, keeps its list, lets the learner type, and OK returns exactly the text shown.
TEST_P(EditorBadInput, OpensAndOkReturnsTheTextShown) {
    const BadInput& input = GetParam();
    OpenEditor editor(input.bytes);
    CEditorDlg& dialog = *editor.dialog;
    EXPECT_EQ(dialog.List()->Model().rowCount(), input.entries);
    EXPECT_EQ(dialog.EditorText(), dialog.Program().Shown());

    QTest::keyClick(dialog.List(), Qt::Key_Return);
    Settle();
    ASSERT_EQ(dialog.result(), CEditorDlg::kResultKeep);
    EXPECT_EQ(dialog.ResultText(), input.bytes);

    // The first dialog has closed with its result, so typing needs a fresh one.
    OpenEditor edited(input.bytes);
    QTextCursor end(edited.dialog->Editor()->document());
    end.movePosition(QTextCursor::End);
    // Moving the cursor object moved only that object; the editor's caret follows here.
    edited.dialog->Editor()->setTextCursor(end);
    QTest::keyClicks(edited.dialog->Editor(), " X");
    edited.dialog->OnCommand(kCmdKeep);
    ASSERT_EQ(edited.dialog->result(), CEditorDlg::kResultKeep);
    EXPECT_EQ(edited.dialog->ResultText(), input.bytes + " X");
}

INSTANTIATE_TEST_SUITE_P(Inputs, EditorBadInput, ::testing::ValuesIn(Inputs()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     // gtest takes only letters, digits and underscores here, so
                                     // "invalid utf-8" becomes invalid_utf_8.
                                     c = '_';
                                 }
                             }
                             return name;
                         });

}  // namespace
