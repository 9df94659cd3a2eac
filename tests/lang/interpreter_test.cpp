/*
 * Runs short programs and commands against a scripted world and checks the requests sent, the
 * result and the place of an error. Each RunCase holds the two texts, the answers and the expected
 * trace; the one test body takes out the error mark, loads the program, executes the command and
 * compares. In a trace, "ask" is the question whether to stop, put before the command text, a
 * called body, a condition, a chosen branch and each pass of a loop body. A word with a question
 * mark is a condition put to the world, and "E-3" is a reported error.
 */
#include "lang/interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/lang/scriptedworld.h"

namespace {

// '@' marks where the one expected error is reported, in either text; without a mark an error
// is expected without a position.
constexpr char kMark = '@';

struct MarkedText {
    std::string text;
    // Offset in the text without the mark; -1 when there was none.
    std::ptrdiff_t mark = -1;
};

// Taking out the mark moves the rest one place to the left, so the mark's index becomes the offset
// of the character after it: "STEP @STEP;" gives "STEP STEP;" and 5. Only the first mark is taken
// out; a second one would stay in the text and be read by the interpreter.
MarkedText Unmark(std::string text) {
    MarkedText out;
    const auto at = text.find(kMark);
    if (at != std::string::npos) {
        text.erase(at, 1);
        out.mark = static_cast<std::ptrdiff_t>(at);
    }
    out.text = std::move(text);
    return out;
}

struct RunCase {
    // Serves as the test name too, so it has to be unique within its suite and hold only letters,
    // digits and underscores.
    const char* name;
    std::string program;
    std::string command;
    std::vector<int> answers;
    const char* trace;
    int result;
    // With 3, the first three asks let the run go on and the fourth stops it, which gives the
    // result -64.
    int stopAfterAsks = -1;
};

// GoogleTest prints a parameter with this operator, so a failure shows the name of the case
// instead of the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const RunCase& c) {
    return os << c.name;
}

std::string CaseName(const ::testing::TestParamInfo<RunCase>& info) {
    return info.param.name;
}

class Run : public ::testing::TestWithParam<RunCase> {};

TEST_P(Run, SendsTheRequestsAndYieldsTheResult) {
    const RunCase& c = GetParam();
    // Both texts live until the end of the test, because an error position is a pointer into one
    // of them and is compared by address.
    const MarkedText program = Unmark(c.program);
    const MarkedText command = Unmark(c.command);
    const KeywordTable keywords = BuiltinKeywordTable();
    ScriptedWorld world;
    world.answers.assign(c.answers.begin(), c.answers.end());
    world.stopAfterAsks = c.stopAfterAsks;
    CInterpreter interpreter(keywords);
    interpreter.SetHost(&world);

    interpreter.LoadProgram(program.text.c_str());
    const int result = interpreter.ExecuteBlock(command.text.c_str(), nullptr, 27, 31);

    EXPECT_EQ(world.Trace(), c.trace);
    EXPECT_EQ(result, c.result);
    // Holds for runs that fail or are stopped inside a called body too.
    EXPECT_EQ(interpreter.Depth(), 0);
    // Which errors were reported is already settled by the trace, so only the position is left to
    // check. A mark in the program is looked at before one in the command, and without a mark the
    // position has to be null.
    if (world.errors.size() == 1) {
        const auto position = reinterpret_cast<const char*>(world.errors[0].second);
        if (program.mark >= 0) {
            EXPECT_EQ(position, program.text.c_str() + program.mark) << "in the program text";
        } else if (command.mark >= 0) {
            EXPECT_EQ(position, command.text.c_str() + command.mark) << "in the command text";
        } else {
            EXPECT_EQ(position, nullptr);
        }
    }
}

// Names are compared by their first 31 bytes without regard to the case of A to Z, so forty
// capitals call the procedure named with these 31 small letters.
const std::string k31(31, 'a');
const std::string k40(40, 'A');

