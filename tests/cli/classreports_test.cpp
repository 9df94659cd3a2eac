#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "base/filereader.h"
#include "base/filewriter.h"
#include "check/checktexts.h"
#include "cli/classreport.h"
#include "cli/options.h"
#include "cli/roworder.h"
#include "tests/cli/casetask.h"
#include "tests/cli/robikrunprocess.h"
#include "tests/cli/testfiles.h"

namespace {

const QString kTeacher = QStringLiteral(ROBIK_TEST_DATA_DIR "/teacher");

// A task of one case, the teacher sample's corridor to be marked, in a folder of its own.
void WriteCorridorTask(const QTemporaryDir& folder) {
    for (const char* room : {"corridor.rrm", "corridor-marked.rrm"}) {
        Write(folder.filePath(room), Read(kTeacher + '/' + room));
    }
    Write(folder.filePath("task.ini"),
          "[Task]\nCommand=folyos\xC3\xB3\n[Case1]\nRoom=corridor.rrm\n"
          "Expected=corridor-marked.rrm\n");
}

// The teacher's sample: a case compared by its cells only, with a hint; a hidden case of weight 2
// compared whole; a case of its own command that needs a climb of 2 and has a par of its own.
// Five learners: right within par, one cell short, right cells but the wrong way round, right
// with four turns too many, and a run error. What is printed and written is the same bytes with
// any number of jobs.
TEST(TeacherTask, TheTableCsvAndJUnitAreTheSameBytesWithEveryNumberOfJobs) {
    QTemporaryDir out;
    for (const char* jobs : {"1", "4", "16"}) {
        SCOPED_TRACE(jobs);
        const QString csv = out.filePath(QStringLiteral("class-%1.csv").arg(jobs));
        const QString junit = out.filePath(QStringLiteral("class-%1.xml").arg(jobs));
        const Finished finished = RunProcess(
            kRobikRunPath,
            QStringList{"--task", "task.ini", "programs", "--details", "--summary", "--jobs", jobs,
                        "--csv", csv, "--csv-separator", ";", "--csv-bom", "--junit", junit},
            ChildSetup{kTeacher});
        EXPECT_EQ(finished.status, 1) << finished.err;
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(finished.out, Read(kTeacher + "/expected/table.txt"));
        EXPECT_EQ(Read(csv), Read(kTeacher + "/expected/class.csv"));
        EXPECT_EQ(Read(junit), Read(kTeacher + "/expected/class.xml"));
    }
}

// What the fixtures hold, in words a reader of this test can check without running anything.
TEST(TeacherTask, TheFixturesShowEachNewKeyAtWork) {
    const std::string table = Read(kTeacher + "/expected/table.txt");
    for (const char* line : {
             // Within the task's par of 2 operations: a star; Case3's own par of 1 is missed.
             "programs/anna.rpr  j\xC3\xB3 \xE2\x98\x85           j\xC3\xB3 \xE2\x98\x85"
             "           j\xC3\xB3     4/4\n",
             // Only the cells count in Case1, Robik's direction too in the hidden Case2.
             "programs/cili.rpr  j\xC3\xB3             elt\xC3\xA9r a szoba  j\xC3\xB3     2/4\n",
             // Right, but past par: passed all the same.
             "programs/dani.rpr  j\xC3\xB3             j\xC3\xB3             j\xC3\xB3     4/4\n",
             // A tie of one room and one run error names the room, the earlier kind.
             "Case1  3/5      elt\xC3\xA9r a szoba (1)\n",
             "Case3  5/5\n",
             "programs/dani.rpr  6 / 20    6 / 20    2 / 2\n",
         }) {
        EXPECT_NE(table.find(line), std::string::npos) << line << '\n' << table;
    }
    const std::string csv = Read(kTeacher + "/expected/class.csv");
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBFProgram;Case1;Case2;Case3;Pontsz\xC3\xA1m;", 0), 0u);
    EXPECT_NE(csv.find("\r\nprograms/anna.rpr;j\xC3\xB3;j\xC3\xB3;j\xC3\xB3;4;4;2;16;2;16;2;2;"
                       "\xE2\x98\x85;\xE2\x98\x85;\r\n"),
              std::string::npos)
        << csv;
    const std::string junit = Read(kTeacher + "/expected/class.xml");
    EXPECT_NE(junit.find("<testsuites name=\"Jel\xC3\xB6lj \xC3\xA9s m\xC3\xA1ssz!\" tests=\"15\" "
                         "failures=\"3\" errors=\"2\">"),
              std::string::npos);
    EXPECT_NE(junit.find("<error message=\"hiba -3 (3:9)\">"), std::string::npos);
}

struct Neutralised {
    const char* name;
    QString text;
    QString cell;  // as the CSV cell holds it
};

class CsvFormula : public ::testing::TestWithParam<Neutralised> {};

TEST_P(CsvFormula, NeverStartsACellThatASpreadsheetRuns) {
    EXPECT_EQ(NeutralisedCsvText(GetParam().text), GetParam().cell);
}

INSTANTIATE_TEST_SUITE_P(Cells, CsvFormula,
                         ::testing::Values(Neutralised{"equals", "=1+1.rpr", "'=1+1.rpr"},
                                           Neutralised{"plus", "+36.rpr", "'+36.rpr"},
                                           Neutralised{"minus", "-x.rpr", "'-x.rpr"},
                                           Neutralised{"at", "@SUM(A1).rpr", "'@SUM(A1).rpr"},
                                           Neutralised{"tab", "\tx.rpr", "'\tx.rpr"},
                                           Neutralised{"carriage_return", "\rx.rpr", "'\rx.rpr"},
                                           Neutralised{"inside_is_harmless", "a=b-c.rpr",
                                                       "a=b-c.rpr"},
                                           Neutralised{"quote_first", "'=x.rpr", "'=x.rpr"},
                                           Neutralised{"empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

ClassResults Passed(const std::vector<QString>& programs, std::size_t cases) {
    ClassResults results;
    for (const QString& name : programs) {
        ClassProgram program;
        program.name = name;
        results.programs.push_back(program);
        results.results.emplace_back(cases, CaseResult{});
    }
    return results;
}

// A name that holds the separator and quotes is quoted after its ' so that the whole stays one
// cell of text, whatever the separator.
TEST(CsvFormula, AFormulaNameIsOneQuotedCellOfText) {
    const Task task = TaskOfCases({"Case1"});
    const ClassResults results = Passed({QStringLiteral("=HYPERLINK(\"x\";\"y\").rpr")}, 1);
    const std::string csv = CsvText(task, results, CsvOptions{';', false});
    EXPECT_NE(csv.find("\r\n\"'=HYPERLINK(\"\"x\"\";\"\"y\"\").rpr\";j\xC3\xB3;1;1;;\r\n"),
              std::string::npos)
        << csv;
}

// The same program file named by the shell, run for real: the CSV's cell is text, the table's
// the name as it is.
TEST(CsvFormula, AFileNamedLikeAFormulaIsWrittenAsText) {
    QTemporaryDir folder;
    WriteCorridorTask(folder);
    Write(folder.filePath("@cmd.rpr"), Read(kTeacher + "/programs/anna.rpr"));
    const Finished finished = RunProcess(
        kRobikRunPath, QStringList{"--task", "task.ini", "@cmd.rpr", "--csv", "class.csv"},
        ChildSetup{folder.path()});
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_NE(finished.out.find("\n@cmd.rpr  j\xC3\xB3"), std::string::npos) << finished.out;
    EXPECT_NE(Read(folder.filePath("class.csv")).find("\r\n'@cmd.rpr,j\xC3\xB3,1,1,2,16\r\n"),
              std::string::npos)
        << Read(folder.filePath("class.csv"));
}

struct SeparatorCall {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<char> separator;  // empty: refused
    std::string error;              // what the refusal says
};

class CsvSeparator : public ::testing::TestWithParam<SeparatorCall> {};

TEST_P(CsvSeparator, IsOneByteASpreadsheetSplitsOn) {
    const SeparatorCall& call = GetParam();
    std::vector<std::string> arguments{"--task", "t.ini", "--csv", "c.csv"};
    arguments.insert(arguments.end(), call.arguments.begin(), call.arguments.end());
    arguments.push_back("p.rpr");
    const ParsedOptions parsed = ParseOptions(arguments);
    if (call.separator) {
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(parsed.options->csvSeparator, *call.separator);
        return;
    }
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error, call.error);
}

const std::string SeparatorRefused(const char* value) {
    return Utf8(CliString(kCsvSeparatorText, QString::fromUtf8(value)));
}

INSTANTIATE_TEST_SUITE_P(
    Values, CsvSeparator,
    ::testing::Values(
        SeparatorCall{"semicolon", {"--csv-separator", ";"}, ';', ""},
        SeparatorCall{"joined_with_equals", {"--csv-separator=;"}, ';', ""},
        SeparatorCall{"tab", {"--csv-separator", "\t"}, '\t', ""},
        SeparatorCall{"comma_by_default", {}, ',', ""},
        SeparatorCall{"two_bytes", {"--csv-separator", ";;"}, std::nullopt, SeparatorRefused(";;")},
        SeparatorCall{"empty", {"--csv-separator", ""}, std::nullopt, SeparatorRefused("")},
        SeparatorCall{"quote", {"--csv-separator", "\""}, std::nullopt, SeparatorRefused("\"")},
        // A letter or a digit would split the words and numbers of the table itself.
        SeparatorCall{"letter", {"--csv-separator", "x"}, std::nullopt, SeparatorRefused("x")},
        SeparatorCall{"digit", {"--csv-separator", "1"}, std::nullopt, SeparatorRefused("1")},
        SeparatorCall{"space", {"--csv-separator", " "}, std::nullopt, SeparatorRefused(" ")},
        SeparatorCall{"accented_letter",
                      {"--csv-separator", "\xC3\xA9"},
                      std::nullopt,
                      SeparatorRefused("\xC3\xA9")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvSeparator, TheCsvOptionsNeedACsvFile) {
    for (const char* option : {"--csv-bom", "--csv-separator=;"}) {
        const ParsedOptions parsed = ParseOptions({"--task", "t.ini", option, "p.rpr"});
        EXPECT_FALSE(parsed.options) << option;
        EXPECT_EQ(parsed.error,
                  Utf8(CliString(kOnlyWithCsvText, QString::fromUtf8(option).section('=', 0, 0))));
    }
    const ParsedOptions summary = ParseOptions({"--summary", "STEP"});
    EXPECT_EQ(summary.error, Utf8(CliString(kOnlyWithTaskText, QStringLiteral("--summary"))));
}

// Decomposed accents, as some systems store names: an a followed by a combining acute.
const QString kAkosDecomposed = QStringLiteral("a\u0301kos");
const QString kBelaDecomposed = QStringLiteral("Be\u0301la");

struct Collation {
    const char* name;
    QString locale;
    std::vector<QString> names;
    std::vector<QString> sorted;
};

class RowCollation : public ::testing::TestWithParam<Collation> {};

TEST_P(RowCollation, SortsAsTheInterfaceLanguageDoes) {
    const Collation& c = GetParam();
    std::vector<ClassProgram> programs;
    for (const QString& name : c.names) {
        ClassProgram program;
        program.name = name;
        programs.push_back(program);
    }
    std::vector<SkippedEntry> skipped;
    ComposeNames(programs, skipped);
    std::vector<QString> composed;
    for (const ClassProgram& program : programs) {
        composed.push_back(program.name);
    }
    std::vector<QString> sorted;
    for (const std::size_t i : CollatedOrder(composed, c.locale)) {
        sorted.push_back(composed[i]);
    }
    EXPECT_EQ(sorted, c.sorted);
}

INSTANTIATE_TEST_SUITE_P(
    Names, RowCollation,
    ::testing::Values(
        Collation{"hungarian",
                  QStringLiteral("hu_HU"),
                  {"zoli", "\u00D6d\u00F6n", "bea", "B\u00E9la", "anna", "\u00E1kos"},
                  {"\u00E1kos", "anna", "bea", "B\u00E9la", "\u00D6d\u00F6n", "zoli"}},
        // Decomposed names are composed first: they sort, and compare equal, as their twins.
        Collation{"hungarian_decomposed",
                  QStringLiteral("hu_HU"),
                  {"zoli", kBelaDecomposed, "anna", kAkosDecomposed, "O\u0308do\u0308n", "bea"},
                  {"\u00E1kos", "anna", "bea", "B\u00E9la", "\u00D6d\u00F6n", "zoli"}},
        // Hungarian's own letters: cs after c, and ö after o before p.
        Collation{"hungarian_letters",
                  QStringLiteral("hu_HU"),
                  {"cukor", "csaba", "dani", "\u00F6rs", "pali", "olga"},
                  {"cukor", "csaba", "dani", "olga", "\u00F6rs", "pali"}},
        Collation{"english",
                  QStringLiteral("en_GB"),
                  {"zoli", "\u00D6d\u00F6n", "bea", "B\u00E9la", "anna", "\u00E1kos"},
                  {"\u00E1kos", "anna", "bea", "B\u00E9la", "\u00D6d\u00F6n", "zoli"}},
        // Numbers in names as a person counts them.
        Collation{"numbers",
                  QStringLiteral("hu_HU"),
                  {"p10.rpr", "p9.rpr", "p1.rpr"},
                  {"p1.rpr", "p9.rpr", "p10.rpr"}},
        // No collation: the bytes of UTF-8, capitals first and accents last.
        Collation{"no_locale",
                  QString(),
                  {"zoli", "\u00D6d\u00F6n", "bea", "B\u00E9la", "anna", "\u00E1kos"},
                  {"B\u00E9la", "anna", "bea", "zoli", "\u00D6d\u00F6n", "\u00E1kos"}},
        // Names the collation holds equal keep one order, whichever came first.
        Collation{"equal_for_the_collation",
                  QStringLiteral("hu_HU"),
                  {"b\u200B", "b"},
                  {"b", "b\u200B"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder of learners, one name stored decomposed, checked with --sort: rows in Hungarian
// order, the decomposed name composed and its row aligned with the others; without --sort the
// folder's byte order stays.
TEST(RowCollation, SortedRowsAreInAlphabeticalOrderAndAligned) {
    QTemporaryDir folder;
    WriteCorridorTask(folder);
    const std::string right = Read(kTeacher + "/programs/anna.rpr");
    for (const char* name : {"zoli",
                             "\xC3\x96"
                             "d\xC3\xB6n",
                             "bea", "Be\xCC\x81la", "anna", "\xC3\xA1kos"}) {
        Write(folder.filePath(QStringLiteral("class/") + QString::fromUtf8(name) + ".rpr"), right);
    }
    const auto rows = [&](const QStringList& extra) {
        const Finished finished =
            RunProcess(kRobikRunPath, QStringList{"--task", "task.ini", "class"} + extra,
                       ChildSetup{folder.path()});
        EXPECT_EQ(finished.status, 0) << finished.err;
        return finished.out;
    };
    EXPECT_EQ(rows({"--sort", "--jobs", "3"}),
              "Program         Case1  Pontsz\xC3\xA1m\n"
              "class/\xC3\xA1kos.rpr  j\xC3\xB3     1/1\n"
              "class/anna.rpr  j\xC3\xB3     1/1\n"
              "class/bea.rpr   j\xC3\xB3     1/1\n"
              "class/B\xC3\xA9la.rpr  j\xC3\xB3     1/1\n"
              "class/\xC3\x96"
              "d\xC3\xB6n.rpr  j\xC3\xB3     1/1\n"
              "class/zoli.rpr  j\xC3\xB3     1/1\n"
              "Ellen\xC5\x91rz\xC3\xB6tt programok: 6\n");
    EXPECT_EQ(rows({"--jobs", "1"}),
              "Program         Case1  Pontsz\xC3\xA1m\n"
              "class/B\xC3\xA9la.rpr  j\xC3\xB3     1/1\n"
              "class/anna.rpr  j\xC3\xB3     1/1\n"
              "class/bea.rpr   j\xC3\xB3     1/1\n"
              "class/zoli.rpr  j\xC3\xB3     1/1\n"
              "class/\xC3\x96"
              "d\xC3\xB6n.rpr  j\xC3\xB3     1/1\n"
              "class/\xC3\xA1kos.rpr  j\xC3\xB3     1/1\n"
              "Ellen\xC5\x91rz\xC3\xB6tt programok: 6\n");
}

// The colour the pictures outline differing cells with.
bool Red(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

int RedPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += Red(image.pixel(x, y));
        }
    }
    return count;
}

int InkPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += qGray(image.pixel(x, y)) < 128;
        }
    }
    return count;
}

// Each picture has the case's name above the two rooms, "várt" over the expected room and
// "kapott" over the learner's, and the cells that differ outlined on both; a case where only
// Robik's place differs outlines his place.
TEST(TeacherTask, PicturesAreLabelledAndMarkTheCellsThatDiffer) {
    QTemporaryDir out;
    const Finished finished = RunProcess(
        kRobikRunPath, QStringList{"--task", "task.ini", "programs", "--pictures", out.path()},
        ChildSetup{kTeacher});
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"programs_bela.rpr-Case1.png", "programs_bela.rpr-Case2.png",
                           "programs_cili.rpr-Case2.png", "programs_emil.rpr-Case1.png",
                           "programs_emil.rpr-Case2.png"}));
    const QImage bela(out.filePath(QStringLiteral("programs_bela.rpr-Case1.png")));
    ASSERT_FALSE(bela.isNull());
    // Two 5 x 1 rooms of height 10 (193 pixels wide each) and the gap; two lines of labels.
    ASSERT_EQ(bela.width(), 2 * 193 + 16);
    const QString room = out.filePath(QStringLiteral("room.png"));
    ASSERT_EQ(
        RunProcess(kRobikRunPath, QStringList{"--room", "corridor.rrm", "--picture", room, "LEFT"},
                   ChildSetup{kTeacher})
            .status,
        0);
    const int roomHeight = QImage(room).height();
    ASSERT_GT(roomHeight, 0);
    const int labels = bela.height() - roomHeight;
    ASSERT_GT(labels, 10);
    const QRect caseLine(0, 0, bela.width(), labels / 2);
    const QRect expectedLabel(0, labels / 2, 193, labels / 2);
    const QRect actualLabel(193 + 16, labels / 2, 193, labels / 2);
    EXPECT_GT(InkPixels(bela, caseLine), 0);
    EXPECT_GT(InkPixels(bela, expectedLabel), 0);
    EXPECT_GT(InkPixels(bela, actualLabel), 0);
    // "kapott" is longer than "várt"; "Case1" and "Case2" are drawn in letters, not in boxes
    // of a missing font that would look the same.
    EXPECT_GT(InkPixels(bela, actualLabel), InkPixels(bela, expectedLabel));
    const QImage belaCase2(out.filePath(QStringLiteral("programs_bela.rpr-Case2.png")));
    ASSERT_EQ(belaCase2.size(), bela.size());
    EXPECT_NE(belaCase2.copy(caseLine), bela.copy(caseLine));
    // Every failed case of these has the same expected room; a run error is not a room to
    // compare, so its picture shows that room with nothing outlined.
    const QRect left(0, labels, 193, roomHeight);
    const QImage emil(out.filePath(QStringLiteral("programs_emil.rpr-Case1.png")));
    ASSERT_FALSE(emil.isNull());
    const int unmarked = RedPixels(emil, left);
    EXPECT_GT(RedPixels(bela, left), unmarked + 20);
    const QImage cili(out.filePath(QStringLiteral("programs_cili.rpr-Case2.png")));
    ASSERT_FALSE(cili.isNull());
    EXPECT_GT(RedPixels(cili, left), unmarked + 20);
    EXPECT_NE(cili.copy(left), bela.copy(left));
}

}  // namespace
