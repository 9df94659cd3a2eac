#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lang/interpreter.h"
#include "tests/lang/plaininterpreter.h"
#include "tests/lang/scriptedworld.h"

namespace {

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
const std::vector<std::string> kGaps = {" ", " ", "\t", "\r\n", "\n  "};

struct Tables {
    const char* name;
    KeywordTable table;
};

std::vector<Tables> KeywordTables() {
    std::vector<Tables> tables = {{"builtin", BuiltinKeywordTable()}};
    KeywordTable accented = BuiltinKeywordTable();
    accented[kStep] = "\xE1rv";
    accented[kIf] = "HA";
    accented[kEndIf] = "*HA";
    tables.push_back({"accented", accented});
    KeywordTable oneLetter;
    for (int i = 0; i < kKeywordCount; ++i) {
        oneLetter[i] = std::string(1, static_cast<char>('A' + i % 26)) +
                       (i < 26 ? "" : std::string(1, static_cast<char>('a' + i)));
    }
    tables.push_back({"one_letter", oneLetter});
    KeywordTable empty = BuiltinKeywordTable();
    empty[kTimes] = "";
    tables.push_back({"empty_times", empty});
    KeywordTable clash = BuiltinKeywordTable();
    clash[kWhile] = "if";
    tables.push_back({"clash", clash});
    return tables;
}

const std::vector<std::string> kConditions = {"WALL",  "FREE", "MARK", "NAME a", "NAME zz", "TRUE",
                                              "FALSE", "a",    "b",    "STEP",   "c"};

// Mostly well-formed statements, nested up to `depth`, with a stray word now and then.
std::string RandomStatements(std::mt19937& random, int depth) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 4);
    for (int s = 0; s < count; ++s) {
        const auto pick = depth > 0 ? random() % 8 : 5 + random() % 3;
        const std::string is = random() % 2 ? "IS " : "ISNOT ";
        const std::string condition = kConditions[random() % kConditions.size()] + " ";
        if (pick == 0 || pick == 1) {
            text += "IF " + is + condition + "THEN " + RandomStatements(random, depth - 1);
            for (auto e = random() % 3; e > 0; --e) {
                text += "ELSE " + RandomStatements(random, depth - 1);
            }
            text += "*IF ";
        } else if (pick == 2) {
            text +=
                "WHILE " + is + condition + "DO " + RandomStatements(random, depth - 1) + "*WHILE ";
        } else if (pick == 3) {
            text += "REPEAT " + std::to_string(random() % 4) + " TIMES " +
                    RandomStatements(random, depth - 1) + "*REPEAT ";
        } else {
            text += kVocabulary[random() % kVocabulary.size()] + kGaps[random() % kGaps.size()];
        }
    }
    return text;
}

std::string RandomText(std::mt19937& random, bool definitions) {
    std::string text = random() % 3 == 0 ? " " : "";
    const int pieces = 1 + static_cast<int>(random() % 8);
    for (int piece = 0; piece < pieces; ++piece) {
        if (definitions && random() % 3 != 0) {
            text += random() % 2 ? "PROCEDURE " : "FUNCTION ";
            text += kVocabulary[random() % kVocabulary.size()] + " BEGIN ";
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

TEST(Caches, GiveTheAnswersOfThePlainWordByWordRun) {
    std::mt19937 random(20030822);
    for (const Tables& tables : KeywordTables()) {
        for (int round = 0; round < 500; ++round) {
            const std::string program = RandomText(random, true);
            std::vector<int> answers;
            for (int i = 0; i < 64; ++i) {
                answers.push_back(static_cast<int>(random() % 3) - (random() % 5 == 0 ? 5 : 0));
            }
            // One interpreter runs several command texts, the last two from one buffer.
            ScriptedWorld cachedWorld;
            CInterpreter cached(tables.table);
            cached.SetHost(&cachedWorld);
            ScriptedWorld plainLoadWorld;
            PlainInterpreter plainLoad(tables.table, plainLoadWorld);
            ASSERT_EQ(cached.LoadProgram(program.c_str()), plainLoad.LoadProgram(program.c_str()))
                << program;
            ASSERT_EQ(cachedWorld.errors, plainLoadWorld.errors) << program;
            std::string buffer;
            for (int run = 0; run < 3; ++run) {
                const std::string command = RandomText(random, false);
                buffer.assign(command.c_str(), command.size() + 1);
                const char* text = run == 0 ? command.c_str() : buffer.c_str();
                cachedWorld = ScriptedWorld{};
                cachedWorld.answers.assign(answers.begin(), answers.end());
                cachedWorld.stopAfterAsks = 300;
                ScriptedWorld plainWorld = cachedWorld;
                PlainInterpreter plain(tables.table, plainWorld);
                plain.LoadProgram(program.c_str());
                plainWorld.trace.clear();
                plainWorld.errors.clear();
                plainWorld.running = true;

                const int expected = plain.ExecuteBlock(text, nullptr);
                const int result = cached.ExecuteBlock(text, nullptr, kBlockLow, kBlockHigh);
                const std::string where =
                    std::string(tables.name) + "\nprogram: " + program + "\ncommand: " + text;
                ASSERT_EQ(cachedWorld.Trace(), plainWorld.Trace()) << where;
                ASSERT_EQ(cachedWorld.errors, plainWorld.errors) << where;
                ASSERT_EQ(result, expected) << where;
            }
        }
    }
}

}  // namespace