// An empty command succeeds, but one of blanks only fails at its terminating zero, where an empty
// word is looked up. Only blank, tab, CR and LF separate words, so "STEP;" is one undefined word.
// TRUE leaves the value 1 and FALSE the value 2; filler words such as TIMES leave the value alone,
// so the fillers case yields 2. The last count is 31 zeros and a 2: cut at 31 bytes it reads as
// zero and is refused, where the full word would have given 2.
INSTANTIATE_TEST_SUITE_P(
    Words, Run,
    ::testing::Values(
        RunCase{"end_ends_the_command_line", "", "STEP END LEFT", {}, "ask step", 0},
        RunCase{"case_of_a_to_z_ignored", "", "step Step sTeP", {}, "ask step step step", 0},
        RunCase{"all_four_separators", "", "\tSTEP\r\nLEFT  RIGHT\n", {}, "ask step left right", 0},
        RunCase{"semicolon_is_part_of_the_word", "", "STEP @STEP;", {}, "ask step E-3", -3},
        RunCase{"only_blanks_fail_at_the_end", "", "  \t @", {}, "ask E-3", -3},
        RunCase{"empty_command", "", "", {}, "ask", 0},
        RunCase{"high_bytes_are_undefined", "", "LEFT @\xC1\xE9\xFF\x80", {}, "ask left E-3", -3},
        RunCase{"world_operations",
                "",
                "PUT GET CHECK UNCHECK FAST SLOW RIGHT",
                {},
                "ask put get check uncheck fast slow right",
                0},
        RunCase{"fillers_do_nothing_last_value_counts",
                "",
                "BEGIN TRUE THEN DO FALSE TIMES",
                {},
                "ask",
                2},
        RunCase{"accented_letters_keep_their_case",
                "PROCEDURE \xE1rv BEGIN STEP END",
                "\xE1RV @\xC1RV",
                {},
                "ask ask step E-3",
                -3},
        RunCase{"forty_letters_match_by_thirty_one",
                "PROCEDURE " + k31 + " BEGIN STEP END",
                k40,
                {},
                "ask ask step",
                0},
        RunCase{"count_word_cut_at_thirty_one_bytes",
                "",
                "REPEAT @" + std::string(31, '0') + "2 STEP *REPEAT",
                {},
                "ask E-5",
                -5}),
    CaseName);

// A keyword met where it has no meaning gives -7 at that word, and only when the run gets there,
// so the STEP before it has already been done. An ELSE belongs to IF alone and fails inside the
// body of a WHILE or REPEAT. A body does not stop at the next definition: without its END,
// procedure a does its STEP and then fails on the word PROCEDURE that follows.
INSTANTIATE_TEST_SUITE_P(
    Misplaced, Run,
    ::testing::Values(
        RunCase{
            "procedure_in_command_text", "", "STEP @PROCEDURE x BEGIN END", {}, "ask step E-7", -7},
        RunCase{"function_in_command_text", "", "@FUNCTION x", {}, "ask E-7", -7},
        RunCase{"is_alone", "", "@IS FREE", {}, "ask E-7", -7},
        RunCase{"isnot_alone", "", "@ISNOT FREE", {}, "ask E-7", -7},
        RunCase{"else_alone", "", "@ELSE", {}, "ask E-7", -7},
        RunCase{"closing_words_alone", "", "STEP @*REPEAT *IF", {}, "ask step E-7", -7},
        RunCase{"else_in_while_body",
                "",
                "WHILE IS FREE DO STEP @ELSE LEFT *WHILE",
                {1},
                "ask ask free? ask step E-7",
                -7},
        RunCase{
            "else_in_repeat_body", "", "REPEAT 2 STEP @ELSE *REPEAT", {}, "ask ask step E-7", -7},
        RunCase{"body_without_end_runs_into_the_next_definition",
                "PROCEDURE a BEGIN STEP @PROCEDURE b BEGIN LEFT END",
                "a",
                {},
                "ask ask step E-7",
                -7}),
    CaseName);

