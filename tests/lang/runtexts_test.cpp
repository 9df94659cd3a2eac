/*
 * Checks how a stored program, a language's keyword table and a typed command are brought to one
 * text encoding before a run. The helpers build the same Hungarian table in UTF-8 and in
 * Windows-1250, and one with Cyrillic words; the plain tests compare the chosen encoding and the
 * converted bytes. The parameterized test then follows the whole path: PrepareRunTexts picks the
 * encoding, CommandForRun converts the command to it, and a CInterpreter runs both against a
 * ScriptedWorld whose trace and error places are compared.
 */
#include "lang/runtexts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/profile.h"
#include "lang/interpreter.h"
#include "tests/lang/scriptedworld.h"

namespace {

// The shipped Hungarian spellings, stored in UTF-8.
KeywordTable MagyarUtf8() {
    const auto file = ProfileFile::Read(QStringLiteral(ROBIK_DIST_DIR "/Languages/Magyar.rld"));
    EXPECT_TRUE(file);
    // ASSERT cannot be used in a function that returns a value, so a failed read is recorded by
    // EXPECT and the caller goes on with an empty table.
    return file ? KeywordTableFromFile(*file) : KeywordTable{};
}

// Text written here in UTF-8, stored in `encoding`.
std::string Stored(const char* utf8, TextEncoding encoding) {
    return EncodeAs(QString::fromUtf8(utf8), encoding);
}

// The same spellings as an old Windows-1250 language file holds them.
KeywordTable Magyar1250() {
    KeywordTable table = MagyarUtf8();
    for (std::string& spelling : table) {
        // Stored reads its argument as UTF-8, so the table has to start from MagyarUtf8; a table
        // already converted would come out garbled.
        spelling = Stored(spelling.c_str(), TextEncoding::Windows1250);
    }
    return table;
}

// A UTF-8 file whose LEFT and RIGHT have letters Windows-1250 cannot hold; '?' for each would
// make the two the same word.
KeywordTable CyrillicTurns() {
    KeywordTable table = MagyarUtf8();
    table[kLeft] = "\xD0\x9B\xD0\x95\xD0\x92\xD0\x9E";   // ЛЕВО
    table[kRight] = "\xD0\x9F\xD0\xA0\xD0\x90\xD0\x92";  // ПРАВ
    return table;
}

constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr TextEncoding kUtf8 = TextEncoding::Utf8;
constexpr TextEncoding k1250 = TextEncoding::Windows1250;

TEST(RunEncoding, TheProgramDecidesThenTheLanguageFile) {
    struct Case {
        const char* name;
        std::string program;
        KeywordTable keywords;
        TextEncoding encoding;
    };
    // Accented letters decide first: á is C3 A1 in UTF-8 but the single byte E1 in Windows-1250,
    // and E1 followed by s is not valid UTF-8. When the program is empty or plain ASCII, the bytes
    // of the table decide, and when those are ASCII too the answer is UTF-8. A byte order mark
    // settles it for UTF-8 even before an ASCII program with a Windows-1250 table.
    const std::vector<Case> cases = {
        {"Win1250Program", Stored("PARANCS ugrás", k1250), MagyarUtf8(), k1250},
        {"Utf8Program", Stored("PARANCS ugrás", kUtf8), Magyar1250(), kUtf8},
        {"ByteOrderMarkOnAnAsciiProgram", std::string(kBom) + "STEP", Magyar1250(), kUtf8},
        {"EmptyProgramWin1250Language", "", Magyar1250(), k1250},
        {"AsciiProgramUtf8Language", "PARANCS go", MagyarUtf8(), kUtf8},
        {"AllAscii", "PROCEDURE go", BuiltinKeywordTable(), kUtf8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunEncoding(c.program, c.keywords), c.encoding) << c.name;
        EXPECT_EQ(PrepareRunTexts(c.program, c.keywords).encoding, c.encoding) << c.name;
    }
}

TEST(RunEncoding, KeywordsAreBroughtToTheRunsEncoding) {
    const std::string program1250 = Stored("PARANCS ugrás", k1250);
    EXPECT_EQ(PrepareRunTexts(program1250, MagyarUtf8()).keywords, Magyar1250());
    EXPECT_EQ(PrepareRunTexts(Stored("ugrás", kUtf8), Magyar1250()).keywords, MagyarUtf8());
    EXPECT_EQ(PrepareRunTexts("", MagyarUtf8()).keywords, MagyarUtf8());
    // Conversion goes spelling by spelling: É of the STEP word becomes the one byte C9, while the
    // Cyrillic LEFT, which Windows-1250 cannot hold, keeps its UTF-8 bytes.
    const RunTexts cyrillic = PrepareRunTexts(program1250, CyrillicTurns());
    EXPECT_EQ(cyrillic.keywords[kStep], "L\xC9PJ");
    EXPECT_EQ(cyrillic.keywords[kLeft], CyrillicTurns()[kLeft]);
}

TEST(RunEncoding, CommandBytesOfEitherEncodingAreReEncoded) {
    const std::string utf8 = Stored("LÉPJ ugrás", kUtf8);
    const std::string win1250 = Stored("LÉPJ ugrás", k1250);
    // The call gets only the bytes and the target, so the source encoding has to be found from the
    // bytes: É arrives as C3 89 or as C9 and leaves as C9 here. Bytes already in the target
    // encoding come back unchanged.
    EXPECT_EQ(CommandBytesForRun(utf8, k1250), win1250);
    EXPECT_EQ(CommandBytesForRun(win1250, k1250), win1250);
    EXPECT_EQ(CommandBytesForRun(win1250, kUtf8), utf8);
    EXPECT_EQ(CommandBytesForRun("STEP", k1250), "STEP");
}

// '@' marks where the one expected error lies in the program as stored.
struct RunCase {
    const char* name;
    std::string program;
    KeywordTable keywords;
    const char* command;  // as typed, UTF-8 here
    const char* trace;
};

// GoogleTest prints the parameter with this; without it a failure would show the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const RunCase& c) {
    return os << c.name;
}

