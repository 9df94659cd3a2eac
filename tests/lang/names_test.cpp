/*
 * Tests how names are compared, how the name table stores and numbers them, and how
 * StructureMatcher finds the end of a structure. The matcher is held against ScanFrom, a plain
 * forward scan, on random texts. The tables for the matcher are filled from kBuiltinSpellings in
 * order, because an entry's index is then compared with constants such as kIf. Results are
 * pointers into the scanned text, so agreement means the same address.
 */
#include "lang/names.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lang/keywords.h"
#include "lang/scanner.h"
#include "lang/structurematcher.h"

namespace {

struct MatchCase {
    std::string a;
    std::string b;
    bool match;
};

TEST(NamesMatch, FoldsOnlyAToZAndCountsThirtyOneBytes) {
    // With 31 equal letters the differing byte is the 32nd and is ignored; with 30 it is the 31st
    // and still counts. The byte 0xE1 matches itself while the letters after it fold, but it does
    // not match 0xC1.
    const std::vector<MatchCase> cases = {
        {"step", "STEP", true},
        {"_q_", "_Q_", true},
        {"STEP", "STEP;", false},
        {"\xE1rv", "\xE1RV", true},
        {"\xE1rv", "\xC1rv", false},
        {"[", "{", false},  // 0x5B and 0x7B differ by the case bit yet are no letters
        {"@", "`", false},
        {std::string(31, 'a') + "x", std::string(31, 'A') + "y", true},
        {std::string(30, 'a') + "x", std::string(30, 'a') + "y", false},
        {"", "", true},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(NamesMatch(c.a, c.b), c.match) << c.a << " / " << c.b;
    }
}

TEST(NameTable, FindsEveryNameInAnyCaseAndNumbersThemInOrder) {
    NameTable table;
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) {
        names.push_back("name" + std::to_string(i));
        const NameEntry& added = table.Append(names.back(), kKindCommand, nullptr);
        EXPECT_EQ(added.index, i);
    }
    const NameEntry* first = table.Find("NAME0");
    for (int i = 0; i < 1000; ++i) {
        std::string upper = names[i];
        for (char& c : upper) {
            // The cast to unsigned char is needed because std::toupper is undefined for negative
            // values other than EOF.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        const NameEntry* entry = table.Find(upper);
        ASSERT_NE(entry, nullptr) << upper;
        EXPECT_EQ(entry->index, i);
    }
    EXPECT_EQ(table.Find("NAME0"), first) << "entries keep their addresses while the table grows";
    EXPECT_EQ(table.Find("name1000"), nullptr);
    // Clearing also restarts the numbering, so the next name appended gets index 0 again.
    table.Clear();
    EXPECT_EQ(table.Find("name1"), nullptr);
    EXPECT_EQ(table.Append("x", kKindCommand, nullptr).index, 0);
}

TEST(NameTable, KeepsTheFirstThirtyOneBytesOfALongName) {
    NameTable table;
    const std::string longName(40, 'k');
    EXPECT_EQ(table.Append(longName, kKindKeyword, nullptr).name, std::string(31, 'k'));
    // The lookup cuts its argument to 31 bytes as well, so a different tail does no harm.
    EXPECT_NE(table.Find(std::string(31, 'K') + "different tail"), nullptr);
}

// The forward scan from the opening word, word by word, as a structure's end is defined.
StructureMatch ScanFrom(const char* opening, int open, int close, int middle,
                        const NameTable& names, const SeparatorSet& separators) {
    // Without a closing word the end stays null, though an ELSE met on the way may already be
    // noted.
    StructureMatch match;
    int level = 1;
    for (const char* p = separators.SkipSeparators(separators.SkipWord(opening)); *p != '\0';
         p = separators.SkipSeparators(separators.SkipWord(p))) {
        const NameEntry* entry = names.Find(separators.WordAt(p));
        // Undefined words get -1, the same value the caller passes as middle for structures
        // without an ELSE. The test for middle >= 0 below keeps the two apart.
        const int index = entry ? entry->index : -1;
        if (index == open) {
            ++level;
        } else if (index == close) {
            // For "IF IF *IF *IF" the level goes 1, 2, 1, 0, so the second closing word is the
            // end.
            if (--level == 0) {
                match.end = p;
                break;
            }
        } else if (middle >= 0 && index == middle && level == 1) {
            // Overwritten each time, so the last ELSE on the outer level wins.
            match.elsePosition = p;
        }
    }
    return match;
}

TEST(StructureMatcher, AgreesWithTheForwardScanOnRandomTexts) {
    NameTable names;
    for (const std::string_view spelling : kBuiltinSpellings) {
        names.Append(spelling, kKindKeyword, nullptr);
    }
    names.Append("x", kKindCommand, nullptr);
    // Mixes in lower case spellings that must count as keywords and near misses, "IFX" and "IF;",
    // that must not.
    const std::vector<std::string> vocabulary = {
        "IF",    "*IF", "ELSE", "else", "WHILE",     "*WHILE", "REPEAT", "*REPEAT",
        "BEGIN", "END", "STEP", "x",    "undefined", "*if",    "IFX",    "IF;"};
    const std::vector<std::string> gaps = {" ", "\t", "\r\n", "  "};
    const SeparatorSet separators(kSeparators);
    // A fixed seed makes a failure repeatable. The standard fixes the output of mt19937, and
    // taking remainders avoids the distributions, whose results differ between libraries.
    std::mt19937 random(20031);
    for (int round = 0; round < 300; ++round) {
        // Odd rounds begin with a space, so the first word is not at the start of the buffer.
        std::string text = (round % 2) ? " " : "";
        const int words = 1 + static_cast<int>(random() % 60);
        for (int w = 0; w < words; ++w) {
            text += vocabulary[random() % vocabulary.size()];
            text += gaps[random() % gaps.size()];
        }
        StructureMatcher matcher;
        matcher.SetProgramText(text.c_str());
        for (const char* p = separators.SkipSeparators(text.c_str()); *p != '\0';
             p = separators.SkipSeparators(separators.SkipWord(p))) {
            const NameEntry* entry = names.Find(separators.WordAt(p));
            const int index = entry ? entry->index : -1;
            int close = -1;
            int middle = -1;
            switch (index) {
                case kBegin:
                    close = kEnd;
                    break;
                case kIf:
                    close = kEndIf;
                    middle = kElse;
                    break;
                case kWhile:
                    close = kEndWhile;
                    break;
                case kRepeat:
                    close = kEndRepeat;
                    break;
                default:
                    // Continues the loop over the words, not the switch, so words that open
                    // nothing are passed over.
                    continue;
            }
            const StructureMatch expected = ScanFrom(p, index, close, middle, names, separators);
            const auto found = matcher.Find(p, names, separators);
            // An opening word with no closing partner must still be answered, with a null end; an
            // empty answer is kept for positions the matcher does not know.
            ASSERT_TRUE(found) << text;
            EXPECT_EQ(found->end, expected.end) << text << " at " << (p - text.c_str());
            // For an unclosed structure the scan may hold an ELSE that means nothing, so the two
            // are compared just when an end exists.
            if (expected.end != nullptr) {
                EXPECT_EQ(found->elsePosition, expected.elsePosition) << text;
            }
        }
    }
}

TEST(StructureMatcher, LeavesUnknownPositionsToTheCaller) {
    NameTable names;
    for (const std::string_view spelling : kBuiltinSpellings) {
        names.Append(spelling, kKindKeyword, nullptr);
    }
    const SeparatorSet separators(kSeparators);
    const std::string program = "IF IS FREE *IF";
    // Same spelling in a second buffer, which shows that a text is known by its address and not by
    // its content.
    const std::string other = "IF IS FREE *IF";
    StructureMatcher matcher;
    matcher.SetProgramText(program.c_str());
    EXPECT_TRUE(matcher.Find(program.c_str(), names, separators));
    EXPECT_FALSE(matcher.Find(program.c_str() + 3, names, separators)) << "not an opening word";
    EXPECT_FALSE(matcher.Find(other.c_str(), names, separators)) << "not a known text";
    matcher.SetCommandText(other.c_str());
    // "IF IS FREE " is 11 bytes long, so the closing word begins at offset 11.
    EXPECT_EQ(matcher.Find(other.c_str(), names, separators)->end, other.c_str() + 11);
}

}  // namespace