// The count is read as a number up to the first character that does not fit, so "3x" counts as 3
// and "+2" as 2. It has to lie between 1 and 2147483647; anything else, even *REPEAT in its place,
// gives -5 at the count word. The world is asked before each pass, so an empty body repeated 3
// times makes four asks with the one for the command text. END leaves only the current pass. A
// missing *REPEAT is reported at REPEAT itself, before the first pass.
INSTANTIATE_TEST_SUITE_P(
    Repeat, Run,
    ::testing::Values(
        RunCase{"three_times",
                "",
                "REPEAT 3 TIMES STEP *REPEAT",
                {},
                "ask ask step ask step ask step",
                0},
        RunCase{"times_may_be_left_out",
                "",
                "REPEAT 3 STEP *REPEAT",
                {},
                "ask ask step ask step ask step",
                0},
        RunCase{"count_zero", "", "REPEAT @0 TIMES STEP *REPEAT", {}, "ask E-5", -5},
        RunCase{"count_negative", "", "REPEAT @-2 TIMES STEP *REPEAT", {}, "ask E-5", -5},
        RunCase{"count_with_letters_after_digits",
                "",
                "REPEAT 3x TIMES STEP *REPEAT",
                {},
                "ask ask step ask step ask step",
                0},
        RunCase{
            "count_with_plus_sign", "", "REPEAT +2 STEP *REPEAT", {}, "ask ask step ask step", 0},
        RunCase{"count_not_a_number", "", "REPEAT @x3 STEP *REPEAT", {}, "ask E-5", -5},
        RunCase{"count_is_the_closing_word", "", "REPEAT @*REPEAT", {}, "ask E-5", -5},
        RunCase{
            "count_beyond_32_bits", "", "REPEAT @2147483648 TIMES STEP *REPEAT", {}, "ask E-5", -5},
        RunCase{"count_far_beyond_32_bits",
                "",
                "REPEAT @99999999999999999999 STEP *REPEAT",
                {},
                "ask E-5",
                -5},
        RunCase{"largest_count_accepted",
                "",
                "REPEAT 2147483647 TIMES STEP *REPEAT",
                {},
                "ask ask step ask step ask",
                -64,
                3},
        RunCase{
            "empty_body_still_asks_each_pass", "", "REPEAT 3 *REPEAT", {}, "ask ask ask ask", 0},
        RunCase{"end_in_body_ends_the_pass",
                "",
                "REPEAT 2 STEP END LEFT *REPEAT RIGHT",
                {},
                "ask ask step ask step right",
                0},
        RunCase{"missing_closing_word", "", "STEP @REPEAT 3 STEP", {}, "ask step E-8", -8},
        RunCase{"stop_request_before_the_next_pass",
                "",
                "REPEAT 1000 TIMES STEP *REPEAT",
                {},
                "ask ask step ask step ask",
                -64,
                3}),
    CaseName);

