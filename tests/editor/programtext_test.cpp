/*
 * Tests the conversion between a program's bytes and the text the editor shows, where every line
 * end is "\n" and the encoding is hidden. The fixtures go through three round trips: encoding the
 * shown text, mapping positions to byte offsets and back, and a cancelled edit in the open dialog.
 * The remaining tests give exact offsets and exact bytes for edited texts, including how line ends
 * are kept or chosen and what is reported when a character does not fit the encoding.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QTest>

#include "editor/programedit.h"
#include "editor/programtext.h"
#include "tests/editor/editortestsupport.h"

namespace {

struct RoundTripCase {
    const char* name;
    // Holds a NUL in one fixture, which therefore passes its length, 4 + 1 + 4 + 2 = 11; without
    // it the string would end after "STEP".
    std::string bytes;
};

// Every kind of byte a program file may hold comes back unchanged when nothing was edited.
const std::vector<RoundTripCase> kFixtures = {
    {"crlf", "PROCEDURE A\r\nBEGIN\r\n  STEP\r\nEND\r\n"},
    {"lone lf", "PROCEDURE A\nBEGIN\nEND\n"},
    {"lone cr", "PROCEDURE A\rBEGIN\rEND\r"},
    {"mixed line ends", "A\r\nB\nC\rD\r\n\r\n\n\r"},
    {"tabs and trailing blanks", "\tSTEP  \t\r\n  LEFT   \r\n\t\t"},
    {"no final line end", "PROCEDURE A\r\nBEGIN STEP END"},
    {"utf-8 bom", "\xEF\xBB\xBFPROCEDURE L\xC3\xA9pcs\xC5\x91\r\nEND\r\n"},
    {"windows-1250",
     "PROCEDURE L\xE9pcs\xF5\r\nBEGIN \xC1\xC9\xCD\xD3\xD6\xD5\xDA\xDC\xDB \x80\r\nEND\r\n"},
    {"every single byte",
     [] {
         std::string all;
         // Starts at 1 because NUL has a fixture of its own.
         for (int b = 1; b < 256; ++b) {
             all.push_back(static_cast<char>(b));
         }
         return all;
     }()},
    {"nul byte", std::string("STEP\0LEFT\r\n", 11)},
    {"invalid utf-8", "STEP \xC3\x28 \xFF\xFE\r\n"},
    {"line and paragraph separators",
     "A\xE2\x80\xA8"
     "B\xE2\x80\xA9"
     "C\r\n"},
    {"empty", ""},
};

class ProgramTextRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ProgramTextRoundTrip, TheShownTextEncodesToTheSameBytes) {
    const ProgramText program(GetParam().bytes);
    const ProgramText::Encoded encoded = program.Encode(program.Shown());
    // -1 means that every character could be encoded; otherwise this is the position of one that
    // could not.
    EXPECT_EQ(encoded.unencodable, -1);
    EXPECT_EQ(encoded.bytes, GetParam().bytes);
    EXPECT_FALSE(program.Shown().contains(u'\r'));
}

TEST_P(ProgramTextRoundTrip, EveryCharacterStartMapsBothWays) {
    const ProgramText program(GetParam().bytes);
    // Runs up to and including the size, since the caret can also stand after the last character.
    for (int position = 0; position <= program.Shown().size(); ++position) {
        // This position lies between the two halves of a surrogate pair. It has no byte offset of
        // its own, so it cannot map back to itself.
        if (position > 0 && program.Shown()[position - 1].isHighSurrogate()) {
            continue;
        }
        EXPECT_EQ(program.EditorPosition(program.ByteOffset(position)), position)
            << "position " << position;
    }
}

// The editor control itself holds the text: a character typed and taken back again makes the
// text modified, so OK encodes what the control holds, and the bytes must still be the same.
TEST_P(ProgramTextRoundTrip, AnEditTakenBackInTheEditorGivesTheSameBytes) {
    OpenEditor editor(GetParam().bytes);
    QTest::keyClicks(editor.dialog->Editor(), "x");
    QTest::keyClick(editor.dialog->Editor(), Qt::Key_Backspace);
    // The flag stays set although the text is the same again. The test stops if it is not, because
    // the control's text would then not be what gets encoded.
    ASSERT_TRUE(editor.dialog->Modified());
    // F9 closes the dialog with the keep result, after which ResultText holds the bytes.
    QTest::keyClick(editor.dialog->Editor(), Qt::Key_F9);
    Settle();
    ASSERT_EQ(editor.dialog->result(), CEditorDlg::kResultKeep);
    EXPECT_EQ(editor.dialog->ResultText(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ProgramTextRoundTrip, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // The cast matters: isalnum is undefined for negative values,
                                 // which a plain char may have. A name such as "utf-8 bom" becomes
                                 // "utf_8_bom".
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST(ProgramTextMapping, ALineEndCountsOnceAndAccentedLettersOnceEach) {
    // "É" is two bytes in UTF-8, one in Windows-1250; "\r\n" is one character in the editor.
    struct Case {
        std::string bytes;
        // Counted in bytes of the file, while the position counts UTF-16 units of the shown text.
        // In "\xC3\x89Z\r\nSTEP", offset 5 has passed two bytes of É, Z and a CR LF pair, which
        // makes position 3. An offset past the end, such as 99 in "AB", gives the end of the text.
        std::size_t offset;
        int position;
    };
    const std::vector<Case> cases = {
        {"AB\r\nCD", 4, 3},
        {"AB\r\nCD", 3, 2},  // between CR and LF: the end of the line
        {"\xC3\x89Z\r\nSTEP", 5, 3},
        {"\xC3\x89Z\r\nSTEP", 1, 0},  // inside a character: its start
        {"\xC9Z\r\nSTEP", 4, 3},
        {"\xEF\xBB\xBFSTEP", 3, 0},  // the byte-order mark is not shown
        {"\xEF\xBB\xBFSTEP\nLEFT", 8, 5},
        {"A\rB\nC", 4, 4},
        {"\xF0\x9F\x98\x80X", 4, 2},  // outside the basic plane: two units
        {"AB", 99, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramText(c.bytes).EditorPosition(c.offset), c.position)
            << c.bytes << " @" << c.offset;
    }
}

TEST(ProgramTextMapping, TheErrorOnLine40OfACrlfProgramWithAccentsLandsOnItsFirstCharacter) {
    std::string bytes;
    for (int line = 1; line < 40; ++line) {
        bytes += "PROCEDURE L\xC3\xA9p\xC3\xA9s" + std::to_string(line) + " \xC3\x81LL\r\n";
    }
    const std::size_t error = bytes.size() + 2;
    bytes += "  HIB\xC3\x81S\r\nEND\r\n";
    const ProgramText program(bytes);
    const int position = program.EditorPosition(error);
    EXPECT_EQ(program.Shown().mid(position, 5), QString::fromUtf8("HIBÁS"));
    EXPECT_EQ(program.Shown().left(position).count(u'\n'), 39);
    EXPECT_EQ(program.ByteOffset(position), error);
}

TEST(ProgramTextEdit, AnEditedTextKeepsEveryUntouchedLineAndItsOwnLineEnd) {
    struct Case {
        const char* what;
        std::string bytes;
        // Uses "\n" as the control does, so Encode has to find each line's former end from the
        // original bytes. A new line takes the program's most frequent end: with two LF and one CR
        // LF, the end added after D is LF, while C keeps its CR LF.
        QString edited;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"changed line in a crlf program", "A\r\nB\r\nC\r\n", "A\nBX\nC\n", "A\r\nBX\r\nC\r\n"},
        {"new line in an lf program", "A\nB\n", "A\nNEW\nB\n", "A\nNEW\nB\n"},
        {"new line in a cr program", "A\rB", "A\rB", "A\rB"},
        {"mixed ends kept around an edit", "A\r\nB\nC\rD", "A\nB2\nC\nD", "A\r\nB2\nC\rD"},
        {"deleted line", "A\r\nB\nC", "A\nC", "A\r\nC"},
        {"text added after a last line without end", "A\r\nB", "A\nB\nC", "A\r\nB\r\nC"},
        {"final line end removed", "A\r\nB\r\n", "A\nB", "A\r\nB"},
        {"trailing blanks of other lines", "A  \r\nB\t\r\n", "A  \nBB\t\n", "A  \r\nBB\t\r\n"},
        {"windows-1250 edited stays windows-1250", "L\xE9p\r\nX\r\n",
         QString::fromUtf8("Lép\nXő\n"), "L\xE9p\r\nX\xF5\r\n"},
        {"euro sign fits windows-1250", "\xE9\r\n", QString::fromUtf8("é€\n"), "\xE9\x80\r\n"},
        {"utf-8 bom kept",
         "\xEF\xBB\xBF"
         "A\r\n",
         "AB\n",
         "\xEF\xBB\xBF"
         "AB\r\n"},
        {"empty program gets crlf", "", "A\nB", "A\r\nB"},
        {"mostly lf wins", "A\nB\nC\r\n", "A\nB\nC\nD\nE", "A\nB\nC\r\nD\nE"},
    };
    for (const Case& c : cases) {
        const ProgramText program(c.bytes);
        // Encode gets only the finished text and no record of the edit, so it must work out by
        // itself which lines are untouched.
        const ProgramText::Encoded encoded = program.Encode(c.edited);
        EXPECT_EQ(encoded.unencodable, -1) << c.what;
        EXPECT_EQ(encoded.bytes, c.expected) << c.what;
    }
}

TEST(ProgramTextEdit, ACharacterWindows1250CannotHoldIsReportedWhereItStands) {
    const ProgramText program("L\xE9p\r\nX\r\n");
    // A lone \xE9 before "p" is not valid UTF-8, so the program is read as Windows-1250. The rest
    // of the test depends on that.
    ASSERT_EQ(program.Encoding(), TextEncoding::Windows1250);
    const ProgramText::Encoded encoded = program.Encode(QString::fromUtf8("Lép\nXñ→\n"));
    // "Lép\nX" takes positions 0 to 4, so ñ stands at 5. The arrow after it does not fit either,
    // but the first one is reported, and no partial bytes are returned.
    EXPECT_EQ(encoded.unencodable, 5);
    EXPECT_TRUE(encoded.bytes.empty());
    // A UTF-8 program holds it.
    const ProgramText utf8("L\xC3\xA9p\r\n");
    EXPECT_EQ(utf8.Encode(QString::fromUtf8("Lépñ→\n")).bytes,
              "L\xC3\xA9p\xC3\xB1\xE2\x86\x92\r\n");
}

}  // namespace
