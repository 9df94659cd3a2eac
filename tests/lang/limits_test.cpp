/*
 * Drives the interpreter to its nesting limit and through malformed or very large texts, then
 * checks the result code and the errors the host was told about. RunText builds an interpreter
 * over a CountingWorld and hands back the result together with that world, so the counters can be
 * read after the interpreter is gone. RunOnRunThread does the same on a thread with a chosen stack
 * size. Error places are raw pointers into the program or command text, so a test that compares
 * them must keep that text alive.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <memory>
#include <string>

#include "lang/interpreter.h"
#include "tests/lang/sanitizers.h"
#include "tests/lang/scriptedworld.h"

namespace {

// Counts requests without tracing them, answers every condition with `conditions`, and stops
// the run after an error or after `requestLimit` requests. Notes the deepest stack address
// seen at each depth, for the bytes a nesting level takes.
class CountingWorld : public InterpreterHost {
  public:
    int conditions = 1;
    // Backstop for loops with no end of their own. It is tested just when the interpreter asks
    // whether to go on, so other requests can still arrive after it is reached.
    long requestLimit = 10'000'000;

    long requests = 0;
    long steps = 0;
    std::vector<std::pair<int, const char*>> errors;
    const CInterpreter* interpreter = nullptr;
    int deepest = 0;
    // Zero means depth one has not been seen yet, so the first question at that depth is the one
    // kept.
    std::uintptr_t stackAtDepthOne = 0;
    std::uintptr_t stackAtDeepest = 0;

    int SendToHost(int code, const char* place) override {
        ++requests;
        if (code < 0) {
            errors.emplace_back(code, place);
            return 0;
        }
        if (code == kHostStep) {
            ++steps;
        }
        if (code == kHostAskContinue) {
            // The address of a local stands in for the stack pointer. Both samples are taken in
            // this same function, so its own frame cancels out when they are subtracted.
            const char here = 0;
            const auto address = reinterpret_cast<std::uintptr_t>(&here);
            const int depth = interpreter ? interpreter->Depth() : 0;
            if (depth == 1 && stackAtDepthOne == 0) {
                stackAtDepthOne = address;
            }
            // Strictly deeper, so the sample belongs to the first arrival at a depth and later
            // visits leave it alone.
            if (depth > deepest) {
                deepest = depth;
                stackAtDeepest = address;
            }
            return errors.empty() && requests < requestLimit ? 0 : kStopAnswer;
        }
        // Codes in this closed range count as conditions and get the fixed answer; other requests
        // get 1.
        return code >= kHostIsFree && code <= kHostIsBrick ? conditions : 1;
    }
};

// The world lives on the heap so that its address stays the same when the Outcome is moved, since
// the interpreter and host refer to each other by pointer.
struct Outcome {
    int result = 0;
    std::unique_ptr<CountingWorld> world;
};

// The host is set before the program is loaded, so errors found while loading are recorded too.
// The load result itself is dropped: after a load error the first question of ExecuteBlock is
// answered with kStopAnswer.
Outcome RunText(const std::string& program, const std::string& command, int conditions = 1) {
    Outcome out;
    out.world = std::make_unique<CountingWorld>();
    out.world->conditions = conditions;
    const KeywordTable keywords = BuiltinKeywordTable();
    CInterpreter interpreter(keywords);
    interpreter.SetHost(out.world.get());
    // Needed before ExecuteBlock, because the depth is read through this pointer while a question
    // is answered. It is valid just for the run, as the interpreter is a local.
    out.world->interpreter = &interpreter;
    interpreter.LoadProgram(program.c_str());
    out.result = interpreter.ExecuteBlock(command.c_str(), nullptr, kBlockLow, kBlockHigh);
    return out;
}

// Runs on a thread with the stack the main window gives its run thread.
Outcome RunOnRunThread(const std::string& program, const std::string& command) {
    Outcome out;
    std::unique_ptr<QThread> thread(QThread::create([&] { out = RunText(program, command); }));
    // Must come before start(), since the size is used when the thread is created.
    thread->setStackSize(static_cast<uint>(kRunThreadStackBytes));
    thread->start();
    // The lambda holds references to the locals and parameters here, so the function may not
    // return before the thread is done.
    thread->wait();
    return out;
}

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

TEST(DepthLimit, RecursionIsRefusedAtTheFourThousandNinetySixthBlockOnTheName) {
    const std::string program = "PROCEDURE a BEGIN a END";
    const Outcome out = RunOnRunThread(program, "a");
    EXPECT_EQ(out.result, kErrorTooDeep);
    ASSERT_EQ(out.world->errors.size(), 1u);
    EXPECT_EQ(out.world->errors[0].first, kErrorTooDeep);
    // The command is depth 1 and the first body of a is depth 2, so 4095 blocks get to ask their
    // question and the 4096th is refused before asking.
    EXPECT_EQ(out.world->deepest, 4095);
    EXPECT_EQ(out.world->requests, 4095 + 1) << "one question per block, then the report";
}

TEST(DepthLimit, ErrorPointsAtTheCalledNameInsideTheBody) {
    ScriptedWorld world;
    const KeywordTable keywords = BuiltinKeywordTable();
    CInterpreter interpreter(keywords);
    interpreter.SetHost(&world);
    const std::string program = "PROCEDURE a BEGIN a END";
    interpreter.LoadProgram(program.c_str());
    interpreter.ExecuteBlock("a", nullptr, kBlockLow, kBlockHigh);
    ASSERT_EQ(world.errors.size(), 1u);
    // "PROCEDURE " takes 10 bytes, "a " 2 and "BEGIN " 6, which puts the inner a at offset 18.
    EXPECT_EQ(world.errors[0].second, interpreter.ProgramText() + 18);
}

// The deepest legal nestings, each with other frames between its blocks. '@' marks the word the
// refused block was to start from: the called name, the first word of a body, and for a
// condition the word after it, where the cursor stands while a condition is read.
struct DeepCase {
    const char* name;
    const char* program;
    const char* command;
};

class DeepNesting : public ::testing::TestWithParam<DeepCase> {};

TEST_P(DeepNesting, FitsTheRunThreadStackAndEndsWithOneError) {
    const DeepCase& c = GetParam();
    std::string program = c.program;
    const std::size_t mark = program.find('@');
    ASSERT_NE(mark, std::string::npos);
    // Once the mark is out, its old offset is the offset of the word behind it, as in "BEGIN @a",
    // where it becomes the place of a.
    program.erase(mark, 1);
    const Outcome out = RunOnRunThread(program, c.command);
    EXPECT_EQ(out.result, kErrorTooDeep);
    ASSERT_EQ(out.world->errors.size(), 1u);
    // Compares addresses, not spellings, so the same word elsewhere in the text would not pass.
    EXPECT_EQ(out.world->errors[0].second, program.c_str() + mark);
    EXPECT_EQ(out.world->deepest, 4095);
    // Depths 1 to 4095 have 4094 steps between them, hence the divisor. The subtraction is
    // unsigned and expects a stack that grows downwards.
    const double perLevel =
        static_cast<double>(out.world->stackAtDepthOne - out.world->stackAtDeepest) /
        (out.world->deepest - 1);
    RecordProperty("stack_bytes_per_level", static_cast<int>(perLevel));
    if (!kSanitized) {
        // Half the stack stays spare for the host's own frames and for compilers to come.
        EXPECT_LT(perLevel * 4096, kRunThreadStackBytes / 2) << perLevel << " bytes per level";
    }
}

// Which block is refused follows from the levels per round. In "structures" the body of a, the IF
// part, the WHILE part and the REPEAT body take depths 2, 3, 4 and 5, and the next call takes 6;
// 4096 divides by 4, so a WHILE condition is refused with the cursor on DO. The "else_branches"
// round takes three levels, and 4096 leaves 1 when divided by 3, like depth 4, the condition IS c.
// Changing a command shifts these depths and moves the mark.
INSTANTIATE_TEST_SUITE_P(
    Chains, DeepNesting,
    ::testing::Values(
        DeepCase{"calls", "PROCEDURE a BEGIN @a END", "a"},
        DeepCase{"structures",
                 "PROCEDURE a BEGIN IF IS FREE THEN WHILE IS FREE @DO REPEAT 2 TIMES a *REPEAT "
                 "*WHILE *IF END",
                 "a"},
        DeepCase{"repeat_bodies", "PROCEDURE a BEGIN REPEAT 2 @TIMES a *REPEAT END",
                 "REPEAT 1 a *REPEAT"},
        DeepCase{"conditions", "FUNCTION c BEGIN IF IS c @THEN TRUE *IF END",
                 "WHILE IS c DO STEP *WHILE"},
        DeepCase{"else_branches",
                 "FUNCTION c BEGIN IF ISNOT FREE THEN ELSE IF IS c @THEN *IF *IF END", "c"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadInput {
    const char* name;
    std::string program;
    std::string command;
    int result;
    int conditions = 1;
};

class BadText : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadText, EndsWithAResultOrOneError) {
    const BadInput& c = GetParam();
    const Outcome out = RunOnRunThread(c.program, c.command);
    EXPECT_EQ(out.result, c.result);
    EXPECT_LE(out.world->errors.size(), 1u);
    // kStopAnswer comes from the host and is no reported error, so such a case may have an empty
    // list.
    if (c.result < 0 && c.result != kStopAnswer) {
        ASSERT_EQ(out.world->errors.size(), 1u);
        EXPECT_EQ(out.world->errors[0].first, c.result);
    }
}

// An unclosed IF is refused before its condition or body opens a block, so 100000 of them give a
// missing end, while the closed ones run into the depth limit. The repeated definition is reported
// during loading, and the run that follows is then stopped at its first question. The endless loop
// ends through requestLimit.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadText,
    ::testing::Values(
        BadInput{"only_separators", "\r\n\t ", "\t\r\n ", kErrorUndefinedWord},
        BadInput{"keyword_at_the_very_end_if", "", "STEP IF", kErrorNoStructureEnd},
        BadInput{"keyword_at_the_very_end_name", "", "NAME", kResultFalse},
        BadInput{"keyword_at_the_very_end_procedure", "PROCEDURE", "", kResultNone},
        BadInput{"keyword_at_the_very_end_repeat", "", "REPEAT", kErrorNoStructureEnd},
        BadInput{"closing_words_only", "", "*IF *WHILE", kErrorMisplacedWord},
        BadInput{"unbalanced_closes_before", "", "*IF IF IS FREE THEN *IF", kErrorMisplacedWord},
        BadInput{"high_bytes", "PROCEDURE \x80\xFF BEGIN STEP END", "\x80\xFF \xFE",
                 kErrorUndefinedWord},
        BadInput{"hundred_thousand_nested_ifs", "",
                 Repeat("IF IS FREE THEN ", 100000) + "STEP" + Repeat(" *IF", 100000),
                 kErrorTooDeep},
        BadInput{"hundred_thousand_unclosed_ifs", "", Repeat("IF IS FREE THEN ", 100000),
                 kErrorNoStructureEnd},
        BadInput{"hundred_thousand_nested_ifs_in_the_program",
                 "PROCEDURE p " + Repeat("IF IS FREE THEN ", 100000) + "STEP" +
                     Repeat(" *IF", 100000) + " END",
                 "p", kErrorTooDeep},
        BadInput{"ten_megabytes_of_steps", "", Repeat("STEP ", 2'000'000), kResultNone},
        BadInput{"ten_megabytes_in_one_word", "", std::string(10'000'000, 'S'),
                 kErrorUndefinedWord},
        BadInput{"one_name_defined_half_a_million_times", Repeat("PROCEDURE p BEGIN END ", 500'000),
                 "p", kStopAnswer},
        BadInput{"endless_loop_is_stopped", "", "WHILE IS FREE DO *WHILE", kStopAnswer}),
    [](const auto& info) { return std::string(info.param.name); });

// A flat text is a single block however long it is, so the test's own thread has stack enough. The
// step count shows what the result code cannot: that no word was skipped.
TEST(BadText, TenMegabytesOfStepsAreAllCarriedOut) {
    const Outcome out = RunText("", Repeat("STEP ", 2'000'000));
    EXPECT_EQ(out.world->steps, 2'000'000);
}

}  // namespace