class RunInOneEncoding : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunInOneEncoding, MatchesTheSpellingsAndPointsIntoTheStoredProgram) {
    const RunCase& c = GetParam();
    std::string program = c.program;
    // Searching by byte works in both encodings, since neither uses the byte of '@' inside another
    // letter. Once it is erased, its index is the offset of the word that followed it.
    const std::size_t mark = program.find('@');
    if (mark != std::string::npos) {
        program.erase(mark, 1);
    }
    const RunTexts texts = PrepareRunTexts(program, c.keywords);
    const std::string command = CommandForRun(QString::fromUtf8(c.command), texts.encoding);
    ScriptedWorld world;
    CInterpreter interpreter(texts.keywords);
    interpreter.SetHost(&world);
    // Starting past programStart keeps a byte order mark out of the first word, yet the text stays
    // in the same buffer. Error places are pointers into `program`, so it must not change or go
    // away before they are compared.
    interpreter.LoadProgram(program.c_str() + texts.programStart);
    interpreter.ExecuteBlock(command.c_str(), nullptr, kBlockLow, kBlockHigh);

    EXPECT_EQ(world.Trace(), c.trace);
    if (mark == std::string::npos) {
        EXPECT_TRUE(world.errors.empty());
    } else {
        ASSERT_EQ(world.errors.size(), 1u);
        // Compares addresses, not text, and counts from the start of the stored bytes, so a byte
        // order mark adds its three bytes to the offset.
        EXPECT_EQ(world.errors[0].second, program.c_str() + mark);
    }
}

// The traces hold one ask for the typed command and one more for a body it enters, not one for
// each word: "ugrás LÉPJ" gives ask ask step step. In the duplicate-name case E-4 comes first,
// which stops the world, so the single ask after it gets the stop answer.
INSTANTIATE_TEST_SUITE_P(
    Texts, RunInOneEncoding,
    ::testing::Values(
        RunCase{"Win1250ProgramUtf8Language", Stored("PARANCS ugrás KEZDET LÉPJ VÉGE", k1250),
                MagyarUtf8(), "ugrás LÉPJ", "ask ask step step"},
        RunCase{"Utf8ProgramWin1250Language", Stored("PARANCS ugrás KEZDET LÉPJ VÉGE", kUtf8),
                Magyar1250(), "ugrás LÉPJ", "ask ask step step"},
        RunCase{"EmptyProgramWin1250Language", "", Magyar1250(), "LÉPJ VEGYÉL", "ask step get"},
        RunCase{"AsciiProgramWin1250Language", "PARANCS go KEZDET BALRA", Magyar1250(), "LÉPJ",
                "ask step"},
        RunCase{"ErrorAfterAccentedLettersInAWin1250Program",
                Stored("PARANCS ugrás\r\nKEZDET LÉPJ @HOPP VÉGE", k1250), MagyarUtf8(), "ugrás",
                "ask ask step E-3"},
        RunCase{"LettersWin1250CannotHoldStayDistinct",
                Stored("PARANCS ugrás KEZDET LÉPJ VÉGE", k1250), CyrillicTurns(), "ugrás ЛЕВО ПРАВ",
                "ask ask step left right"},
        RunCase{"ByteOrderMarkIsNoPartOfTheFirstWord",
                std::string(kBom) + "PROCEDURE go BEGIN STEP END", BuiltinKeywordTable(), "go",
                "ask ask step"},
        RunCase{"ErrorsAfterAByteOrderMarkPointIntoTheStoredFile",
                std::string(kBom) + "PROCEDURE go BEGIN @BAR END", BuiltinKeywordTable(), "go",
                "ask ask E-3"},
        RunCase{"DuplicateFirstNameAfterAByteOrderMark",
                std::string(kBom) + "PROCEDURE a BEGIN END PROCEDURE A @BEGIN END",
                BuiltinKeywordTable(), "a", "E-4 ask"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