// After IF or WHILE there has to be IS or ISNOT: another known word gives -6, an undefined one -3.
// A condition yields 1 for true, 2 for false or 0 for no value; IS accepts only 1 and ISNOT only
// 2, so a STEP used as condition leads to ELSE with both. A nonzero answer such as -5 counts as
// true. NAME tells whether the next word is known, without calling it. A user function gives the
// last value set in its body, so TRUE STEP FALSE is false. WHILE asks twice per pass, before the
// condition and before the body.
INSTANTIATE_TEST_SUITE_P(
    Conditions, Run,
    ::testing::Values(
        RunCase{"if_without_is", "", "IF @WALL THEN STEP *IF", {}, "ask E-6", -6},
        RunCase{"if_with_user_name_instead_of_is",
                "PROCEDURE p BEGIN END",
                "IF @p FREE *IF",
                {},
                "ask E-6",
                -6},
        RunCase{"if_with_undefined_word_instead_of_is", "", "IF @foo FREE *IF", {}, "ask E-3", -3},
        RunCase{"while_without_is", "", "WHILE @FREE DO STEP *WHILE", {}, "ask E-6", -6},
        RunCase{
            "if_is_free_true", "", "IF IS FREE THEN STEP *IF", {1}, "ask ask free? ask step", 0},
        RunCase{"if_is_free_false", "", "IF IS FREE THEN STEP *IF", {0}, "ask ask free?", 0},
        RunCase{"nonzero_answer_is_true",
                "",
                "IF IS WALL THEN STEP *IF",
                {-5},
                "ask ask wall? ask step",
                0},
        RunCase{"isnot_negates",
                "",
                "IF ISNOT BRICK THEN STEP ELSE LEFT *IF",
                {1},
                "ask ask brick? ask left",
                0},
        RunCase{"mark_condition", "", "IF IS MARK THEN STEP *IF", {1}, "ask ask mark? ask step", 0},
        RunCase{
            "name_of_nothing", "", "IF ISNOT NAME foo THEN STEP *IF", {}, "ask ask ask step", 0},
        RunCase{"name_of_a_command_does_not_call_it",
                "PROCEDURE foo BEGIN LEFT END",
                "IF ISNOT NAME foo THEN STEP *IF",
                {},
                "ask ask",
                0},
        RunCase{"name_of_a_keyword", "", "NAME step", {}, "ask", 1},
        RunCase{"name_at_the_very_end", "", "NAME", {}, "ask", 2},
        RunCase{"step_as_condition_yields_zero",
                "",
                "IF IS STEP THEN RIGHT ELSE LEFT *IF",
                {},
                "ask ask step ask left",
                0},
        RunCase{"zero_matches_neither_is_nor_isnot",
                "",
                "IF ISNOT STEP THEN RIGHT ELSE LEFT *IF",
                {},
                "ask ask step ask left",
                0},
        RunCase{"true_as_condition", "", "IF IS TRUE THEN STEP *IF", {}, "ask ask ask step", 0},
        RunCase{"end_as_condition_yields_zero",
                "",
                "IF IS END THEN STEP *IF RIGHT",
                {},
                "ask ask right",
                0},
        RunCase{"closing_word_as_condition", "", "IF IS @*IF", {}, "ask ask E-7", -7},
        RunCase{"user_condition_without_value",
                "FUNCTION z BEGIN STEP END",
                "WHILE IS z DO LEFT *WHILE WHILE ISNOT z DO LEFT *WHILE",
                {},
                "ask ask ask step ask ask step",
                0},
        RunCase{"last_value_of_body_counts",
                "FUNCTION f BEGIN TRUE STEP FALSE END",
                "IF IS f THEN LEFT ELSE RIGHT *IF",
                {},
                "ask ask ask step ask right",
                0},
        RunCase{"condition_keyword_in_body",
                "FUNCTION w BEGIN WALL END",
                "IF IS w THEN STEP *IF",
                {1},
                "ask ask ask wall? ask step",
                0},
        RunCase{"undefined_condition_word", "", "WHILE IS @foo DO *WHILE", {}, "ask ask E-3", -3},
        RunCase{"while_until_wall",
                "",
                "WHILE ISNOT WALL DO STEP *WHILE",
                {0, 0, 1},
                "ask ask wall? ask step ask wall? ask step ask wall?",
                0},
        RunCase{"while_yields_last_body_value",
                "PROCEDURE t BEGIN TRUE END",
                "WHILE IS FREE DO t *WHILE",
                {1, 0},
                "ask ask free? ask ask ask free?",
                1},
        RunCase{"stop_request_during_while",
                "",
                "WHILE ISNOT WALL DO STEP *WHILE",
                {},
                "ask ask wall? ask step ask wall? ask",
                -64,
                4}),
    CaseName);

