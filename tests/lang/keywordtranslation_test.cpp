/*
 * Checks that a program's keywords can be moved from one language table to another without
 * changing what the program does. TranslateProgramKeywords takes the program's bytes and two
 * tables, and gives either the new text or a refusal with a reason and, where one word is to
 * blame, its offset. The first tests compare exact bytes, refusal messages and the mapping of old
 * offsets to new ones. The last one runs each case file before and after translation in a
 * ScriptedWorld and compares traces, results and errors, with the error places carried over by
 * TranslatedOffset.
 */
#include "lang/keywordtranslation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/profile.h"
#include "base/textcodec.h"
#include "lang/interpreter.h"
#include "lang/names.h"
#include "lang/runtexts.h"
#include "lang/textplace.h"
#include "tests/lang/casefile.h"
#include "tests/lang/scriptedworld.h"

namespace {

const QString kCaseFolder = QStringLiteral(ROBIK_TEST_DATA_DIR "/lang");
const QString kHungarianFile = QStringLiteral(ROBIK_TEST_DATA_DIR "/../../languages/Magyar.rld");

// The shipped Hungarian language file, as the window and RobikRun read it.
KeywordTable Hungarian() {
    const FileResult<ProfileFile> file = ProfileFile::Read(kHungarianFile);
    EXPECT_TRUE(file) << kHungarianFile.toStdString();
    // The failure is already recorded above; the built-in table only spares the caller from
    // reading through an empty result.
    return file ? KeywordTableFromFile(*file) : BuiltinKeywordTable();
}

// The same spellings in Windows-1250, as an older language file holds them.
KeywordTable HungarianIn1250() {
    KeywordTable table = Hungarian();
    for (std::string& spelling : table) {
        // The shipped spellings are UTF-8, so they are decoded first and then encoded again:
        // "LÉPJ" shrinks from five bytes to four.
        spelling = EncodeAs(QString::fromUtf8(spelling), TextEncoding::Windows1250);
    }
    return table;
}

// Takes the table by value, so the changes go into a copy. Later changes to the same index win.
KeywordTable With(KeywordTable table, std::initializer_list<std::pair<int, std::string>> changes) {
    for (const auto& [index, spelling] : changes) {
        table[static_cast<std::size_t>(index)] = spelling;
    }
    return table;
}

// Cuts the text at the offset and asks for the place of the cut's end, so nothing after the word
// can affect the count. In "STEP\r\n  RIGHT" the offset 8 of RIGHT gives "2:3".
std::string PlaceOf(const std::string& text, std::size_t offset) {
    const std::string head = text.substr(0, offset);
    const TextPlace place = PlaceInText(head.c_str(), head.c_str() + head.size());
    return std::to_string(place.line) + ":" + std::to_string(place.column);
}

using Reason = TranslationRefusal::Reason;

// The defaults make the shortest form, with name, program and expected text, a translation from
// the built-in spellings to Hungarian that must succeed. Fields are filled by position, so a new
// one belongs at the end.
struct TranslationCase {
    const char* name;
    std::string program;
    std::string expected;  // the translation, byte for byte; unused when refused
    // A function rather than a table, so that the language file is read while the test runs and a
    // read failure is charged to that test, not met while the cases are being listed.
    std::function<KeywordTable()> from = BuiltinKeywordTable;
    std::function<KeywordTable()> to = Hungarian;
    // Without a value the translation must succeed; with one it must fail for exactly this reason.
    std::optional<Reason> refused = std::nullopt;
    std::string place = "";  // "LINE:COLUMN" of the refused word; empty: none
};

class KeywordTranslationBytes : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(KeywordTranslationBytes, ChangeOnlyTheKeywordsOrRefuseAtTheWord) {
    const TranslationCase& c = GetParam();
    const KeywordTranslation result = TranslateProgramKeywords(c.program, c.from(), c.to());
    if (!c.refused) {
        // GoogleTest evaluates the streamed message only when the assertion fails, which is just
        // when there is a refusal to read.
        ASSERT_FALSE(result.refusal)
            << TranslationRefusalText(*result.refusal, c.from(), c.to()).toStdString();
        EXPECT_EQ(result.text, c.expected);
        return;
    }
    ASSERT_TRUE(result.refusal) << result.text;
    EXPECT_EQ(result.refusal->reason, *c.refused);
    // A refusal without an offset becomes the empty string, so a place that is missing and a place
    // that was not expected both fail.
    EXPECT_EQ(result.refusal->offset ? PlaceOf(c.program, *result.refusal->offset) : "", c.place);
    // A refusal must not hand back a half-translated program.
    EXPECT_TRUE(result.text.empty());
}

// The program's own encoding decides how the new spellings are written, whatever the language file
// uses: a Windows-1250 program gets \xC9 for É from the UTF-8 file, and a UTF-8 program gets UTF-8
// from the Windows-1250 table. The texts with a NUL give their lengths, 9 and 10, because a plain
// literal would end at the NUL; the result is one byte longer for the two-byte É.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordTranslationBytes,
    ::testing::Values(
        TranslationCase{"CrLfTabsAndOddSpacing",
                        "PROCEDURE  go\r\nBEGIN\t STEP\r\n\r\n  LEFT END\r\n",
                        "PARANCS  go\r\nKEZDET\t LÉPJ\r\n\r\n  BALRA VÉGE\r\n"},
        TranslationCase{"LoneCrAndLfKept", "STEP\rLEFT\n\n RIGHT ", "LÉPJ\rBALRA\n\n JOBBRA "},
        TranslationCase{"CaseOfAToZIgnoredTargetSpellingAsGiven", "step Step sTeP *repeat",
                        "LÉPJ LÉPJ LÉPJ *ISMÉTELD"},
        TranslationCase{"NamesThatContainKeywordsStay",
                        "PROCEDURE STEPS BEGIN STEPSTEP *IFX _A_ END",
                        "PARANCS STEPS KEZDET STEPSTEP *IFX _A_ VÉGE"},
        TranslationCase{"NumbersAndPunctuationStay", "REPEAT 3x TIMES STEP; -2 *REPEAT",
                        "ISMÉTELD 3x ALKALOMMAL STEP; -2 *ISMÉTELD"},
        // The language has no comment: a run reads the words between definitions too.
        TranslationCase{"WordsBetweenDefinitionsAreWordsToo",
                        "{ note: turn LEFT here }\nPROCEDURE a BEGIN END",
                        "{ note: turn BALRA here }\nPARANCS a KEZDET VÉGE"},
        TranslationCase{"Windows1250ProgramGetsWindows1250Spellings",
                        "PROCEDURE l\xE9p\xE9s BEGIN STEP END \xF5",
                        "PARANCS l\xE9p\xE9s KEZDET L\xC9PJ V\xC9GE \xF5"},
        TranslationCase{"Utf8ProgramFromAWindows1250File", "PROCEDURE lépés BEGIN STEP END",
                        "PARANCS lépés KEZDET LÉPJ VÉGE", BuiltinKeywordTable, HungarianIn1250},
        TranslationCase{"ByteOrderMarkStays", "\xEF\xBB\xBFSTEP\r\n", "\xEF\xBB\xBFLÉPJ\r\n"},
        TranslationCase{"BytesAfterANulAreNoProgram", std::string("STEP\0STEP", 9),
                        std::string("LÉPJ\0STEP", 10)},
        TranslationCase{"EmptyText", "", ""},
        TranslationCase{"OnlySeparators", " \t\r\n", " \t\r\n"},
        // Runs read 31 bytes of a word: a longer word is that keyword as a whole.
        TranslationCase{"LongWordIsTheKeywordOfItsFirst31Bytes",
                        std::string(40, 'S') + " " + std::string(30, 'S'),
                        "LÉPJ " + std::string(30, 'S'),
                        [] {
                            // STEP is spelled with 31 letters S. The word of 40 matches by its
                            // first 31 bytes and is replaced whole, with none of the last 9 left
                            // behind; the word of 30 is one byte short and stays.
                            return With(BuiltinKeywordTable(), {{kStep, std::string(31, 'S')}});
                        }},
        TranslationCase{"BackToEnglish", "HA VAN FAL AKKOR BALRA KÜLÖNBEN LÉPJ *HA",
                        "IF IS WALL THEN LEFT ELSE STEP *IF", Hungarian, BuiltinKeywordTable},
        TranslationCase{"DefinedNameIsATargetKeyword",
                        "PROCEDURE go\nBEGIN END\nPROCEDURE HA BEGIN STEP END", "",
                        BuiltinKeywordTable, Hungarian, Reason::WordIsTargetKeyword, "3:11"},
        TranslationCase{"NameIsATargetKeywordInOtherCase", "PROCEDURE jel BEGIN END", "",
                        BuiltinKeywordTable, Hungarian, Reason::WordIsTargetKeyword, "1:11"},
        TranslationCase{"UndefinedWordIsATargetKeyword", "IF IS NAME VAN THEN STEP *IF", "",
                        BuiltinKeywordTable, Hungarian, Reason::WordIsTargetKeyword, "1:12"},
        TranslationCase{"Windows1250NameIsATargetKeyword", "PROCEDURE L\xC9PJ BEGIN END", "",
                        BuiltinKeywordTable, Hungarian, Reason::WordIsTargetKeyword, "1:11"},
        TranslationCase{"TwoKeywordsBecomeOneSpelling", "STEP\r\n  RIGHT", "", BuiltinKeywordTable,
                        [] {
                            // The two spellings differ only in case, which still makes them one
                            // word. STEP is not involved, so the place is that of RIGHT, the first
                            // word in the program that the clash touches.
                            return With(Hungarian(), {{kLeft, "FORDULJ"}, {kRight, "fordulj"}});
                        },
                        Reason::TargetSpellingsClash, "2:3"},
        TranslationCase{"TargetThatClashesUnusedStillRefused", "STEP", "", BuiltinKeywordTable,
                        [] {
                            // Neither of the clashing keywords occurs in the program, so the
                            // refusal stands but has no place.
                            return With(Hungarian(), {{kLeft, "FORDULJ"}, {kRight, "FORDULJ"}});
                        },
                        Reason::TargetSpellingsClash, ""},
        TranslationCase{"EmptyTargetSpelling", "LEFT STEP", "", BuiltinKeywordTable,
                        [] {
                            // LEFT has a usable spelling, so the refusal points past it to STEP.
                            return With(Hungarian(), {{kStep, ""}});
                        },
                        Reason::UnusableTargetSpelling, "1:6"},
        TranslationCase{"TargetSpellingWithABlank", "LEFT\nSTEP", "", BuiltinKeywordTable,
                        [] {
                            // A spelling with a blank would be read back as two words.
                            return With(Hungarian(), {{kStep, "LÉPJ EGYET"}});
                        },
                        Reason::UnusableTargetSpelling, "2:1"},
        TranslationCase{"SourceThatClashes", "STEP", "",
                        [] {
                            // With LEFT and RIGHT spelled alike, the source language can't tell
                            // them apart. That concerns the whole table, so no word is named even
                            // though STEP itself is clear.
                            return With(BuiltinKeywordTable(), {{kLeft, "TURN"}, {kRight, "turn"}});
                        },
                        Hungarian, Reason::SourceSpellingsClash, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeywordTranslationText, TellsTheWordAndItsPlace) {
    const std::string program = "PROCEDURE go\nBEGIN END\n  PROCEDURE ha BEGIN END";
    const KeywordTranslation result =
        TranslateProgramKeywords(program, BuiltinKeywordTable(), Hungarian());
    ASSERT_TRUE(result.refusal);
    const QString message =
        TranslationRefusalMessage(*result.refusal, program, BuiltinKeywordTable(), Hungarian());
    // Two blanks, the nine letters of PROCEDURE and another blank come before the name, which puts
    // it in column 13. The message quotes the word as the program has it, in lower case.
    EXPECT_TRUE(message.startsWith(QStringLiteral("3. sor, 13. oszlop: a(z) „ha” szó")))
        << message.toStdString();
    // Columns count characters, as the editor shows them, in either encoding.
    for (const std::string& accented :
         {std::string("PROCEDURE lépés BEGIN END PROCEDURE ha BEGIN END"),
          std::string("PROCEDURE l\xE9p\xE9s BEGIN END PROCEDURE ha BEGIN END"),
          std::string("\xEF\xBB\xBFPROCEDURE lépés BEGIN END PROCEDURE ha BEGIN END")}) {
        // In all three texts 36 characters come before "ha", hence column 37, though its byte
        // offset is 38, 36 and 41: each UTF-8 é takes two bytes, and the byte order mark takes
        // three but is no column.
        const KeywordTranslation refused =
            TranslateProgramKeywords(accented, BuiltinKeywordTable(), Hungarian());
        ASSERT_TRUE(refused.refusal);
        EXPECT_TRUE(TranslationRefusalMessage(*refused.refusal, accented, BuiltinKeywordTable(),
                                              Hungarian())
                        .startsWith(QStringLiteral("1. sor, 37. oszlop:")));
    }
    const KeywordTranslation clash = TranslateProgramKeywords(
        "LEFT", BuiltinKeywordTable(), With(Hungarian(), {{kLeft, "X"}, {kRight, "X"}}));
    ASSERT_TRUE(clash.refusal);
    // The message must name both keywords in their source spellings, although only LEFT is in the
    // program; the shared target spelling X would not tell them apart.
    EXPECT_TRUE(TranslationRefusalMessage(*clash.refusal, "LEFT", BuiltinKeywordTable(),
                                          With(Hungarian(), {{kLeft, "X"}, {kRight, "X"}}))
                    .contains(QStringLiteral("„LEFT” és a(z) „RIGHT”")));
}

TEST(KeywordTranslationText, PositionsFollowTheirWords) {
    const std::string program = "REPEAT 2 TIMES\r\n  foo *REPEAT x";
    const KeywordTranslation result =
        TranslateProgramKeywords(program, BuiltinKeywordTable(), Hungarian());
    ASSERT_FALSE(result.refusal);
    // Offsets are those in the old program. REPEAT grows from 6 bytes to 9 and TIMES from 5 to 10,
    // so "2" moves from 7 to 10 and "foo" from 18 to 26.
    const std::vector<std::pair<std::size_t, std::string>> words = {
        {0, "ISMÉTELD"}, {7, "2"}, {9, "ALKALOMMAL"}, {18, "foo"}, {22, "*ISMÉTELD"}, {30, "x"}};
    for (const auto& [at, word] : words) {
        EXPECT_EQ(result.text.substr(result.TranslatedOffset(at), word.size()), word) << at;
    }
    // The offset just past the last byte is valid too and maps to the end of the new text.
    EXPECT_EQ(result.TranslatedOffset(program.size()), result.text.size());
}

// A run of each case file and a run of its translation, each under its own language, send the
// same requests, report the same errors at the same words and give the same result.
struct CaseRun {
    std::string trace;
    std::vector<std::pair<int, std::size_t>> errors;  // code, offset in the program or command
    int result = 0;
};

constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);
// Marks offsets in the command, so that one number tells both the text and the place: byte 5 of
// the command is kCommandPlace + 5. Offsets in a program must stay below this value. kNoPlace is
// larger still, so it has to be tested for first.
constexpr std::size_t kCommandPlace = std::size_t{1} << 40;

// Runs one program and command in a fresh world and turns the reported error pointers into
// offsets, since pointers into two different texts could not be compared. Both strings must stay
// unchanged until the loop over the errors is done.
CaseRun RunCase(const CaseFile& c, const std::string& program, const std::string& command,
                const KeywordTable& keywords) {
    const RunTexts texts = PrepareRunTexts(program, keywords);
    ScriptedWorld world;
    world.answers.assign(c.answers.begin(), c.answers.end());
    world.stopAfterAsks = c.stopAfterAsks;
    CInterpreter interpreter(texts.keywords);
    interpreter.SetHost(&world);
    // Reading starts at programStart, but the offsets below count from the first byte of the
    // program, the same base that TranslatedOffset uses.
    interpreter.LoadProgram(program.c_str() + texts.programStart);
    CaseRun run;
    run.result = interpreter.ExecuteBlock(command.c_str(), nullptr, kBlockLow, kBlockHigh);
    run.trace = world.Trace();
    for (const auto& [code, place] : world.errors) {
        // Stays for an error whose place lies in neither text.
        std::size_t at = kNoPlace;
        if (PositionInText(program.c_str(), place)) {
            at = static_cast<std::size_t>(place - program.c_str());
        } else if (PositionInText(command.c_str(), place)) {
            at = kCommandPlace + static_cast<std::size_t>(place - command.c_str());
        }
        run.errors.emplace_back(code, at);
    }
    return run;
}

class KeywordTranslationOfCaseFiles : public ::testing::TestWithParam<CaseFileName> {};

TEST_P(KeywordTranslationOfCaseFiles, RunsAsTheOriginalDid) {
    const QString path = kCaseFolder + "/" + GetParam().relative;
    SCOPED_TRACE(path.toStdString());
    const std::optional<std::string> bytes = ReadCaseBytes(path);
    ASSERT_TRUE(bytes);
    const ParsedCase parsed = ParseCase(*bytes);
    ASSERT_TRUE(parsed.file) << parsed.error;
    const CaseFile& c = *parsed.file;
    const KeywordTable from = c.Keywords();

    // The two Hungarian tables differ only in encoding, so both are held to the same behaviour.
    for (const KeywordTable& to : {Hungarian(), HungarianIn1250(), BuiltinKeywordTable()}) {
        SCOPED_TRACE(to[kStep]);
        const KeywordTranslation program = TranslateProgramKeywords(c.program, from, to);
        // The command line is typed in the program's encoding, against its keywords.
        const KeywordTranslation command =
            TranslateKeywords(c.command, 0, PrepareRunTexts(c.program, from).keywords,
                              PrepareRunTexts(c.program, to).keywords);
        if (program.refusal || command.refusal) {
            // Refused only where a run would tell the two apart: the case's language spells two
            // keywords alike (every run stops at its start), or a word that is none of its
            // keywords is one of the target's.
            const TranslationRefusal& refusal =
                program.refusal ? *program.refusal : *command.refusal;
            if (refusal.reason == Reason::SourceSpellingsClash) {
                // The case file must itself expect the duplicate-name error; otherwise the refusal
                // would block a program that runs.
                ASSERT_TRUE(c.error);
                EXPECT_EQ(c.error->code, kErrorDuplicateName);
            } else {
                ASSERT_EQ(refusal.reason, Reason::WordIsTargetKeyword);
                const KeywordTable source = PrepareRunTexts(c.program, from).keywords;
                const KeywordTable target = PrepareRunTexts(c.program, to).keywords;
                // The refused word has to match the keyword it is said to collide with, and below
                // it must match none of the source spellings, or it would have been translated as
                // a keyword.
                EXPECT_TRUE(NamesMatch(refusal.word, target[refusal.keyword]));
                for (const std::string& spelling : source) {
                    EXPECT_FALSE(NamesMatch(refusal.word, spelling)) << spelling;
                }
            }
            // With either half refused there is no complete pair to run.
            continue;
        }
        // Both runs get the same scripted answers and stop point from the case, so only the
        // spellings and the texts differ.
        const CaseRun original = RunCase(c, c.program, c.command, from);
        const CaseRun translated = RunCase(c, program.text, command.text, to);
        EXPECT_EQ(translated.trace, original.trace);
        EXPECT_EQ(translated.result, original.result);
        std::vector<std::pair<int, std::size_t>> moved;
        for (const auto& [code, at] : original.errors) {
            // Works out where each original error should be in the new texts. The test for
            // kNoPlace comes first because that value would also pass as a command offset; a
            // command offset is freed of its mark, translated and marked again.
            moved.emplace_back(code,
                               at == kNoPlace ? at
                               : at >= kCommandPlace
                                   ? kCommandPlace + command.TranslatedOffset(at - kCommandPlace)
                                   : program.TranslatedOffset(at));
        }
        // Compares codes, places, order and number of errors at once.
        EXPECT_EQ(translated.errors, moved);
    }
}

// The cases come from the folder, so a case file added there is translated and run without a
// change here.
INSTANTIATE_TEST_SUITE_P(Lang, KeywordTranslationOfCaseFiles,
                         ::testing::ValuesIn(CaseFilesUnder(kCaseFolder)),
                         [](const auto& info) { return CaseTestName(info.param); });

}  // namespace
