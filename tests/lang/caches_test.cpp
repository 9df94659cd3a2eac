/*
 * Checks that the interpreter's caches change nothing that a run shows, by giving the same texts
 * and answers to several interpreters and comparing requests, errors, results, cursors and word
 * counts. The first test makes random programs and commands from a seeded generator and tries them
 * under several keyword tables. The second uses one long chain of definitions to crowd the store
 * of block plans. CInterpreter is held against SlotInterpreter in both, and against
 * PlainInterpreter where no word limit is set. Each interpreter has its own world, so one run
 * cannot use up or overwrite what another needs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "lang/interpreter.h"
#include "tests/lang/plaininterpreter.h"
#include "tests/lang/scriptedworld.h"
#include "tests/lang/slotrun.h"

namespace {

// The vocabulary holds this name and also its first 31 letters followed by 'x', so two names agree
// for 31 letters and part at the 32nd. It must stay above kVocabulary, which is built from it.
const std::string kLongName(40, 'L');

// Words that make structures, definitions, calls and odd words meet in every order.
const std::vector<std::string> kVocabulary = {
    "IF",         "if",     "*IF",      "ELSE",      "else",     "THEN",
    "WHILE",      "*WHILE", "*while",   "DO",        "REPEAT",   "*REPEAT",
    "TIMES",      "2",      "3",        "0",         "-1",       "2x",
    "4294967299", "BEGIN",  "END",      "end",       "TRUE",     "FALSE",
    "IS",         "ISNOT",  "isnot",    "NAME",      "WALL",     "FREE",
    "MARK",       "BRICK",  "STEP",     "step",      "LEFT",     "PUT",
    "CHECK",      "FAST",   "SLOW",     "PROCEDURE", "FUNCTION", "a",
    "A",          "b",      "c",        "undefined", kLongName,  kLongName.substr(0, 31) + "x",
    "\xE1rv",     "\xC1RV", "\x80\xFF", "STEP;",     "IFX",      "*IFX"};
// The single blank is listed twice to make it the likeliest gap; tabs and line ends still come up
// often enough to move the words about.
const std::vector<std::string> kGaps = {" ", " ", "\t", "\r\n", "\n  "};

// `name` goes into the failure message, to tell which spellings a failing program was run with.
struct Tables {
    const char* name;
    KeywordTable table;
};

std::vector<Tables> KeywordTables() {
    std::vector<Tables> tables = {{"builtin", BuiltinKeywordTable()}};
    KeywordTable accented = BuiltinKeywordTable();
    // This spelling begins with a byte outside ASCII and is also in the vocabulary, next to its
    // capital form "\xC1RV", so random texts contain both.
    accented[kStep] = "\xE1rv";
    // With IF spelled HA, the "IF" and "*IF" that RandomStatements writes are no longer keywords
    // under this table, and structures fall apart into ordinary words.
    accented[kIf] = "HA";
    accented[kEndIf] = "*HA";
    tables.push_back({"accented", accented});
    KeywordTable oneLetter;
    for (int i = 0; i < kKeywordCount; ++i) {
        // Index 0 gives "A" and index 25 "Z"; from 26 on a second byte follows, so index 26 gives
        // "A{". The later words thus begin with the whole of an earlier keyword.
        oneLetter[i] = std::string(1, static_cast<char>('A' + i % 26)) +
                       (i < 26 ? "" : std::string(1, static_cast<char>('a' + i)));
    }
    tables.push_back({"one_letter", oneLetter});
    KeywordTable empty = BuiltinKeywordTable();
    empty[kTimes] = "";
    tables.push_back({"empty_times", empty});
    KeywordTable clash = BuiltinKeywordTable();
    // WHILE is now IF in small letters. Which of the two wins matters less than that the
    // interpreters settle it alike.
    clash[kWhile] = "if";
    tables.push_back({"clash", clash});
    return tables;
}

// The names a, b and c may or may not be defined by a random program, "zz" is not in the
// vocabulary, and STEP is a statement where a condition belongs.
const std::vector<std::string> kConditions = {"WALL",  "FREE", "MARK", "NAME a", "NAME zz", "TRUE",
                                              "FALSE", "a",    "b",    "STEP",   "c"};

// Mostly well-formed statements, nested up to `depth`, with a stray word now and then.
std::string RandomStatements(std::mt19937& random, int depth) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 4);
    for (int s = 0; s < count; ++s) {
        // With depth left, 0 to 7 is drawn: 0 and 1 make an IF, 2 a WHILE, 3 a REPEAT, and the
        // other half a single word. At depth 0 the draw is 5 to 7, which gives just words and ends
        // the recursion.
        const auto pick = depth > 0 ? random() % 8 : 5 + random() % 3;
        const std::string is = random() % 2 ? "IS " : "ISNOT ";
        const std::string condition = kConditions[random() % kConditions.size()] + " ";
        if (pick == 0 || pick == 1) {
            text += "IF " + is + condition + "THEN " + RandomStatements(random, depth - 1);
            // Writes zero, one or two ELSE parts, so an IF with a second ELSE is tried as well.
            for (auto e = random() % 3; e > 0; --e) {
                text += "ELSE " + RandomStatements(random, depth - 1);
            }
            text += "*IF ";
        } else if (pick == 2) {
            text +=
                "WHILE " + is + condition + "DO " + RandomStatements(random, depth - 1) + "*WHILE ";
        } else if (pick == 3) {
            // The count runs from 0 to 3, so some bodies are to be skipped altogether.
            text += "REPEAT " + std::to_string(random() % 4) + " TIMES " +
                    RandomStatements(random, depth - 1) + "*REPEAT ";
        } else {
            text += kVocabulary[random() % kVocabulary.size()] + kGaps[random() % kGaps.size()];
        }
    }
    return text;
}

// Without `definitions` no procedure or function is built on purpose, but the words PROCEDURE and
// FUNCTION can still turn up as strays from the vocabulary.
std::string RandomText(std::mt19937& random, bool definitions) {
    std::string text = random() % 3 == 0 ? " " : "";
    const int pieces = 1 + static_cast<int>(random() % 8);
    for (int piece = 0; piece < pieces; ++piece) {
        if (definitions && random() % 3 != 0) {
            text += random() % 2 ? "PROCEDURE " : "FUNCTION ";
            text += kVocabulary[random() % kVocabulary.size()] + " BEGIN ";
            // About one definition in four lacks its END and runs on into whatever follows.
            text += RandomStatements(random, 3) + (random() % 4 ? "END " : "");
        } else if (random() % 2) {
            text += RandomStatements(random, 3);
        } else {
            text += kVocabulary[random() % kVocabulary.size()] + kGaps[random() % kGaps.size()];
        }
    }
    // Sometimes the text ends in the middle of a word.
    if (random() % 2) {
        text += kVocabulary[random() % kVocabulary.size()];
    }
    return text;
}

struct Outcome {
    std::string trace;
    std::vector<std::pair<int, const char*>> errors;
    int result;
};

// The cached and slot interpreters load a program once and run three commands on it, so later runs
// can meet what earlier ones left in the caches. The plain interpreter is made anew for each
// command.
TEST(Caches, GiveTheAnswersOfThePlainWordByWordRun) {
    std::mt19937 random(20030822);
    for (const Tables& tables : KeywordTables()) {
        for (int round = 0; round < 500; ++round) {
            const std::string program = RandomText(random, true);
            std::vector<int> answers;
            for (int i = 0; i < 64; ++i) {
                // The answers are 0, 1 or 2, and about one in five is lowered by 5, giving -5 to
                // -3, so negative answers are met too.
                answers.push_back(static_cast<int>(random() % 3) - (random() % 5 == 0 ? 5 : 0));
            }
            // One interpreter runs several command texts, the last two from one buffer. The
            // same run through the slots, past every cache and shortcut, must also leave the
            // cursor at each request where the cached one does and count the same words,
            // under a word limit that ends it part way through in some rounds.
            const std::int64_t limit = round % 4 == 3 ? static_cast<std::int64_t>(random() % 200)
                                                      : std::numeric_limits<std::int64_t>::max();
            CursorWorld cachedWorld;
            CInterpreter cached(tables.table);
            // World and interpreter refer to each other: the interpreter sends its requests to the
            // world, and the world needs the interpreter to note its cursor.
            cachedWorld.interpreter = &cached;
            cached.SetHost(&cachedWorld);
            cached.SetWordLimit(limit);
            CursorWorld slotWorld;
            SlotInterpreter throughSlots(tables.table);
            slotWorld.interpreter = &throughSlots;
            throughSlots.SetHost(&slotWorld);
            throughSlots.SetWordLimit(limit);
            ScriptedWorld plainLoadWorld;
            PlainInterpreter plainLoad(tables.table, plainLoadWorld);
            // Loading is compared with the plain interpreter before anything runs, so a difference
            // in the definitions is not mistaken for one in execution.
            ASSERT_EQ(cached.LoadProgram(program.c_str()), plainLoad.LoadProgram(program.c_str()))
                << program;
            ASSERT_EQ(cachedWorld.errors, plainLoadWorld.errors) << program;
            throughSlots.LoadProgram(program.c_str());
            std::string buffer;
            for (int run = 0; run < 3; ++run) {
                const std::string command = RandomText(random, false);
                // Copies the closing zero byte too. Reusing the buffer lets two different commands
                // lie at the same address, where a cache that went by the address alone would
                // replay the earlier one.
                buffer.assign(command.c_str(), command.size() + 1);
                const char* text = run == 0 ? command.c_str() : buffer.c_str();
                // A fresh world drops the records of the previous run, and with them the pointer
                // to the interpreter, which is therefore set again.
                cachedWorld = CursorWorld{};
                cachedWorld.interpreter = &cached;
                cachedWorld.answers.assign(answers.begin(), answers.end());
                // Random loops may have no end of their own; the stop after 300 questions ends
                // those that keep asking.
                cachedWorld.stopAfterAsks = 300;
                slotWorld = cachedWorld;
                // The copy above still points at the cached interpreter; left so, the slot run
                // would record the other one's cursors.
                slotWorld.interpreter = &throughSlots;
                ScriptedWorld plainWorld = cachedWorld;
                PlainInterpreter plain(tables.table, plainWorld);
                plain.LoadProgram(program.c_str());
                // This world has just been through a load of its own. What the load recorded is
                // cleared so that the comparison covers the command alone.
                plainWorld.trace.clear();
                plainWorld.errors.clear();
                plainWorld.running = true;

                const int expected = plain.ExecuteBlock(text, nullptr);
                const int result = cached.ExecuteBlock(text, nullptr, kBlockLow, kBlockHigh);
                const int slotResult =
                    throughSlots.ExecuteBlock(text, nullptr, kBlockLow, kBlockHigh);
                const std::string where = std::string(tables.name) + " limit " +
                                          std::to_string(limit) + "\nprogram: " + program +
                                          "\ncommand: " + text;
                ASSERT_EQ(cachedWorld.Trace(), slotWorld.Trace()) << where;
                ASSERT_EQ(cachedWorld.errors, slotWorld.errors) << where;
                ASSERT_EQ(cachedWorld.cursors, slotWorld.cursors) << where;
                ASSERT_EQ(cached.Cursor(), throughSlots.Cursor()) << where;
                ASSERT_EQ(result, slotResult) << where;
                ASSERT_EQ(cached.WordsExecuted(), throughSlots.WordsExecuted()) << where;
                // The plain interpreter is given no word limit, so it is comparable just in the
                // three rounds of four that run without one.
                if (limit == std::numeric_limits<std::int64_t>::max()) {
                    ASSERT_EQ(cachedWorld.Trace(), plainWorld.Trace()) << where;
                    ASSERT_EQ(cachedWorld.errors, plainWorld.errors) << where;
                    ASSERT_EQ(result, expected) << where;
                }
            }
        }
    }
}

// More blocks than the interpreter keeps plans for, each definition's body held by its run while
// the definitions below it run, and every body run again from its plan: blocks that find their
// slot taken run word by word, with the same requests, cursors and counts. The WHILE's condition
// is asked again after a body that starts every block of the program.
TEST(Caches, GiveTheSameRunWhenBlocksOutnumberTheirPlans) {
    constexpr int kDefinitions = 700;
    std::string program = "FUNCTION marked BEGIN MARK END\r\nPROCEDURE p0 BEGIN STEP END\r\n";
    for (int i = 1; i < kDefinitions; ++i) {
        // Each definition ends by calling the one before it, so a call of p699 goes down to p0
        // with all the bodies above still unfinished. Besides its body, each from p1 on brings a
        // loop body, two IF branches and a WHILE body.
        program += "PROCEDURE p" + std::to_string(i) +
                   " BEGIN REPEAT 2 TIMES LEFT IF IS WALL THEN RIGHT ELSE NAME p0 *IF *REPEAT " +
                   "WHILE IS MARK DO STEP *WHILE p" + std::to_string(i - 1) + " END\r\n";
    }
    const std::string last = "p" + std::to_string(kDefinitions - 1);
    // The chain is run as a loop body for as long as `marked` holds, then once by itself and three
    // times in a REPEAT, so at least four full passes are asked for.
    const std::string command =
        "WHILE IS marked DO " + last + " *WHILE " + last + " REPEAT 3 TIMES " + last + " *REPEAT";
    std::mt19937 random(26122026);
    std::deque<int> answers;
    for (int i = 0; i < 100000; ++i) {
        // About one answer in three is yes, so the WHILE loops are entered but soon end.
        answers.push_back(random() % 3 == 0 ? 1 : 0);
    }
    const KeywordTable keywords = BuiltinKeywordTable();
    // The finite limits are meant to cut the same run at two different depths, where cursor and
    // count must agree as well.
    for (const std::int64_t limit :
         {std::numeric_limits<std::int64_t>::max(), std::int64_t{12345}, std::int64_t{40000}}) {
        SCOPED_TRACE(limit);
        CInterpreter direct(keywords);
        SlotInterpreter throughSlots(keywords);
        const SlotRun a = RunThrough(direct, program.c_str(), command.c_str(), answers, -1, limit);
        const SlotRun b =
            RunThrough(throughSlots, program.c_str(), command.c_str(), answers, -1, limit);
        EXPECT_EQ(a.trace, b.trace);
        EXPECT_EQ(a.errors, b.errors);
        EXPECT_EQ(a.cursors, b.cursors);
        EXPECT_EQ(a.finalCursor, b.finalCursor);
        EXPECT_EQ(a.result, b.result);
        EXPECT_EQ(a.words, b.words);
        if (limit == std::numeric_limits<std::int64_t>::max()) {
            ScriptedWorld plainWorld;
            plainWorld.answers = answers;
            PlainInterpreter plain(keywords, plainWorld);
            plain.LoadProgram(program.c_str());
            EXPECT_EQ(plain.ExecuteBlock(command.c_str(), nullptr), a.result);
            EXPECT_EQ(plainWorld.Trace(), a.trace);
            // An error would end the run early and leave little to compare; this shows that the
            // long program is carried through without one.
            EXPECT_TRUE(a.errors.empty());
        }
    }
}

}  // namespace
