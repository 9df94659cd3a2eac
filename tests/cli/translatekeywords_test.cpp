/*
 * Runs the command-line program as a child process and checks how it carries the keywords of a
 * program file over from one language to another. A table of cases drives one parameterised test,
 * which writes fixture files into a fresh folder, fills the folder names into the arguments,
 * starts the process and compares exit status, standard output, the start of standard error and
 * the output file. A last test runs a program and its translation and compares what they print.
 * Program text is kept as Windows-1250 bytes through hex escapes, whereas the expected messages
 * are typed as ordinary text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "base/filereader.h"
#include "base/filewriter.h"
#include "tests/cli/robikrunprocess.h"

namespace {

const std::string kLanguages = std::string(ROBIK_DIST_DIR) + "/Languages";

// The program the cases translate: Windows-1250 names, CR LF lines and odd spacing.
const std::string kProgram =
    "PROCEDURE go\r\nBEGIN\r\n  REPEAT 2 TIMES  STEP\t*REPEAT\r\n  LEFT\r\nEND\r\n"
    "PROCEDURE l\xE9p BEGIN STEP END";
// Keywords change, while names, CR LF pairs, the double space, the tab and the missing final line
// break stay as they were. A hex escape takes in every hex digit after it, so a letter from A to F
// right behind \xC9 would need a split literal; the T, P and G used here end it.
const std::string kTranslated =
    "PARANCS go\r\nKEZDET\r\n  ISM\xC9TELD 2 ALKALOMMAL  L\xC9PJ\t*ISM\xC9TELD\r\n  BALRA\r\n"
    "V\xC9GE\r\nPARANCS l\xE9p KEZDET L\xC9PJ V\xC9GE";

struct TranslateCase {
    // Becomes the last part of the test's name in GoogleTest, so it must be unique and free of
    // spaces and dashes.
    const char* name;
    std::vector<std::string> arguments;  // "{tmp}" a fresh folder, "{lang}" the shipped files
    // In the cases below, 0 is a finished translation, 2 a program that cannot be put into the
    // target language, and 4 a file that cannot be used or wrong arguments.
    int status;
    std::string out;         // the whole standard output
    std::string err;         // what standard error starts with; empty: it stays empty
    std::string outputFile;  // the bytes {tmp}/out.rpr must hold; empty: it must not exist
};

class TranslateKeywords : public ::testing::TestWithParam<TranslateCase> {};

TEST_P(TranslateKeywords, WritesTheTranslationOrSaysWhyNot) {
    const TranslateCase& c = GetParam();
    QTemporaryDir tmp;
    const std::string folder = tmp.path().toStdString();
    ASSERT_TRUE(WriteFileBytes(tmp.filePath("program.rpr"), kProgram));
    ASSERT_TRUE(WriteFileBytes(tmp.filePath("clash.rpr"),
                               "PROCEDURE go BEGIN END\nPROCEDURE HA BEGIN END"));
    // The two words differ only in case and still count as the same spelling. The message points
    // at 4:3, where LEFT stands in kProgram behind two spaces; RIGHT need not occur in the
    // program.
    ASSERT_TRUE(WriteFileBytes(tmp.filePath("twice.rld"), "[Names]\n8=FORDULJ\n9=fordulj\n"));
    // Gives one case an output path that exists but cannot be written as a file.
    ASSERT_TRUE(QDir(tmp.path()).mkdir("folder"));
    std::vector<std::string> arguments = c.arguments;
    for (std::string& argument : arguments) {
        // The first element spells out its type so that the list's type can be deduced; the second
        // may then be bare braces.
        for (const auto& [key, value] :
             {std::pair<std::string, std::string>{"{tmp}", folder}, {"{lang}", kLanguages}}) {
            // Each search starts again from the front, so a value that contained its own key would
            // loop forever.
            for (auto at = argument.find(key); at != std::string::npos; at = argument.find(key)) {
                argument.replace(at, key.size(), value);
            }
        }
    }
    const Finished finished = RunProcess(kRobikRunPath, arguments);
    EXPECT_EQ(finished.status, c.status) << finished.err;
    EXPECT_EQ(finished.out, c.out);
    std::string wanted = c.err;
    for (auto at = wanted.find("{tmp}"); at != std::string::npos; at = wanted.find("{tmp}")) {
        wanted.replace(at, 5, folder);
    }
    // Only a prefix is compared, since the rest of a message may vary. With an empty prefix this
    // compares nothing, which is why the next check exists.
    EXPECT_EQ(finished.err.substr(0, wanted.size()), wanted) << finished.err;
    if (wanted.empty()) {
        EXPECT_EQ(finished.err, "");
    }
    const FileResult<std::string> written = ReadFileBytes(tmp.filePath("out.rpr"));
    // The clash case passes --output and must still leave no file, so a refused translation writes
    // nothing.
    if (c.outputFile.empty()) {
        EXPECT_FALSE(written);
    } else {
        ASSERT_TRUE(written);
        EXPECT_EQ(*written, c.outputFile);
    }
}

// These tests are listed under Cases/TranslateKeywords, apart from the plain TEST of the same name
// below, which uses no fixture class.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateKeywords,
    ::testing::Values(
        TranslateCase{"ToStandardOutput",
                      {"--translate-keywords", "{lang}/Default.rld", "{lang}/Magyar.rld",
                       "{tmp}/program.rpr"},
                      0,
                      kTranslated,
                      "",
                      ""},
        TranslateCase{"ToAFile",
                      {"--translate-keywords", "{lang}/Default.rld", "{lang}/Magyar.rld",
                       "{tmp}/program.rpr", "--output", "{tmp}/out.rpr"},
                      0,
                      "",
                      "",
                      kTranslated},
        TranslateCase{"OutputWithEquals",
                      {"--output={tmp}/out.rpr", "--translate-keywords", "{lang}/Default.rld",
                       "{lang}/Magyar.rld", "{tmp}/program.rpr"},
                      0,
                      "",
                      "",
                      kTranslated},
        TranslateCase{"NameThatIsATargetKeyword",
                      {"--translate-keywords", "{lang}/Default.rld", "{lang}/Magyar.rld",
                       "{tmp}/clash.rpr", "--output", "{tmp}/out.rpr"},
                      2,
                      "",
                      "{tmp}/clash.rpr:2:11: a(z) „HA” szó a célnyelvben kulcsszó",
                      ""},
        TranslateCase{
            "TargetThatSpellsTwoKeywordsAlike",
            {"--translate-keywords", "{lang}/Default.rld", "{tmp}/twice.rld", "{tmp}/program.rpr"},
            2,
            "",
            "{tmp}/program.rpr:4:3: a célnyelvben a(z) „LEFT” és a(z) „RIGHT”",
            ""},
        TranslateCase{
            "MissingProgram",
            {"--translate-keywords", "{lang}/Default.rld", "{lang}/Magyar.rld", "{tmp}/none.rpr"},
            4,
            "",
            "{tmp}/none.rpr: ",
            ""},
        TranslateCase{
            "MissingLanguage",
            {"--translate-keywords", "{tmp}/none.rld", "{lang}/Magyar.rld", "{tmp}/program.rpr"},
            4,
            "",
            "{tmp}/none.rld: ",
            ""},
        TranslateCase{"OutputIntoAFolder",
                      {"--translate-keywords", "{lang}/Default.rld", "{lang}/Magyar.rld",
                       "{tmp}/program.rpr", "--output", "{tmp}/folder"},
                      4,
                      "",
                      "{tmp}/folder: ",
                      ""},
        TranslateCase{"TwoFilesOnly",
                      {"--translate-keywords", "{lang}/Default.rld", "{tmp}/program.rpr"},
                      4,
                      "",
                      "RobikRun: a --translate-keywords után három fájl kell",
                      ""},
        TranslateCase{"WithARunOption",
                      {"--translate-keywords", "{lang}/Default.rld", "{lang}/Magyar.rld",
                       "{tmp}/program.rpr", "--room=x.rrm"},
                      4,
                      "",
                      "RobikRun: a(z) --room nem használható a --translate-keywords mellett",
                      ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The translation runs under its language as the program did under its own.
TEST(TranslateKeywords, TranslationRunsLikeTheOriginal) {
    QTemporaryDir tmp;
    ASSERT_TRUE(WriteFileBytes(tmp.filePath("program.rpr"), kProgram));
    const std::string folder = tmp.path().toStdString();
    const Finished translated =
        RunProcess(kRobikRunPath,
                   {"--translate-keywords", kLanguages + "/Default.rld", kLanguages + "/Magyar.rld",
                    folder + "/program.rpr", "--output", folder + "/magyar.rpr"});
    ASSERT_EQ(translated.status, 0) << translated.err;
    // The command after "--" is in Windows-1250 as well, so that its name matches the bytes in the
    // file.
    const Finished original = RunProcess(kRobikRunPath, {"--program", folder + "/program.rpr", "--",
                                                         "REPEAT 2 TIMES go l\xE9p *REPEAT"});
    // Only the file was translated by the program, so the command is given in the target language
    // by hand; the names go and l\xE9p stay the same.
    const Finished again =
        RunProcess(kRobikRunPath,
                   {"--program", folder + "/magyar.rpr", "--language", kLanguages + "/Magyar.rld",
                    "--", "ISM\xC9TELD 2 ALKALOMMAL go l\xE9p *ISM\xC9TELD"});
    EXPECT_EQ(original.status, 0) << original.err;
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, original.out);
    // Keeps two equally empty outputs from passing. One turn is go with two STEPs and a LEFT, then
    // one more STEP, so 4; two turns make 8.
    EXPECT_NE(original.out.find("counter=8"), std::string::npos) << original.out;
}

}  // namespace
