/*
 * Checks the Hungarian hints that RunErrorHint gives for run errors. A case names an error, the
 * texts it arose in and the word it points at; the test encodes them, turns the word into a
 * pointer and looks for wanted and unwanted parts in the hint. Keywords quoted in a hint have to
 * come from the spelling table passed in, which is either the built-in English one or the Magyar
 * one read from a language file.
 */
#include <gtest/gtest.h>

#include "base/profile.h"
#include "base/textcodec.h"
#include "lang/runerrors.h"
#include "lang/runhints.h"

namespace {

enum class Language { English, Magyar };

KeywordTable Spellings(Language language) {
    if (language == Language::English) {
        return BuiltinKeywordTable();
    }
    const auto file = ProfileFile::Read(QStringLiteral(ROBIK_DIST_DIR "/Languages/Magyar.rld"));
    EXPECT_TRUE(file);
    // EXPECT_TRUE records an unreadable file but does not end the test, so an empty table is
    // returned to keep the pointer from being used.
    return file ? KeywordTableFromFile(*file) : KeywordTable{};
}

struct HintCase {
    const char* name;
    Language language;
    int code;
    const char* program;  // UTF-8; stored in Windows-1250 when windows1250 is set
    const char* command;
    const char* at;  // the word the error is reported on, in the program if found there
    // Changes the hint for the same word: with it set, an undefined _Q_ is answered with how to
    // define it, and without it _Q_ is an unknown word like any other.
    bool letterKey;
    const char* wanted;    // a part of the hint
    const char* unwanted;  // never in the hint; empty: no check
    bool windows1250 = false;
};

class RunHints : public testing::TestWithParam<HintCase> {};

TEST_P(RunHints, NameTheSpellingsInForce) {
    const HintCase& c = GetParam();
    const TextEncoding encoding = c.windows1250 ? TextEncoding::Windows1250 : TextEncoding::Utf8;
    const std::string program = EncodeAs(QString::fromUtf8(c.program), encoding);
    const std::string command = EncodeAs(QString::fromUtf8(c.command), encoding);
    // Encoded like the texts, as the search below compares bytes and an accented letter differs
    // between UTF-8 and Windows-1250.
    const std::string at = EncodeAs(QString::fromUtf8(c.at), encoding);
    // The program is searched first, so a word that occurs in both texts is placed in the program.
    // A word found in neither would give no usable position, so each case must have it in one. An
    // empty word is found at offset 0 of the program, even an empty one.
    const std::size_t inProgram = program.find(at);
    const char* position = inProgram != std::string::npos ? program.data() + inProgram
                                                          : command.data() + command.find(at);
    // The error carries a pointer into program or command, so both strings have to live until the
    // hint is made.
    const QString hint =
        RunErrorHint({c.code, position, program, command, c.letterKey}, Spellings(c.language));
    EXPECT_TRUE(hint.contains(QString::fromUtf8(c.wanted))) << hint.toStdString();
    // The empty string is contained in any string, so without this test a case with nothing
    // unwanted would fail.
    if (*c.unwanted != '\0') {
        EXPECT_FALSE(hint.contains(QString::fromUtf8(c.unwanted))) << hint.toStdString();
    }
}

// Defines a name of its own, so that a suggestion can come from the program as well as from the
// keywords.
constexpr const char* kTurn = "PARANCS FORDULJ KEZDET JOBBRA JOBBRA VÉGE";
constexpr const char* kEnglishTurn = "PROCEDURE TURNAROUND BEGIN RIGHT RIGHT END";

// Most Magyar cases with an unwanted English word check that no built-in spelling slips into the
// hint. The suggestion cases mark out what is near enough: two swapped letters in FORDLUJ or STPE,
// a missing accent, or an English keyword under Magyar spellings. XYZZY and REVERSE are too far
// from any name, and GO is too short to guess from. The long name has 36 characters, more than the
// 31 that names are compared by, and must still be suggested whole.
INSTANTIATE_TEST_SUITE_P(
    BothLanguages, RunHints,
    testing::Values(
        HintCase{"MagyarCount", Language::Magyar, kErrorBadCount, "", "ISMÉTELD 0 LÉPJ *ISMÉTELD",
                 "0", false, "például ISMÉTELD 4 ALKALOMMAL", "REPEAT"},
        HintCase{"MagyarStructureEnd", Language::Magyar, kErrorNoStructureEnd, "",
                 "ISMÉTELD 2 LÉPJ", "ISMÉTELD", false, "ISMÉTELD után *ISMÉTELD", "REPEAT"},
        HintCase{"MagyarMissingIs", Language::Magyar, kErrorMissingIs, "", "HA FAL AKKOR LÉPJ *HA",
                 "FAL", false, "például HA VAN FAL", "IS WALL"},
        HintCase{"MagyarMisplaced", Language::Magyar, kErrorMisplacedWord, "", "KÜLÖNBEN",
                 "KÜLÖNBEN", false, "VÉGE szóval", "END"},
        HintCase{"MagyarTooDeep", Language::Magyar, kErrorTooDeep, "", "a", "a", false, "(HA)",
                 "IF"},
        HintCase{"MagyarAccentLeftOut", Language::Magyar, kErrorUndefinedWord, "",
                 "ISMETELD 2 LÉPJ *ISMÉTELD", "ISMETELD", false, "Erre gondoltál: ISMÉTELD?",
                 "ékezetes"},
        HintCase{"MagyarAccentedLetterInTheOtherCase", Language::Magyar, kErrorUndefinedWord, "",
                 "ISMéTELD 2 LÉPJ *ISMÉTELD", "ISMéTELD", false,
                 "Erre gondoltál: ISMÉTELD? Csak egy ékezetes betű", ""},
        HintCase{"MagyarEnglishKeyword", Language::Magyar, kErrorUndefinedWord, "", "REPEAT 2",
                 "REPEAT", false, "Erre gondoltál: ISMÉTELD?", ""},
        HintCase{"MagyarOwnNameSwapped", Language::Magyar, kErrorUndefinedWord, kTurn, "FORDLUJ",
                 "FORDLUJ", false, "Erre gondoltál: FORDULJ?", ""},
        HintCase{"MagyarOwnNameInTheProgram", Language::Magyar, kErrorUndefinedWord,
                 "PARANCS FORDULJ KEZDET FORDUJL VÉGE", "FORDULJ", "FORDUJL", false,
                 "Erre gondoltál: FORDULJ?", ""},
        HintCase{"MagyarOldWindowsProgram", Language::Magyar, kErrorUndefinedWord,
                 "PARANCS LÉPÉS KEZDET LÉPJ LÉPJ VÉGE", "LÉPES", "LÉPES", false,
                 "Erre gondoltál: LÉPÉS?", "", true},
        HintCase{"MagyarFarFromEveryName", Language::Magyar, kErrorUndefinedWord, kTurn, "XYZZY",
                 "XYZZY", false, "Robik nem ismeri ezt a szót", "Erre"},
        HintCase{"MagyarLetterKey", Language::Magyar, kErrorUndefinedWord, kTurn, "_Q_", "_Q_",
                 true, "itt _Q_. Írd meg a programodban, például így: PARANCS _Q_ KEZDET LÉPJ VÉGE",
                 "Robik nem ismeri"},
        HintCase{"MagyarLetterKeyNameTyped", Language::Magyar, kErrorUndefinedWord, kTurn, "_Q_",
                 "_Q_", false, "Robik nem ismeri ezt a szót", "billentyű"},
        HintCase{"EnglishCount", Language::English, kErrorBadCount, "", "REPEAT 0 STEP *REPEAT",
                 "0", false, "például REPEAT 4 TIMES", ""},
        HintCase{"EnglishStructureEnd", Language::English, kErrorNoStructureEnd, "",
                 "WHILE IS FREE STEP", "WHILE", false, "WHILE után *WHILE", ""},
        HintCase{"EnglishSwappedLetters", Language::English, kErrorUndefinedWord, "", "STPE",
                 "STPE", false, "Erre gondoltál: STEP?", ""},
        HintCase{"EnglishOwnNameOneLetterOff", Language::English, kErrorUndefinedWord, kEnglishTurn,
                 "TURNAROUDN", "TURNAROUDN", false, "Erre gondoltál: TURNAROUND?", ""},
        HintCase{"EnglishTwoLettersAreTooFewToGuess", Language::English, kErrorUndefinedWord, "",
                 "GO", "GO", false, "Robik nem ismeri", "Erre"},
        HintCase{"EnglishFarFromEveryName", Language::English, kErrorUndefinedWord, "", "REVERSE",
                 "REVERSE", false, "Robik nem ismeri", "Erre"},
        HintCase{"EnglishLongNameSuggestedWhole", Language::English, kErrorUndefinedWord,
                 "PROCEDURE ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 BEGIN STEP END",
                 "ABCDEFGHIJKLMNOPQRSTUVWXZY0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXZY", false,
                 "Erre gondoltál: ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789?", ""},
        HintCase{"EnglishLetterKey", Language::English, kErrorUndefinedWord, "", "_A_", "_A_", true,
                 "PROCEDURE _A_ BEGIN STEP END", ""},
        HintCase{"EnglishBlankCommand", Language::English, kErrorUndefinedWord, "", "   ", "",
                 false, "Robik nem ismeri", "Erre"}),
    [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

TEST(RunHints, NoneForWhatIsNoRunError) {
    // A named string, because the error points into its bytes. Both codes below come with a valid
    // position and word, so the empty hint is due to the code alone.
    const std::string command = "STEP";
    EXPECT_TRUE(
        RunErrorHint({0, command.data(), "", command, false}, BuiltinKeywordTable()).isEmpty());
    EXPECT_TRUE(
        RunErrorHint({-64, command.data(), "", command, false}, BuiltinKeywordTable()).isEmpty());
}

// Spellings are data and may contain what looks like a place to fill in. They must reach the hint
// unchanged, which would fail if text already inserted were searched for such marks again.
TEST(RunHints, ASpellingThatLooksLikeAMarkStaysAsItIs) {
    KeywordTable keywords = BuiltinKeywordTable();
    keywords[kRepeat] = "#21#";
    keywords[kTimes] = "%s";
    // "#21# " is five bytes long, so the offset 5 used below is the count 0, the word the error is
    // reported on.
    const std::string command = "#21# 0";
    const QString hint =
        RunErrorHint({kErrorBadCount, command.data() + 5, "", command, false}, keywords);
    EXPECT_TRUE(hint.contains(QStringLiteral("például #21# 4 %s."))) << hint.toStdString();
}

}  // namespace
