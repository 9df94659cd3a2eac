/*
 * Runs the case files of the data folder through the interpreter and compares the requests, the
 * error and the result with what each file states. A second test runs the same files through
 * CInterpreter and SlotInterpreter side by side, under a series of word limits, and expects no
 * difference. Reported error positions point into the strings of the parsed file, so that file has
 * to outlive the run and the comparison. The remaining tests feed short texts to ParseCase and
 * ErrorAt, so that a misread case file is not taken for an interpreter error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "lang/interpreter.h"
#include "tests/lang/casefile.h"
#include "tests/lang/scriptedworld.h"
#include "tests/lang/slotrun.h"

namespace {

// The macro has to be a string literal, since it is joined with "/lang" at compile time.
const QString kCaseFolder = QStringLiteral(ROBIK_TEST_DATA_DIR "/lang");

// Joins the reported errors with "; " in their order, each worded as a case file words it. A file
// can state one error only, so a run that reports two, such as "-3 at command 1:6; -4", matches no
// file.
std::string Describe(const std::vector<std::pair<int, const char*>>& errors,
                     const std::string& program, const std::string& command) {
    std::string out;
    for (const auto& [code, place] : errors) {
        out += out.empty() ? "" : "; ";
        out += ErrorAt(code, place, program, command).Describe();
    }
    return out;
}

class CaseFiles : public ::testing::TestWithParam<CaseFileName> {};

TEST_P(CaseFiles, RunAsTheFileExpects) {
    const QString path = kCaseFolder + "/" + GetParam().relative;
    SCOPED_TRACE(path.toStdString());
    const std::optional<std::string> bytes = ReadCaseBytes(path);
    ASSERT_TRUE(bytes) << "cannot read the case file";
    const ParsedCase parsed = ParseCase(*bytes);
    ASSERT_TRUE(parsed.file) << parsed.error;
    const CaseFile& c = *parsed.file;

    const KeywordTable keywords = c.Keywords();
    ScriptedWorld world;
    world.answers.assign(c.answers.begin(), c.answers.end());
    world.stopAfterAsks = c.stopAfterAsks;
    CInterpreter interpreter(keywords);
    interpreter.SetHost(&world);
    interpreter.LoadProgram(c.program.c_str());
    const int result = interpreter.ExecuteBlock(c.command.c_str(), nullptr, kBlockLow, kBlockHigh);

    // Requests and result are compared only when the file states them. The error is compared in
    // any case: a file without one demands an empty description, so an unexpected error fails the
    // test.
    if (c.requests) {
        EXPECT_EQ(world.Trace(), *c.requests);
    }
    EXPECT_EQ(Describe(world.errors, c.program, c.command), c.error ? c.error->Describe() : "");
    if (c.result) {
        EXPECT_EQ(result, *c.result);
    }
    // However the run ended, by finishing, by an error or by a stop, the depth has to be back at
    // zero.
    EXPECT_EQ(interpreter.Depth(), 0);
}

// Copies the answers into a new deque on each call, so one run cannot use up the answers of the
// next. Both interpreters get pointers into the same strings of the case.
SlotRun RunThrough(CInterpreter& interpreter, const CaseFile& c, std::int64_t wordLimit) {
    return RunThrough(interpreter, c.program.c_str(), c.command.c_str(),
                      std::deque<int>(c.answers.begin(), c.answers.end()), c.stopAfterAsks,
                      wordLimit);
}

TEST_P(CaseFiles, RunTheSameThroughTheSlots) {
    const QString path = kCaseFolder + "/" + GetParam().relative;
    SCOPED_TRACE(path.toStdString());
    const std::optional<std::string> bytes = ReadCaseBytes(path);
    ASSERT_TRUE(bytes) << "cannot read the case file";
    const ParsedCase parsed = ParseCase(*bytes);
    ASSERT_TRUE(parsed.file) << parsed.error;
    const KeywordTable keywords = parsed.file->Keywords();
    // Without a limit, and with each limit that ends the run at another word.
    std::int64_t wordsOfTheWholeRun = 0;
    {
        // This run without a limit only measures: its word count is the upper end of the limits
        // tried below.
        CInterpreter direct(keywords);
        wordsOfTheWholeRun =
            RunThrough(direct, *parsed.file, std::numeric_limits<std::int64_t>::max()).words;
    }
    std::vector<std::int64_t> limits = {std::numeric_limits<std::int64_t>::max()};
    // Both ends belong to the range. A run of 3 words adds the limits 0, 1, 2 and 3 to the
    // unlimited one, five pairs of runs in all; the last limit just equals the whole run.
    for (std::int64_t limit = 0; limit <= wordsOfTheWholeRun; ++limit) {
        limits.push_back(limit);
    }
    for (const std::int64_t limit : limits) {
        SCOPED_TRACE(limit);
        // Both interpreters are new for each limit, so nothing left over from a run cut short can
        // reach the next pair.
        CInterpreter direct(keywords);
        SlotInterpreter throughSlots(keywords);
        const SlotRun a = RunThrough(direct, *parsed.file, limit);
        const SlotRun b = RunThrough(throughSlots, *parsed.file, limit);
        // The cursors are compared as well as the outcome, so two runs that end alike but read the
        // text differently on the way still fail.
        EXPECT_EQ(a.trace, b.trace);
        EXPECT_EQ(a.errors, b.errors);
        EXPECT_EQ(a.cursors, b.cursors);
        EXPECT_EQ(a.finalCursor, b.finalCursor);
        EXPECT_EQ(a.result, b.result);
        EXPECT_EQ(a.words, b.words);
    }
}

// GoogleTest wants unique names made of letters, digits and underscores, so the path, with its
// slash and dot, goes through CaseTestName.
INSTANTIATE_TEST_SUITE_P(Lang, CaseFiles, ::testing::ValuesIn(CaseFilesUnder(kCaseFolder)),
                         [](const auto& info) { return CaseTestName(info.param); });

// With an empty list the suite above would have no test to run and so none to fail; this plain
// test shows a wrong or empty folder.
TEST(CaseFiles, AreFoundInTheDataFolder) {
    EXPECT_FALSE(CaseFilesUnder(kCaseFolder).empty()) << kCaseFolder.toStdString();
}

// The reader decides what every case means, so its rules are tested on their own.
struct FormatCase {
    // Becomes the name of the test, so it may hold letters, digits and underscores only.
    const char* name;
    std::string bytes;
    std::string command;
    std::string program;
    std::string error;  // the reader's complaint, from its start; empty: the file is read
};

class CaseFileFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CaseFileFormat, ReadsTheTextsOrSaysWhatIsWrong) {
    const FormatCase& c = GetParam();
    const ParsedCase parsed = ParseCase(c.bytes);
    if (!c.error.empty()) {
        EXPECT_FALSE(parsed.file);
        // Only the start of the complaint is compared, so a case can leave out the rest of the
        // wording. The whole complaint is printed on a mismatch.
        EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << parsed.error;
        return;
    }
    ASSERT_TRUE(parsed.file) << parsed.error;
    EXPECT_EQ(parsed.file->command, c.command);
    EXPECT_EQ(parsed.file->program, c.program);
}

// One line end is dropped from the end of the program, with "\r\n" counting as one, so "STEP\n\n"
// gives "STEP\n". One blank after the colon is dropped too: three blanks before the x leave two. A
// line like "# Note: x" is a comment because of its capital, while a lower-case key that is not
// known is an error, so a misspelt "expect" cannot pass unnoticed. The program may stand in a
// header line or below the header, but not in both.
INSTANTIATE_TEST_SUITE_P(
    Rules, CaseFileFormat,
    ::testing::Values(
        FormatCase{"program_after_the_header", "# command: a\nSTEP\nLEFT\n", "a", "STEP\nLEFT", ""},
        FormatCase{"program_without_last_line_end", "# command: a\nSTEP", "a", "STEP", ""},
        FormatCase{"only_the_last_line_end_dropped", "# command: a\nSTEP\n\n", "a", "STEP\n", ""},
        FormatCase{"crlf_lines", "# command: a b\r\nSTEP\r\nLEFT\r\n", "a b", "STEP\r\nLEFT", ""},
        FormatCase{"header_escapes", "# command: \\t\\r\\n\\\\\\xC1\\x20\n", "\t\r\n\\\xC1 ", "",
                   ""},
        FormatCase{"blanks_after_the_first_kept", "# command:   x  \n", "  x  ", "", ""},
        FormatCase{"comments_and_capitalised_words", "# A case.\n# Note: x\n#\n# command: a\n", "a",
                   "", ""},
        FormatCase{"program_line", "# program: STEP\\r\n# command: a\n", "a", "STEP\r", ""},
        FormatCase{"high_bytes_in_the_program", "# command: a\n\xC1\xFF\x80", "a", "\xC1\xFF\x80",
                   ""},
        FormatCase{"no_command", "# program: STEP\n", "", "", "no \"# command:\" line"},
        FormatCase{"unknown_key", "# command: a\n# expcet: result 0\n", "", "",
                   "line 2: unknown key"},
        FormatCase{"bad_escape", "# command: \\q\n", "", "", "line 1: unknown escape"},
        FormatCase{"short_hex_escape", "# command: \\x4\n", "", "", "line 1: unknown escape"},
        FormatCase{"command_twice", "# command: a\n# command: b\n", "", "", "line 2: \"command\""},
        FormatCase{"program_twice", "# command: a\n# program: b\nSTEP\n", "", "",
                   "the program is given both"},
        FormatCase{"bad_expect", "# command: a\n# expect: trace ask\n", "", "",
                   "line 2: expect takes"},
        FormatCase{"bad_error_place", "# command: a\n# expect: error -3 at 1:6\n", "", "",
                   "line 2: expect error"},
        FormatCase{"two_errors", "# command: a\n# expect: error -3\n# expect: error -3\n", "", "",
                   "line 3: a run reports one error"},
        FormatCase{"bad_answer", "# command: a\n# world: 1 yes\n", "", "", "line 2: world"},
        FormatCase{"keyword_out_of_range", "# command: a\n# keyword: 32 X\n", "", "",
                   "line 2: keyword"}),
    [](const auto& info) { return std::string(info.param.name); });

// Several requests lines are joined and double blanks shrink to one: "ask  step" and "wall?"
// become "ask step wall?". A keyword line without a spelling gives that keyword an empty one, and
// a keyword without a line keeps its built-in word.
TEST(CaseFileFormat, ReadsTheExpectations) {
    const ParsedCase parsed = ParseCase(
        "# command: a\n# world: 1 0 -5\n# stop: 3\n# keyword: 7 L\\xC9P\n# keyword: 3\n"
        "# room: corridor.rrm\n# expect: requests ask  step\n# expect: requests wall?\n"
        "# expect: error -3 at program 2:5\n# expect: result -64\n");
    ASSERT_TRUE(parsed.file) << parsed.error;
    const CaseFile& c = *parsed.file;
    EXPECT_EQ(c.answers, (std::vector<int>{1, 0, -5}));
    EXPECT_EQ(c.stopAfterAsks, 3);
    EXPECT_EQ(c.Keywords()[kStep], "L\xC9P");
    EXPECT_EQ(c.Keywords()[kTrue], "");
    EXPECT_EQ(c.Keywords()[kLeft], "LEFT");
    EXPECT_EQ(c.room, "corridor.rrm");
    EXPECT_EQ(c.requests, "ask step wall?");
    ASSERT_TRUE(c.error);
    EXPECT_EQ(c.error->Describe(), "-3 at program 2:5");
    EXPECT_EQ(c.result, -64);
    // Step, left, put, get and right make 5; check and uncheck raise it to 7. Ask and fast are in
    // neither count.
    EXPECT_EQ(CountedOperations("ask step check left put get right uncheck fast"), 5);
    EXPECT_EQ(LimitedOperations("ask step check left put get right uncheck fast"), 7);
}

TEST(CaseFileFormat, ErrorPlacesCountLinesAndBytes) {
    const std::string program = "A\nB\xC1 C";
    const std::string command = "x y";
    // Offset 5 is the C of the second line, after B, a high byte and a blank. That is column 4, as
    // each byte counts as one column.
    EXPECT_EQ(ErrorAt(-3, program.c_str() + 5, program, command).Describe(), "-3 at program 2:4");
    // Offset 3 is the terminating zero, which still counts as a place in the text, one column past
    // the y.
    EXPECT_EQ(ErrorAt(-3, command.c_str() + 3, program, command).Describe(), "-3 at command 1:4");
    EXPECT_EQ(ErrorAt(-4, nullptr, program, command).Describe(), "-4");
    const std::string other = "z";
    EXPECT_EQ(ErrorAt(-4, other.c_str(), program, command).Describe(), "-4 at neither text");
}

}  // namespace
