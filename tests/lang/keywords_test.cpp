/*
 * Checks how language files become the table of keyword spellings. LoadKeywordTableFrom turns a
 * module folder, a folder setting and a base name into a path and fills the process-wide table
 * behind keywordTable(), while ReadKeywordTable and KeywordTableFromFile return a table of their
 * own. A file that can't be read gives the built-in table, and a key that is absent gives its
 * built-in spelling. Since the shared table outlives a test, each test loads it before reading it.
 * The last tests hold the two shipped files to the rules that keep their words distinct for the
 * interpreter.
 */
#include "lang/keywords.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <set>

#include <sys/stat.h>

#include "base/filewriter.h"
#include "base/profile.h"
#include "lang/interpreter.h"
#include "lang/names.h"
#include "tests/lang/scriptedworld.h"

namespace {

// Uses EXPECT rather than ASSERT because a function that returns a value can't hold a fatal
// GoogleTest assertion; a failed write is recorded and the path still comes back.
QString Write(const QTemporaryDir& dir, const QString& relative, std::string_view text) {
    const QString path = dir.filePath(relative);
    EXPECT_TRUE(WriteFileBytes(path, text));
    return path;
}

TEST(KeywordTable, NoLanguageFileGivesTheBuiltinSpellings) {
    QTemporaryDir dir;
    LoadKeywordTableFrom(dir.path(), "Languages", "Default");
    EXPECT_EQ(keywordTable(), BuiltinKeywordTable());
    // Two literal spellings pin the built-in table itself; the comparison above would still pass
    // if both sides changed together.
    EXPECT_EQ(keywordTable()[kStep], "STEP");
    EXPECT_EQ(keywordTable()[kEnd], "END");
}

// Each file of a program folder spells STEP its own way, so the spelling loaded says which file
// the folder setting and the base name led to: ".rld" is added to the base name, never put in
// place of a part of it, and a base name that already ends in ".rld" names no file.
TEST(KeywordTable, PathJoinsModuleDirFolderAndBaseName) {
    QTemporaryDir dir;
    const QString moduleDir = dir.filePath(QStringLiteral("Robik 3D ő"));
    ASSERT_TRUE(QDir().mkpath(moduleDir + QStringLiteral("/Languages/Régi")));
    ASSERT_TRUE(QDir().mkpath(moduleDir + QStringLiteral("/Nyelvek")));
    // No case below expects LEPJ-FENT: that file sits directly in the module folder, so its
    // spelling turns up only if the folder setting is dropped from the path.
    const struct {
        const char* file;
        const char* step;
    } files[] = {
        {"Languages/Magyar.rld", "LEPJ"},       {"Languages/Magyar.v2.rld", "LEPJ2"},
        {"Languages/Német nyelv.rld", "GEH"},   {"Languages/Régi/Magyar.rld", "LEPJ-REGI"},
        {"Nyelvek/Magyar.rld", "LEPJ-NYELVEK"}, {"Magyar.rld", "LEPJ-FENT"},
    };
    for (const auto& f : files) {
        ASSERT_TRUE(WriteFileBytes(moduleDir + u'/' + QString::fromUtf8(f.file),
                                   std::string("[Names]\n7=") + f.step + "\n"));
    }
    // "Magyar.v2" must reach Magyar.v2.rld and give LEPJ2; replacing the part after the dot would
    // reach Magyar.rld and give LEPJ. "Magyar.rld" asks for Magyar.rld.rld, which was not written,
    // so STEP stays.
    const struct {
        const char* folder;
        const char* baseName;
        const char* step;
    } cases[] = {
        {"Languages", "Magyar", "LEPJ"},       {"Languages", "Magyar.v2", "LEPJ2"},
        {"Languages", "Német nyelv", "GEH"},   {"Languages/Régi", "Magyar", "LEPJ-REGI"},
        {"Nyelvek", "Magyar", "LEPJ-NYELVEK"}, {"Languages", "Magyar.rld", "STEP"},
        {"Languages", "Nincs ilyen", "STEP"},
    };
    for (const auto& c : cases) {
        const QString folder = QString::fromUtf8(c.folder);
        const QString baseName = QString::fromUtf8(c.baseName);
        LoadKeywordTableFrom(moduleDir, folder, baseName);
        EXPECT_EQ(keywordTable()[kStep], c.step) << c.folder << " " << c.baseName;
        // Builds the path and reads it in two separate steps, which must agree with the combined
        // load above.
        EXPECT_EQ(ReadKeywordTable(LanguageFilePath(moduleDir, folder, baseName))[kStep], c.step)
            << c.folder << " " << c.baseName;
    }
    keywordTable() = BuiltinKeywordTable();
}

TEST(KeywordTable, LoadsTheChosenFileOfTheFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Lang"));
    Write(dir, "Lang/Mine.rld", "[Names]\n7=LEP\n");
    LoadKeywordTableFrom(dir.path(), "Lang", "Mine");
    EXPECT_EQ(keywordTable()[kStep], "LEP");
    // The built-in item's text names no file: every built-in spelling.
    LoadKeywordTableFrom(dir.path(), "Lang", "<< Angol - beépített nyelv >>");
    // LEP was in the table just before, so this also shows that a load without a file resets the
    // table instead of leaving the last language in it.
    EXPECT_EQ(keywordTable(), BuiltinKeywordTable());
}

struct FileCase {
    // Becomes part of the GoogleTest name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string text;
    int index;
    std::string expected;
};

class LanguageFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(LanguageFile, GivesTheEntryAndBuiltinsForTheRest) {
    const FileCase& c = GetParam();
    const KeywordTable table = KeywordTableFromFile(ProfileFile::Parse(c.text));
    EXPECT_EQ(table[c.index], c.expected);
    for (int i = 0; i < kKeywordCount; ++i) {
        // Appended, not "\n" + ...: GCC 12 at -O3 wrongly flags that with -Wrestrict.
        const std::string key = std::string("\n").append(std::to_string(i)) + "=";
        // Skips the other entries the text sets itself: with keys 7, 8 and 9 and index 8, entries
        // 7 and 9 are passed over. The leading line break keeps "7=" from being found inside "07="
        // or "17=".
        if (i != c.index && c.text.find(key) == std::string::npos) {
            EXPECT_EQ(table[i], kBuiltinSpellings[i]) << "index " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LanguageFile,
    ::testing::Values(FileCase{"only_some_keys", "[Names]\n7=LEP\n8=BAL\n9=JOBB\n", 8, "BAL"},
                      FileCase{"blanks_around_value", "[Names]\n7=   LEP \t\n", 7, "LEP"},
                      FileCase{"quotes_removed", "[Names]\n7=\"LEP\"\n", 7, "LEP"},
                      FileCase{"empty_value_gives_empty_entry", "[Names]\n7=\n", 7, ""},
                      FileCase{"section_and_key_case", "[nAMES]\n7=LEP\n", 7, "LEP"},
                      FileCase{"first_occurrence_wins", "[Names]\n7=LEP\n7=MEGY\n", 7, "LEP"},
                      FileCase{"leading_zero_is_another_key", "[Names]\n07=LEP\n", 7, "STEP"},
                      FileCase{"other_sections_ignored", "[Other]\n7=LEP\n", 7, "STEP"},
                      FileCase{"cut_to_255_bytes", "[Names]\n7=" + std::string(300, 'x') + "\n", 7,
                               std::string(255, 'x')},
                      FileCase{"bytes_of_the_code_page_kept", "[Names]\n7=L\xC9P\n", 7, "L\xC9P"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageFile, MissingOrUnreadableFileGivesTheBuiltinTable) {
    EXPECT_EQ(ReadKeywordTable("/nonexistent/Languages/Default.rld"), BuiltinKeywordTable());
    QTemporaryDir dir;
    EXPECT_EQ(ReadKeywordTable(dir.path()), BuiltinKeywordTable());
    // Neither a pipe nor an endless device is waited on.
    const QString pipe = dir.filePath("Pipe.rld");
    // A blocking open of a pipe for reading waits for a writer, and none comes here, so a reader
    // that opened it plainly would hang the test rather than fail it.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(ReadKeywordTable(pipe), BuiltinKeywordTable());
    EXPECT_EQ(ReadKeywordTable("/dev/zero"), BuiltinKeywordTable());
}

TEST(LanguageFile, InfoValuesOrQuestionMarks) {
    const LanguageInfo info = ReadLanguageInfo(
        ProfileFile::Parse("[Info]\nMadeBy=Teacher\nNumberOfNames=32\n[Names]\n0=X\n"));
    EXPECT_EQ(info.MadeBy, "Teacher");
    EXPECT_EQ(info.FileVersion, "?");
    EXPECT_EQ(info.RobikVersion, "?");
    // The value is the text of the key, not a count: [Names] holds a single entry here.
    EXPECT_EQ(info.NumberOfNames, "32");
}

// The files shipped in the program folder.
class ShippedLanguage : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedLanguage, HasThirtyTwoDistinctUsableSpellingsAndInfo) {
    const QString path = QStringLiteral(ROBIK_DIST_DIR "/Languages/") + GetParam() + ".rld";
    const auto file = ProfileFile::Read(path);
    ASSERT_TRUE(file) << path.toStdString();
    const KeywordTable table = KeywordTableFromFile(*file);
    for (int i = 0; i < kKeywordCount; ++i) {
        // Looks in the file itself, since the table would hide a missing key behind its built-in
        // spelling.
        ASSERT_TRUE(file->Find("Names", std::to_string(i))) << "key " << i;
        const std::string& spelling = table[i];
        EXPECT_FALSE(spelling.empty()) << i;
        EXPECT_LE(spelling.size(), kMaxWordLength) << spelling;
        EXPECT_EQ(spelling.find_first_of(kSeparators), std::string::npos) << spelling;
        // Compares two truths, so it fails both for an end word without the star and for any other
        // keyword with one.
        EXPECT_EQ(spelling[0] == '*', i >= kEndIf && i <= kEndRepeat) << spelling;
        for (int j = 0; j < i; ++j) {
            // Compares with NamesMatch, not ==, because spellings that differ only in case are the
            // same word to the language. Starting j below i tests each pair once.
            EXPECT_FALSE(NamesMatch(spelling, table[j])) << spelling << " / " << table[j];
        }
    }
    const LanguageInfo info = ReadLanguageInfo(*file);
    EXPECT_NE(info.MadeBy, "?");
    EXPECT_NE(info.FileVersion, "?");
    EXPECT_NE(info.RobikVersion, "?");
    EXPECT_EQ(info.NumberOfNames, "32");

    ScriptedWorld world;
    CInterpreter interpreter(table);
    // The host is set before loading so that an error reported during LoadProgram lands in
    // world.errors.
    interpreter.SetHost(&world);
    EXPECT_EQ(interpreter.LoadProgram(""), 0);
    EXPECT_TRUE(world.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLanguage, ::testing::Values("Default", "Magyar"));

// Choosing the default language and having no language file at all must lead to the same keywords.
TEST(ShippedLanguage, DefaultHoldsTheBuiltinSpellings) {
    const auto file = ProfileFile::Read(QStringLiteral(ROBIK_DIST_DIR "/Languages/Default.rld"));
    ASSERT_TRUE(file);
    EXPECT_EQ(KeywordTableFromFile(*file), BuiltinKeywordTable());
}

}  // namespace
