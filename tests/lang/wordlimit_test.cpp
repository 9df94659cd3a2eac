#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>

#include "lang/interpreter.h"
#include "tests/lang/scriptedworld.h"

namespace {

// A program, the command that runs it, the answers of its conditions, and the words it carries
// out: each statement word each time (a body's END too), and a loop's closing word each pass.
struct WordCase {
    const char* name;
    const char* program;
    const char* command;
    std::deque<int> answers;
    long long words;
};

struct Ran {
    int result = 0;
    long long words = 0;
    bool stopped = false;
    ScriptedWorld world;
};

Ran RunWithLimit(const WordCase& c, std::optional<long long> limit) {
    Ran ran;
    ran.world.answers = c.answers;
    const KeywordTable keywords = BuiltinKeywordTable();
    CInterpreter interpreter(keywords);
    interpreter.SetHost(&ran.world);
    if (limit) {
        interpreter.SetWordLimit(*limit);
    }
    interpreter.LoadProgram(c.program);
    ran.result = interpreter.ExecuteBlock(c.command, nullptr, kBlockLow, kBlockHigh);
    ran.words = interpreter.WordsExecuted();
    ran.stopped = interpreter.StoppedByWordLimit();
    return ran;
}

class WordLimit : public ::testing::TestWithParam<WordCase> {};

// A run of exactly the limit ends as it would without one; one word fewer stops it with the
// stop answer before that word, with no error and nothing of the word carried out.
TEST_P(WordLimit, ARunOfTheLimitEndsAndOneWordLessStopsIt) {
    const WordCase& c = GetParam();
    const Ran free = RunWithLimit(c, std::nullopt);
    ASSERT_GE(free.result, 0);
    EXPECT_EQ(free.words, c.words);
    EXPECT_FALSE(free.stopped);

    const Ran exact = RunWithLimit(c, c.words);
    EXPECT_EQ(exact.result, free.result);
    EXPECT_FALSE(exact.stopped);
    EXPECT_EQ(exact.world.trace, free.world.trace);

    const Ran over = RunWithLimit(c, c.words - 1);
    EXPECT_EQ(over.result, kStopAnswer);
    EXPECT_TRUE(over.stopped);
    EXPECT_TRUE(over.world.errors.empty());
    const std::vector<std::string>& full = free.world.trace;
    const std::vector<std::string>& cut = over.world.trace;
    ASSERT_LE(cut.size(), full.size());
    EXPECT_TRUE(std::equal(cut.begin(), cut.end(), full.begin()));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, WordLimit,
    ::testing::Values(
        WordCase{"Straight", "", "LEFT STEP RIGHT", {}, 3},
        WordCase{"RepeatCountsTimesAndTheClosingWordEachPass",
                 "",
                 "REPEAT 3 TIMES LEFT *REPEAT",
                 {},
                 10},
        WordCase{"EmptyRepeatCountsEachPass", "", "REPEAT 5 *REPEAT", {}, 6},
        WordCase{"CommandCountsItsNameBeginAndEnd", "PROCEDURE a BEGIN LEFT END", "a a", {}, 8},
        WordCase{"IfTakesTheThenBranch", "", "IF IS WALL THEN LEFT ELSE RIGHT *IF", {1}, 4},
        WordCase{"IfTakesTheElseBranch", "", "IF IS WALL THEN LEFT ELSE RIGHT *IF", {0}, 3},
        WordCase{"WhileCountsItsConditionEachTime", "", "WHILE IS FREE DO STEP *WHILE", {1, 1}, 10},
        WordCase{"EmptyWhileCountsEachPass", "", "WHILE IS FREE DO *WHILE", {1, 1, 1}, 11},
        WordCase{"Recursion",
                 "PROCEDURE down BEGIN IF IS FREE THEN STEP down *IF END",
                 "down",
                 {1, 1},
                 19}),
    [](const auto& info) { return std::string(info.param.name); });

// A loop that asks for nothing at all still ends at the limit.
TEST(WordLimit, StopsALoopThatAsksForNoOperation) {
    const WordCase endless{"", "", "REPEAT 2000000000 *REPEAT", {}, 0};
    const Ran ran = RunWithLimit(endless, 1000);
    EXPECT_EQ(ran.result, kStopAnswer);
    EXPECT_TRUE(ran.stopped);
    EXPECT_EQ(ran.words, 1001);
}

}  // namespace