// The search for a closing word counts only structures of its own kind, so a REPEAT closed in the
// middle of an inner IF does not change the level. The last ELSE on the level divides the
// branches: with two of them, a false condition runs RIGHT, while a true one does STEP and then
// fails on the first ELSE. The search does not stop at END either, so a WHILE in procedure a can
// be closed by the *WHILE in b. A missing *IF is reported before the condition is put to the
// world.
INSTANTIATE_TEST_SUITE_P(
    Structures, Run,
    ::testing::Values(
        RunCase{"else_after_inner_if_belongs_to_outer_false",
                "",
                "IF IS FREE THEN IF IS FREE THEN STEP *IF LEFT ELSE RIGHT *IF",
                {0},
                "ask ask free? ask right",
                0},
        RunCase{"else_after_inner_if_belongs_to_outer_true",
                "",
                "IF IS FREE THEN IF IS FREE THEN STEP *IF LEFT ELSE RIGHT *IF",
                {1, 1},
                "ask ask free? ask ask free? ask step left",
                0},
        RunCase{"last_else_separates_true",
                "",
                "IF IS FREE THEN STEP @ELSE LEFT ELSE RIGHT *IF",
                {1},
                "ask ask free? ask step E-7",
                -7},
        RunCase{"last_else_separates_false",
                "",
                "IF IS FREE THEN STEP ELSE LEFT ELSE RIGHT *IF",
                {0},
                "ask ask free? ask right",
                0},
        RunCase{"other_structures_do_not_disturb_the_level",
                "",
                "IF IS FREE THEN REPEAT 1 IF IS FREE THEN *REPEAT *IF ELSE LEFT *IF",
                {0},
                "ask ask free? ask left",
                0},
        RunCase{"if_without_closing_word", "", "@IF IS FREE THEN STEP", {}, "ask E-8", -8},
        RunCase{"while_closed_in_a_later_definition",
                "PROCEDURE a BEGIN WHILE IS FREE DO STEP END PROCEDURE b BEGIN *WHILE END",
                "a",
                {1, 0},
                "ask ask ask free? ask step ask free?",
                0},
        RunCase{"end_in_branch_ends_only_the_branch",
                "",
                "IF IS FREE THEN STEP END LEFT *IF RIGHT",
                {1},
                "ask ask free? ask step right",
                0}),
    CaseName);

// Definitions are collected when the program is loaded, so a procedure may call one defined
// further down, and one written inside another's body can be called as well. Text between
// definitions is never run. A name already taken, by a definition or a keyword and in whatever
// case, is reported during loading as -4 at the word after the name; the command then makes one
// ask and yields -64. A PROCEDURE at the very end defines an empty name, which a command of blanks
// calls instead of failing with -3.
INSTANTIATE_TEST_SUITE_P(
    Definitions, Run,
    ::testing::Values(
        RunCase{"text_between_definitions_never_runs",
                "STEP PROCEDURE a BEGIN LEFT END RIGHT",
                "a",
                {},
                "ask ask left",
                0},
        RunCase{"call_before_definition",
                "PROCEDURE a BEGIN b END PROCEDURE b BEGIN LEFT END",
                "a a",
                {},
                "ask ask ask left ask ask left",
                0},
        RunCase{"command_yields_its_body_value",
                "PROCEDURE t BEGIN TRUE END",
                "t STEP",
                {},
                "ask ask step",
                1},
        RunCase{
            "trailing_procedure_defines_an_empty_name", "STEP PROCEDURE", "   ", {}, "ask ask", 0},
        RunCase{"definition_inside_a_body",
                "PROCEDURE a BEGIN PROCEDURE b BEGIN LEFT END",
                "b",
                {},
                "ask ask left",
                0},
        RunCase{"duplicate_names_in_mixed_case",
                "PROCEDURE Turn BEGIN LEFT END FUNCTION tURN @BEGIN RIGHT END",
                "Turn",
                {},
                "E-4 ask",
                -64},
        RunCase{
            "user_name_like_a_keyword", "PROCEDURE step @BEGIN END", "LEFT", {}, "E-4 ask", -64},
        RunCase{
            "command_named_by_a_key", "PROCEDURE _Q_ BEGIN STEP END", "_q_", {}, "ask ask step", 0},
        RunCase{"missing_key_command", "", "@_Q_", {}, "ask E-3", -3}),
    CaseName);

}  // namespace
