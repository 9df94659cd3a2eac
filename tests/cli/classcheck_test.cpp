/*
 * Checks how RobikRun marks a class: a task's cases are run against many programs, and the outcome
 * is told as a table, CSV, JUnit XML, pictures and an exit status. The end-to-end tests build a
 * temporary folder, start the program with that folder as its working directory, and compare the
 * output and the report files byte for byte; the folder object has to outlive these reads, since
 * it removes its files when it goes. Other tests skip the process: they feed made-up results
 * straight to the report functions, or drive a WorldHost with a clock they set by hand. Exit
 * status 0 means that all cases passed, 1 that some failed, and 4 that the call or a report could
 * not be carried out.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "base/appsettings.h"
#include "base/filereader.h"
#include "base/filewriter.h"
#include "base/resources.h"
#include "check/checktexts.h"
#include "check/worldhost.h"
#include "cli/casepictures.h"
#include "cli/classreport.h"
#include "cli/options.h"
#include "lang/host.h"
#include "run/threadclock.h"
#include "tests/cli/casetask.h"
#include "tests/cli/robikrunprocess.h"
#include "tests/cli/testfiles.h"
#include "world/graphics.h"

namespace {

// The source root lies two levels above the test data; the README test reads the README from there
// and runs its example inside kSample.
const QString kSource = QStringLiteral(ROBIK_TEST_DATA_DIR "/../..");
const QString kSample = QStringLiteral(ROBIK_TEST_DATA_DIR "/task");
const QString kRobikRun = kRobikRunPath;
namespace fs = std::filesystem;

// The working directory lets arguments be relative, which keeps the random name of the temporary
// folder out of the expected output.
Finished RunProgram(const QString& program, const QStringList& arguments,
                    const QString& workingDir) {
    return RunProcess(program, arguments, ChildSetup{workingDir});
}

// A class of five programs, one for each way a case can end, and a task of two cases: the
// sample's corridor, and a case of its own command that every readable program passes.
class ClassFolder {
  public:
    // Nothing here creates the folder "class", so Write has to make missing parent folders.
    ClassFolder() {
        Write(Path("corridor.rrm"), Read(kSample + "/corridor.rrm"));
        Write(Path("corridor-marked.rrm"), Read(kSample + "/corridor-marked.rrm"));
        // Case1 uses the task's command and has the default weight 1. Case2 brings its own command
        // and weight 2, so a full score is 3. Case2 expects the room it started from, which four
        // LEFT leave as it was; since it never calls the learner's procedure, a program wrong in
        // Case1 still earns its 2 points.
        Write(Path("task.ini"),
              "[Task]\nTitle=Folyos\xC3\xB3\nCommand=folyos\xC3\xB3\nMaxSteps=50\n"
              "TimeLimitMs=200\n[Case1]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\n"
              "[Case2]\nRoom=corridor.rrm\nExpected=corridor.rrm\nCommand=LEFT LEFT LEFT LEFT\n"
              "Weight=2\n");
        Write(Path("class/right.rpr"), Read(kSample + "/programs/anna.rpr"));
        Write(Path("class/wrong.rpr"), Read(kSample + "/programs/bela.rpr"));
        Write(Path("class/error.rpr"), "PROCEDURE folyos\xC3\xB3\nBEGIN\n  CHECK STEP jump\nEND\n");
        // The loop has an empty body and so performs no world operation: MaxSteps cannot end it,
        // only TimeLimitMs can.
        Write(Path("class/endless.rpr"),
              "PROCEDURE folyos\xC3\xB3 BEGIN WHILE IS TRUE DO *WHILE END\n");
        // A thousand turns go past MaxSteps=50, so the run is cut off after 50 operations.
        Write(Path("class/greedy.rpr"),
              "PROCEDURE folyos\xC3\xB3 BEGIN REPEAT 1000 LEFT *REPEAT END\n");
    }
    QString Path(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }
    QString Dir() const { return folder_.path(); }

    // The extra options follow the program folder, so these calls also show that options are
    // accepted after a plain argument.
    Finished Check(QStringList extra) const {
        return RunProgram(kRobikRun, QStringList{"--task", "task.ini", "class"} + extra, Dir());
    }

  private:
    QTemporaryDir folder_;
};

// Rows come in order of name, not in the order the files were written. A program that fails only
// Case1 scores 2/3, the weight of Case2 out of 1 + 2. The first column is as wide as
// class/endless.rpr, 17 characters, and two spaces part the columns.
const std::string kClassTable =
    "Feladat: Folyos\xC3\xB3\n"
    "Program            Case1           Case2  Pontsz\xC3\xA1m\n"
    "class/endless.rpr  id\xC5\x91korl\xC3\xA1t       j\xC3\xB3     2/3\n"
    "class/error.rpr    hiba -3 (3:14)  j\xC3\xB3     2/3\n"
    "class/greedy.rpr   l\xC3\xA9p\xC3\xA9skorl\xC3\xA1t     j\xC3\xB3     2/3\n"
    "class/right.rpr    j\xC3\xB3              j\xC3\xB3     3/3\n"
    "class/wrong.rpr    elt\xC3\xA9r a szoba   j\xC3\xB3     2/3\n"
    "Ellen\xC5\x91rz\xC3\xB6tt programok: 5\n";

TEST(ClassCheck, PrintsTheTableAndWritesTheSameResultsAsCsvAndJUnit) {
    const ClassFolder folder;
    const Finished finished = folder.Check({"--csv", "class.csv", "--junit", "class.xml"});
    // Failed cases give status 1 but leave standard error empty: a wrong program is a result, not
    // a fault of the call.
    EXPECT_EQ(finished.status, 1) << finished.err;
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(finished.out, kClassTable);
    // After the score and the total come two columns for each case, operations and words. They are
    // empty for Case1 of endless.rpr, because a run stopped by time has no count that would repeat
    // from one run to the next. Lines end in CR LF.
    EXPECT_EQ(Read(folder.Path("class.csv")),
              "Program,Case1,Case2,Pontsz\xC3\xA1m,\xC3\x96sszesen,Case1 m\xC5\xB1veletek,"
              "Case1 szavak,Case2 m\xC5\xB1veletek,Case2 szavak\r\n"
              "class/endless.rpr,id\xC5\x91korl\xC3\xA1t,j\xC3\xB3,2,3,,,4,4\r\n"
              "class/error.rpr,hiba -3 (3:14),j\xC3\xB3,2,3,1,4,4,4\r\n"
              "class/greedy.rpr,l\xC3\xA9p\xC3\xA9skorl\xC3\xA1t,j\xC3\xB3,2,3,50,105,4,4\r\n"
              "class/right.rpr,j\xC3\xB3,j\xC3\xB3,3,3,2,16,4,4\r\n"
              "class/wrong.rpr,elt\xC3\xA9r a szoba,j\xC3\xB3,2,3,2,15,4,4\r\n");
    // Only telling fragments are looked for, not the whole document. The totals follow from the
    // table: 5 programs times 2 cases make 10 tests; endless, greedy and wrong are the 3 failures,
    // and error.rpr is the 1 error.
    const std::string junit = Read(folder.Path("class.xml"));
    for (const char* part :
         {"<testsuites name=\"Folyos\xC3\xB3\" tests=\"10\" failures=\"3\" errors=\"1\">",
          "<testsuite name=\"class/right.rpr\" tests=\"2\" failures=\"0\" errors=\"0\">\n"
          "    <properties>\n"
          "      <property name=\"score\" value=\"3\"/>\n"
          "      <property name=\"total\" value=\"3\"/>\n"
          "      <property name=\"weight.Case1\" value=\"1\"/>\n"
          "      <property name=\"weight.Case2\" value=\"2\"/>\n"
          "    </properties>\n"
          "    <testcase name=\"Case1\" classname=\"class/right.rpr\">\n"
          "      <properties>\n"
          "        <property name=\"operations\" value=\"2\"/>\n"
          "        <property name=\"words\" value=\"16\"/>\n"
          "      </properties>\n"
          "    </testcase>\n",
          "<testcase name=\"Case1\" classname=\"class/wrong.rpr\">\n"
          "      <properties>\n"
          "        <property name=\"operations\" value=\"2\"/>\n"
          "        <property name=\"words\" value=\"15\"/>\n"
          "      </properties>\n"
          "      <failure message=\"elt\xC3\xA9r a szoba\">mez\xC5\x91 1,1: fal 0 t\xC3\xA9gla 0 "
          "jel 0, v\xC3\xA1rt fal 0 t\xC3\xA9gla 0 jel 1</failure>\n"
          "    </testcase>",
          // A run error is an error of the run, not a room that came out wrong.
          "<error message=\"hiba -3 (3:14)\">class/error.rpr:3:14: error -3: Ez a parancs "
          "nincs defini\xC3\xA1lva!</error>",
          "<failure message=\"id\xC5\x91korl\xC3\xA1t\">",
          "<failure message=\"l\xC3\xA9p\xC3\xA9skorl\xC3\xA1t\">"}) {
        EXPECT_NE(junit.find(part), std::string::npos) << part << "\n" << junit;
    }
}

TEST(ClassCheck, DetailsTellWhatWentWrongInEachFailedCase) {
    const ClassFolder folder;
    const Finished finished = folder.Check({"--details"});
    EXPECT_EQ(finished.status, 1);
    // rfind from position 0 asks whether the output starts with the table. It must be an ASSERT,
    // because the substr below throws when the output is shorter than the table.
    ASSERT_EQ(finished.out.rfind(kClassTable, 0), 0u) << finished.out;
    // Failed cases get a block each, in table order, and right.rpr gets none; the closing list of
    // operations and words covers all five programs. One literal is split before "bbet" because b
    // and e are hexadecimal digits and would be read as part of the escape in front of them.
    EXPECT_EQ(
        finished.out.substr(kClassTable.size()),
        "\nclass/endless.rpr [Case1]: id\xC5\x91korl\xC3\xA1t\n"
        "  a program 200 ms alatt nem \xC3\xA9rt v\xC3\xA9get (TimeLimitMs)\n"
        "\nclass/error.rpr [Case1]: hiba -3 (3:14)\n"
        "  class/error.rpr:3:14: error -3: Ez a parancs nincs defini\xC3\xA1lva!\n"
        "\nclass/greedy.rpr [Case1]: l\xC3\xA9p\xC3\xA9skorl\xC3\xA1t\n"
        "  a program 50 vil\xC3\xA1gm\xC5\xB1veletn\xC3\xA9l t\xC3\xB6"
        "bbet tett volna (MaxSteps)\n"
        "\nclass/wrong.rpr [Case1]: elt\xC3\xA9r a szoba\n"
        "  mez\xC5\x91 1,1: fal 0 t\xC3\xA9gla 0 jel 0, v\xC3\xA1rt fal 0 t\xC3\xA9gla 0 jel 1\n"
        // What each case used; a run stopped by the time limit's safety net counts nothing.
        "\nM\xC5\xB1veletek / v\xC3\xA9grehajtott szavak:\n"
        "Program            Case1     Case2\n"
        "class/endless.rpr  -         4 / 4\n"
        "class/error.rpr    1 / 4     4 / 4\n"
        "class/greedy.rpr   50 / 105  4 / 4\n"
        "class/right.rpr    2 / 16    4 / 4\n"
        "class/wrong.rpr    2 / 15    4 / 4\n");
}

// The processor time the fake clock gives.
std::chrono::nanoseconds fakeCpuTime{0};
// The host is handed a plain function as its clock, so the time it returns has to live in a
// variable outside it, which the test moves forward.
std::chrono::nanoseconds FakeCpuTime() {
    return fakeCpuTime;
}

// The time limit stops a run as the window's stop button does: AskContinue gives the stop answer
// (never an error), and nothing is killed. The clock is the run thread's processor time, read
// now and then, so the run stops within a few hundred asks after its limit.
TEST(ClassCheckTimeLimit, PastTheLimitAskContinueGivesTheStopAnswer) {
    CGraphics graphics{appSettings()};
    ASSERT_EQ(graphics.Init(), 0);
    WorldHost host(graphics, std::nullopt);
    // The clock starts at 5 s, already beyond the 1 s limit. The run must go on regardless, which
    // shows that the limit is measured from a first reading and not from zero.
    fakeCpuTime = std::chrono::seconds(5);
    host.SetTimeLimit(std::chrono::milliseconds(1000), FakeCpuTime);
    // With the clock standing still, even a thousand asks must not stop the run: time counts, not
    // the number of asks.
    for (int ask = 0; ask < 1000; ++ask) {
        ASSERT_EQ(host.SendToHost(kHostAskContinue, 0), 0) << ask;
    }
    // Exactly 1000 ms have now passed, so reaching the limit is enough to stop.
    fakeCpuTime = std::chrono::seconds(6);
    // Starts at 1 to count the ask made in the loop condition: if the third ask gets the stop
    // answer, asks is 3. The bound of 1000 keeps the loop finite when no stop ever comes.
    int asks = 1;
    while (host.SendToHost(kHostAskContinue, 0) == 0 && asks < 1000) {
        ++asks;
    }
    EXPECT_LE(asks, 256);
    EXPECT_TRUE(host.StoppedByTime());
    // The stop lasts: a later ask gets the same answer, and no error is recorded for it.
    EXPECT_EQ(host.SendToHost(kHostAskContinue, 0), kStopAnswer);
    EXPECT_TRUE(host.Errors().empty());
    EXPECT_FALSE(host.StoppedBySteps());
}

// The real clock counts only the calling thread's work: a thread that waits uses none.
TEST(ClassCheckTimeLimit, TheThreadClockCountsOnlyTheThreadsOwnWork) {
    const std::chrono::nanoseconds start = ThreadCpuTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // A wall clock would show at least the 200 ms of the sleep here; the thread's own time has to
    // stay well below that.
    EXPECT_LT(ThreadCpuTime() - start, std::chrono::milliseconds(100));
    // A clock that stood still would never stop a run: work moves it on.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // volatile keeps the compiler from dropping the loop as work without effect, and an unsigned
    // sum may wrap around without harm.
    volatile unsigned sum = 0;
    // Ends after 20 ms of processor time, or after 10 s of real time, so that a clock that never
    // moves makes the check below fail instead of hanging the test.
    while (ThreadCpuTime() - start < std::chrono::milliseconds(20) &&
           std::chrono::steady_clock::now() < giveUp) {
        for (unsigned i = 0; i < 100000; ++i) {
            sum = sum + i;
        }
    }
    EXPECT_GE(ThreadCpuTime() - start, std::chrono::milliseconds(20));
}

// Each run has its own room, interpreter and clock: how many run at once changes nothing.
TEST(ClassCheck, GivesTheSameResultsWithOneThreadAndWithMany) {
    const ClassFolder folder;
    const Finished one = folder.Check({"--details", "--jobs", "1", "--csv", "1.csv"});
    // Sixteen jobs are more than the ten pairs of program and case, so there may be more workers
    // than work. The CSV goes to a file of its own, so both reports are there to compare.
    const Finished many = folder.Check({"--details", "--jobs", "16", "--csv", "16.csv"});
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(many.status, one.status);
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(Read(folder.Path("16.csv")), Read(folder.Path("1.csv")));
}

// A missing program among readable ones does not end the check: it becomes a row with the file
// error in both cases and 0 of 3 points, and the status is 1 rather than 4.
TEST(ClassCheck, AProgramThatCannotBeReadFailsEveryCase) {
    const ClassFolder folder;
    const Finished finished =
        RunProgram(kRobikRun, {"--task", "task.ini", "class/right.rpr", "none.rpr"}, folder.Dir());
    EXPECT_EQ(finished.status, 1);
    const std::string fileError = Utf8(CliString(kFileErrorText));
    // The spacing holds because the file error is the widest cell in both case columns, while the
    // names are padded to the 15 characters of class/right.rpr.
    EXPECT_NE(finished.out.find("\nnone.rpr         " + fileError + "  " + fileError + "  0/3\n"),
              std::string::npos)
        << finished.out;
}

TEST(ClassCheck, EndsWith0WhenEveryProgramPassesEveryCase) {
    const ClassFolder folder;
    const Finished finished =
        RunProgram(kRobikRun, {"--task", "task.ini", "class/right.rpr"}, folder.Dir());
    EXPECT_EQ(finished.status, 0) << finished.err;
}

TEST(ClassCheck, PicturesShowTheExpectedAndTheActualRoomOfEachFailedCase) {
    const ClassFolder folder;
    const Finished finished = folder.Check({"--pictures", "pictures"});
    EXPECT_EQ(finished.status, 1) << finished.err;
    const QStringList written = QDir(folder.Path("pictures")).entryList(QDir::Files, QDir::Name);
    // right.rpr is missing because it failed nothing, and no Case2 appears because all five
    // programs pass it. The slash of the program's name turns into an underscore, so the pictures
    // lie in one folder.
    EXPECT_EQ(written, (QStringList{"class_endless.rpr-Case1.png", "class_error.rpr-Case1.png",
                                    "class_greedy.rpr-Case1.png", "class_wrong.rpr-Case1.png"}));
    const QImage wrong(folder.Path("pictures/class_wrong.rpr-Case1.png"));
    ASSERT_FALSE(wrong.isNull());
    // Two 5 x 1 rooms of height 10 side by side with a gap: (5 + 1) * 32 + 1 wide each.
    EXPECT_EQ(wrong.width(), 2 * 193 + 16);
    // The picture is 2 * 193 + 16 = 402 pixels wide: one room from x = 0, the gap from 193, the
    // other room from 209. The halves must differ because wrong.rpr leaves field 1,1 without its
    // mark.
    const QImage left = wrong.copy(0, 0, 193, wrong.height());
    const QImage right = wrong.copy(193 + 16, 0, 193, wrong.height());
    EXPECT_NE(left, right);
}

TEST(ClassCheck, AReportThatCannotBeWrittenEndsWithStatus4) {
    const ClassFolder folder;
    // A regular file in the place of a folder blocks the path even for root, whom permissions
    // would not stop.
    Write(folder.Path("blocker"), "a file where a folder should be");
    const Finished finished = folder.Check({"--junit", "blocker/class.xml"});
    // The failed cases alone would give status 1; a report that could not be written takes
    // precedence.
    EXPECT_EQ(finished.status, 4);
    EXPECT_NE(finished.err.find("blocker/class.xml: "), std::string::npos) << finished.err;
}

// One call that must be refused before any program is checked. The name becomes part of the test's
// name, so it may hold only letters, digits and underscores.
struct BadCall {
    const char* name;
    QStringList arguments;
    std::string err;  // what standard error must hold
};

class ClassCheckRefuses : public ::testing::TestWithParam<BadCall> {};

TEST_P(ClassCheckRefuses, EndsWithStatus4) {
    const ClassFolder folder;
    // Expected= stands on the fifth line and names a room that does not exist, hence "bad.ini:5:
    // x.rrm: " in the first row below.
    Write(folder.Path("bad.ini"),
          "[Task]\nCommand=go\n[Case1]\nRoom=corridor.rrm\nExpected=x.rrm\n");
    Write(folder.Path("notes/readme.txt"), "no program here");
    const Finished finished = RunProgram(kRobikRun, GetParam().arguments, folder.Dir());
    EXPECT_EQ(finished.status, 4);
    // Nothing may reach standard output, so a script that reads the table never sees half of one.
    EXPECT_EQ(finished.out, "");
    EXPECT_NE(finished.err.find(GetParam().err), std::string::npos) << finished.err;
}

// The texts come from the program's own resources, so rewording a message needs no change here.
// They are looked up while the tests are registered, before the first of them runs.
INSTANTIATE_TEST_SUITE_P(
    Calls, ClassCheckRefuses,
    ::testing::Values(
        BadCall{"task_file_fault", {"--task", "bad.ini", "class"}, "bad.ini:5: x.rrm: "},
        BadCall{"task_file_missing", {"--task", "none.ini", "class"}, "none.ini: "},
        BadCall{"no_program", {"--task", "task.ini"}, Utf8(CliString(kTaskNeedsProgramsText))},
        BadCall{"no_program_in_the_folder",
                {"--task", "task.ini", "notes"},
                Utf8(CliString(kNoProgramsFoundText))},
        BadCall{"run_option_with_task",
                {"--task", "task.ini", "--room", "corridor.rrm", "class"},
                Utf8(CliString(kNotWithTaskText, "--room"))},
        BadCall{"task_option_without_task",
                {"--details", "STEP"},
                Utf8(CliString(kOnlyWithTaskText, "--details"))},
        BadCall{"jobs_out_of_range",
                {"--task", "task.ini", "--jobs", "0", "class"},
                Utf8(CliString(kJobsRangeText, "0"))}),
    [](const auto& info) { return std::string(info.param.name); });

// The teacher's section of the README shows a call and the table it prints; both must hold.
TEST(ClassCheck, TheReadmeExamplePrintsTheTableItShows) {
    const std::string readme = Read(kSource + "/README.md");
    const std::string call = "$ROBIK/RobikRun --task ";
    const std::size_t at = readme.find(call);
    ASSERT_NE(at, std::string::npos) << "no example call in the README";
    const std::size_t lineEnd = readme.find('\n', at);
    // The 15 characters skipped are "$ROBIK/RobikRun"; the rest of the line holds the arguments.
    // They are split at spaces with no shell rules, so the README's call must do without quotes
    // and variables.
    const QStringList arguments = QString::fromStdString(readme.substr(at + 15, lineEnd - at - 15))
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The first text block after the call is taken as its output. Its opening mark, line feed
    // included, is 8 characters long, so the shown text starts at open + 8 and keeps its own last
    // line feed.
    const std::size_t open = readme.find("```text\n", lineEnd);
    ASSERT_NE(open, std::string::npos) << "no printed table after the call";
    const std::size_t close = readme.find("```", open + 8);
    const std::string shown = readme.substr(open + 8, close - open - 8);
    const Finished finished = RunProgram(kRobikRun, arguments, kSample);
    // The example has to contain a failed case, as status 1 is expected.
    EXPECT_EQ(finished.status, 1) << finished.err;
    EXPECT_EQ(finished.out, shown);
}

// With the English module beside it, RobikRun speaks English throughout: usage, option errors,
// the table's words.
TEST(ClassCheck, TheEnglishModuleGivesEveryTextInEnglish) {
    QTemporaryDir folder;
    const QString robikRun = folder.filePath(QStringLiteral("RobikRun"));
    // The program is copied to a folder of its own so that the language module can be put beside
    // it, under the name language.rrs, without changing the language of the program the other
    // tests start.
    ASSERT_TRUE(QFile::copy(kRobikRun, robikRun));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ROBIK_DIST_DIR "/Resources/english.rrs"),
                            folder.filePath(QStringLiteral("language.rrs"))));
    const Finished help = RunProgram(robikRun, {"--help"}, folder.path());
    EXPECT_EQ(help.out.rfind("Usage: RobikRun [options] COMMAND-TEXT\n", 0), 0u) << help.out;
    const Finished wrong = RunProgram(robikRun, {"--speed", "3", "STEP"}, folder.path());
    EXPECT_EQ(wrong.status, 4);
    EXPECT_EQ(wrong.err.rfind("RobikRun: unknown option --speed\n\nUsage: ", 0), 0u) << wrong.err;
    // Task and program are given by full path here, because the working directory is the temporary
    // folder and not the sample's.
    const Finished table = RunProgram(
        robikRun, {"--task", kSample + "/task.ini", kSample + "/programs/bela.rpr"}, folder.path());
    EXPECT_EQ(table.status, 1);
    EXPECT_NE(table.out.find("room differs  0/1"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("Program"), std::string::npos);
    EXPECT_NE(table.out.find("Score"), std::string::npos);
    EXPECT_NE(table.out.find("\nPrograms checked: 1\n"), std::string::npos) << table.out;
}

// A teacher's folder as an LMS download and careless copies leave it: a folder per learner (one
// of them with two programs, one with none, one with a folder of old work), loose programs with
// the extension in any case, a name that is not UTF-8, and entries that look like programs but
// cannot be read, and a learner's folder that cannot be listed. It is handed to the ordinary user,
// so that a locked file stays locked for root.
class LmsFolder {
  public:
    LmsFolder() {
        const std::string right = Read(kSample + "/programs/anna.rpr");
        const std::string wrong = Read(kSample + "/programs/bela.rpr");
        const std::pair<const char*, std::string> files[] = {
            {"corridor.rrm", Read(kSample + "/corridor.rrm")},
            {"corridor-marked.rrm", Read(kSample + "/corridor-marked.rrm")},
            {"task.ini",
             "[Task]\nCommand=folyos\xC3\xB3\nMaxSteps=50\n[Case1]\nRoom=corridor.rrm\n"
             "Expected=corridor-marked.rrm\n"},
            {"lms/anna/megoldas.rpr", right},
            {"lms/bela/megoldas.rpr", wrong},
            {"lms/cili/a.rpr", right},
            {"lms/cili/b.rpr", wrong},
            {"lms/cili/notes.txt", "notes"},
            {"lms/dani/report.txt", "no program"},
            {"lms/eva/megoldas.rpr", right},
            {"lms/eva/old/megoldas.rpr", wrong},
            {"lms/P3.RPR", right},
            {"lms/p4.Rpr", right},
            {"lms/.hidden.rpr", wrong},
            {"lms/latin2.rpr", right},
            {"lms/locked.rpr", right},
            {"lms/zoli/megoldas.rpr", right},
        };
        for (const auto& [name, bytes] : files) {
            Write(Path(name), bytes);
        }
        // A folder whose name ends like a program's must appear as an unreadable entry, not be
        // searched for programs.
        EXPECT_TRUE(QDir().mkpath(Path("lms/folder.rpr")));
        // Opening a FIFO for reading waits until a writer comes. The check has to see that it is
        // no regular file, or it would hang here.
        EXPECT_EQ(::mkfifo(Native("lms/fifo.rpr").c_str(), 0644), 0);
        // Three links: one to a target that does not exist, one to itself, and one to anna's
        // program, which must be recognized as a file already taken. The targets are relative to
        // the folder lms.
        fs::create_symlink("nowhere.rpr", Native("lms/gone.rpr"));
        fs::create_symlink("loop.rpr", Native("lms/loop.rpr"));
        fs::create_symlink("anna/megoldas.rpr", Native("lms/twin.rpr"));
        // Path builds its names from UTF-8 and cannot express a lone E9 byte, so the file is
        // written under a plain name and then renamed through native paths.
        fs::rename(Native("lms/latin2.rpr"), Native("lms/caf\xE9.rpr"));
        // The permissions are taken away only now, after the file and the folder's content have
        // been written.
        EXPECT_EQ(::chmod(Native("lms/locked.rpr").c_str(), 0), 0);
        EXPECT_EQ(::chmod(Native("lms/zoli").c_str(), 0), 0);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Native(""))) {
            GiveAway(entry.path());
        }
        // The iterator yields what lies below the folder but not the folder itself, which the
        // child needs to own in order to create its reports there.
        GiveAway(Native(""));
    }
    // The folder's own removal cannot spell the name that is not UTF-8.
    ~LmsFolder() {
        // The body of a destructor runs before the members are destroyed, so the tree is removed
        // before folder_ tries it. With the error_code a failure is not thrown out of the
        // destructor.
        std::error_code error;
        fs::remove_all(Native(""), error);
    }
    LmsFolder(const LmsFolder&) = delete;
    LmsFolder& operator=(const LmsFolder&) = delete;

    QString Path(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }
    // Appends the bytes of the name as they are, unlike Path; an empty name gives the folder
    // itself.
    fs::path Native(const char* name) const {
        return fs::path(QFile::encodeName(folder_.path()).toStdString()) / name;
    }

    // Takes byte strings, so a name that is not UTF-8 reaches the command line unchanged.
    Finished Check(const std::vector<std::string>& programs) const {
        std::vector<std::string> arguments{"--task", "task.ini"};
        arguments.insert(arguments.end(), programs.begin(), programs.end());
        return RunProcess(kRobikRun, arguments, ChildSetup{folder_.path(), 0, true});
    }

  private:
    // Only root can give files away, and only root needs to: otherwise they already belong to the
    // user who runs the child. lchown changes a link itself; following gone.rpr or loop.rpr would
    // fail.
    static void GiveAway(const fs::path& path) {
        if (geteuid() == 0) {
            EXPECT_EQ(::lchown(path.c_str(), kOrdinaryUser, kOrdinaryUser), 0) << path;
        }
    }

    QTemporaryDir folder_;
};

TEST(ClassCheckFolders, EveryLearnerIsARowAndEveryEntryLeftOutIsCounted) {
    const LmsFolder folder;
    // The twin link and the program given again after its folder are the same file as lms/anna;
    // the folder that cannot be listed, given again, is a row once.
    const Finished finished =
        folder.Check({"--csv", "class.csv", "lms", "lms/anna/megoldas.rpr", "lms/zoli"});
    // Entries that cannot be read count as failed cases, not as a failed call, so the status is 1
    // and standard error stays empty.
    EXPECT_EQ(finished.status, 1) << finished.err;
    EXPECT_EQ(finished.err, "");
    // A learner's folder with a single program is named by the folder, as lms/anna; with two, each
    // program is named by its path, as lms/cili/a.rpr. The 8 entries left out are notes.txt and
    // report.txt, the hidden file, eva's old folder, dani's folder without a program, and three
    // repeats: the twin link, anna's program and zoli's folder.
    EXPECT_EQ(
        finished.out,
        "Program          Case1          Pontsz\xC3\xA1m\n"
        "lms/P3.RPR       j\xC3\xB3             1/1\n"
        "lms/anna         j\xC3\xB3             1/1\n"
        "lms/bela         elt\xC3\xA9r a szoba  0/1\n"
        "lms/caf\\xe9.rpr  j\xC3\xB3             1/1\n"
        "lms/cili/a.rpr   j\xC3\xB3             1/1\n"
        "lms/cili/b.rpr   elt\xC3\xA9r a szoba  0/1\n"
        "lms/eva          j\xC3\xB3             1/1\n"
        "lms/fifo.rpr     f\xC3\xA1jlhiba       0/1\n"
        "lms/folder.rpr   f\xC3\xA1jlhiba       0/1\n"
        "lms/gone.rpr     f\xC3\xA1jlhiba       0/1\n"
        "lms/locked.rpr   f\xC3\xA1jlhiba       0/1\n"
        "lms/loop.rpr     f\xC3\xA1jlhiba       0/1\n"
        "lms/p4.Rpr       j\xC3\xB3             1/1\n"
        "lms/zoli         f\xC3\xA1jlhiba       0/1\n"
        "Ellen\xC5\x91rz\xC3\xB6tt programok: 14; kihagyva: 8 (nem .rpr v\xC3\xA9g\xC5\xB1: 2, "
        "rejtett bejegyz\xC3\xA9s: 1, mappa a tanul\xC3\xB3 mapp\xC3\xA1j\xC3\xA1"
        "ban: 1, mappa program n\xC3\xA9lk\xC3\xBCl: 1, k\xC3\xA9tszer megadva: 3)\n");
    // Unreadable entries keep their row with 0 points and two empty cells, as nothing was run.
    // What was left out of the check is not mentioned in the CSV.
    EXPECT_EQ(
        Read(folder.Path("class.csv")),
        "Program,Case1,Pontsz\xC3\xA1m,\xC3\x96sszesen,Case1 m\xC5\xB1veletek,Case1 szavak\r\n"
        "lms/P3.RPR,j\xC3\xB3,1,1,2,16\r\n"
        "lms/anna,j\xC3\xB3,1,1,2,16\r\n"
        "lms/bela,elt\xC3\xA9r a szoba,0,1,2,15\r\n"
        "lms/caf\\xe9.rpr,j\xC3\xB3,1,1,2,16\r\n"
        "lms/cili/a.rpr,j\xC3\xB3,1,1,2,16\r\n"
        "lms/cili/b.rpr,elt\xC3\xA9r a szoba,0,1,2,15\r\n"
        "lms/eva,j\xC3\xB3,1,1,2,16\r\n"
        "lms/fifo.rpr,f\xC3\xA1jlhiba,0,1,,\r\n"
        "lms/folder.rpr,f\xC3\xA1jlhiba,0,1,,\r\n"
        "lms/gone.rpr,f\xC3\xA1jlhiba,0,1,,\r\n"
        "lms/locked.rpr,f\xC3\xA1jlhiba,0,1,,\r\n"
        "lms/loop.rpr,f\xC3\xA1jlhiba,0,1,,\r\n"
        "lms/p4.Rpr,j\xC3\xB3,1,1,2,16\r\n"
        "lms/zoli,f\xC3\xA1jlhiba,0,1,,\r\n");
}

TEST(ClassCheckFolders, DetailsSayWhyAnEntryCouldNotBeReadAndWhatWasLeftOut) {
    const LmsFolder folder;
    const Finished finished = folder.Check({"--details", "lms", "lms/anna/megoldas.rpr"});
    EXPECT_EQ(finished.status, 1) << finished.err;
    const std::string notRegular = Utf8(resources().String(kNotRegularFileText));
    // The learner's words for the common causes, the platform's after them.
    const auto refused = [](int cause, int error) {
        // The resource text holds a %s for the platform's own message, so the expected line
        // carries both without fixing the wording of either.
        return Utf8(
            resources().String(cause).replace(QStringLiteral("%s"), qt_error_string(error)));
    };
    // The loop has no learner's wording and shows the platform's message alone. Entries left out
    // are listed as they are met, so the program repeated on the command line comes last. The last
    // element is wrapped in std::string because a braced list in a range-for needs elements of one
    // type.
    for (const std::string& line :
         {"\nlms/fifo.rpr [Case1]: f\xC3\xA1jlhiba\n  lms/fifo.rpr: " + notRegular + "\n",
          "\nlms/folder.rpr [Case1]: f\xC3\xA1jlhiba\n  lms/folder.rpr: " + notRegular + "\n",
          "\n  lms/gone.rpr: " + refused(kNoSuchFileText, ENOENT),
          "\n  lms/locked.rpr: " + refused(kNoPermissionText, EACCES),
          "\n  lms/loop.rpr: " + Utf8(qt_error_string(ELOOP)),
          "\n  lms/zoli: " + refused(kNoPermissionText, EACCES),
          std::string("\nKihagyott bejegyz\xC3\xA9sek:\n"
                      "  lms/.hidden.rpr: rejtett bejegyz\xC3\xA9s\n"
                      "  lms/cili/notes.txt: nem .rpr v\xC3\xA9g\xC5\xB1\n"
                      "  lms/dani/report.txt: nem .rpr v\xC3\xA9g\xC5\xB1\n"
                      "  lms/dani: mappa program n\xC3\xA9lk\xC3\xBCl\n"
                      "  lms/eva/old: mappa a tanul\xC3\xB3 mapp\xC3\xA1j\xC3\xA1"
                      "ban\n"
                      "  lms/twin.rpr: k\xC3\xA9tszer megadva\n"
                      "  lms/anna/megoldas.rpr: k\xC3\xA9tszer megadva\n")}) {
        EXPECT_NE(finished.out.find(line), std::string::npos) << line << "\n" << finished.out;
    }
}

// The shell hands over the bytes of the name; a QString on the way would have lost them.
TEST(ClassCheckFolders, AFileWhoseNameIsNotUtf8IsReadWhenGivenByName) {
    const LmsFolder folder;
    const Finished finished = folder.Check({"lms/caf\xE9.rpr"});
    EXPECT_EQ(finished.status, 0) << finished.out << finished.err;
    // The case column is narrower than in the tables above: with no longer cell than the passing
    // word, the five letters of Case1 set its width.
    EXPECT_NE(finished.out.find("\nlms/caf\\xe9.rpr  j\xC3\xB3     1/1\n"), std::string::npos)
        << finished.out;
}

// The results of programs of the given names, each case ending as `outcome` with one line of
// details that names the program.
ClassResults ResultsOf(const std::vector<QString>& programs, std::size_t cases,
                       CaseOutcome outcome = CaseOutcome::RoomDiffers) {
    // programs and results run in parallel: entry i of one belongs to entry i of the other, and
    // each program gets as many equal results as there are cases.
    ClassResults results;
    for (const QString& name : programs) {
        ClassProgram program;
        program.name = name;
        results.programs.push_back(program);
        CaseResult result;
        result.outcome = outcome;
        // The raw name goes into the details, so a test can see whether the report escapes names
        // there as well as in the first column.
        result.details << name + QStringLiteral(": differs");
        results.results.emplace_back(cases, result);
    }
    return results;
}

struct PictureNames {
    const char* name;
    std::vector<QString> programs;
    std::vector<std::string> cases;
    // The outer list follows the programs and the inner one the cases, so two programs with one
    // case make two lists of one name.
    std::vector<std::vector<QString>> expected;  // [program][case]
};

class ClassCheckPictureNames : public ::testing::TestWithParam<PictureNames> {};

TEST_P(ClassCheckPictureNames, AreOnePerPictureInTheOrderOfTheTable) {
    const PictureNames& row = GetParam();
    EXPECT_EQ(CasePictureNames(TaskOfCases(row.cases), ResultsOf(row.programs, row.cases.size())),
              row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ClassCheckPictureNames,
    ::testing::Values(
        PictureNames{"separator_or_underscore",
                     {"x/y.rpr", "x_y.rpr"},
                     {"Case1"},
                     {{"x_y.rpr-Case1.png"}, {"x_y.rpr-Case1-2.png"}}},
        // Some file systems (a teacher's USB stick) do not tell the case of letters apart.
        PictureNames{"letter_case",
                     {"A.rpr", "a.rpr"},
                     {"Case1"},
                     {{"A.rpr-Case1.png"}, {"a.rpr-Case1-2.png"}}},
        PictureNames{"dash_in_the_program_or_the_case",
                     {"a-b", "a"},
                     {"c", "b-c"},
                     {{"a-b-c.png", "a-b-b-c.png"}, {"a-c.png", "a-b-c-2.png"}}},
        PictureNames{"number_taken_by_another_case",
                     {"p", "p"},
                     {"C", "C-2"},
                     {{"p-C.png", "p-C-2.png"}, {"p-C-3.png", "p-C-2-2.png"}}},
        PictureNames{"long_name_keeps_its_end",
                     {QString(300, QLatin1Char('a')) + QStringLiteral("/b.rpr")},
                     {"Case1"},
                     {{QString(188, QLatin1Char('a')) + QStringLiteral("_b.rpr-Case1.png")}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClassCheck, PicturesOfProgramsWhoseNamesWouldCollideAreBothWritten) {
    const ClassFolder folder;
    Write(folder.Path("x/y.rpr"), Read(kSample + "/programs/bela.rpr"));
    // This program fails by the step limit and the other by a differing room, so their pictures
    // are unlike and the comparison at the end would reveal one overwriting the other.
    Write(folder.Path("x_y.rpr"), "PROCEDURE folyos\xC3\xB3 BEGIN REPEAT 1000 LEFT *REPEAT END\n");
    const Finished finished = RunProgram(
        kRobikRun, {"--task", "task.ini", "--pictures", "pictures", "x/y.rpr", "x_y.rpr"},
        folder.Dir());
    EXPECT_EQ(finished.status, 1) << finished.err;
    // The numbered name is listed first because a dash sorts before a dot; the plain name still
    // belongs to x/y.rpr, the first program.
    EXPECT_EQ(QDir(folder.Path("pictures")).entryList(QDir::Files, QDir::Name),
              (QStringList{"x_y.rpr-Case1-2.png", "x_y.rpr-Case1.png"}));
    const QImage first(folder.Path("pictures/x_y.rpr-Case1.png"));
    const QImage second(folder.Path("pictures/x_y.rpr-Case1-2.png"));
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(first, second);
}

struct EscapedName {
    const char* name;
    // The name as it is on disk, with the control or direction character unescaped.
    QString program;
    std::string table;  // as a line of the table spells it
    std::string junit;  // as the JUnit report's name attribute spells it
};

class ClassCheckNames : public ::testing::TestWithParam<EscapedName> {};

TEST_P(ClassCheckNames, KeepTheirRowOnOneLine) {
    const EscapedName& row = GetParam();
    const Task task = TaskOfCases({"Case1"});
    const ClassResults results = ResultsOf({row.program}, 1);
    const std::string table = TableText(task, results, true);
    // The header, the row, the count, an empty line, the case and its one line of details; an
    // empty line, the heading, the header and the row of what each case used.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 10) << table;
    // The row in the list of operations and words ends in a dash, since the made-up result has no
    // counts.
    EXPECT_NE(table.find('\n' + row.table + "  -\n"), std::string::npos) << table;
    EXPECT_NE(table.find('\n' + row.table + "  "), std::string::npos) << table;
    EXPECT_NE(table.find('\n' + row.table + " [Case1]: "), std::string::npos) << table;
    EXPECT_NE(table.find("\n  " + row.table + ": differs\n"), std::string::npos) << table;
    const std::string junit = JUnitText(task, results);
    EXPECT_NE(junit.find("<testsuite name=\"" + row.junit + "\""), std::string::npos) << junit;
}

// The table writes a special character as a backslash escape, with two hexadecimal digits for
// U+0085 and four for U+2028. XML can hold most of these, so the JUnit report keeps them; tab,
// line feed and carriage return become character references, because a parser would otherwise turn
// them into spaces inside an attribute.
INSTANTIATE_TEST_SUITE_P(
    Rows, ClassCheckNames,
    ::testing::Values(
        EscapedName{"line_feed", QStringLiteral("new\nline.rpr"), "new\\nline.rpr",
                    "new&#10;line.rpr"},
        EscapedName{"carriage_return", QStringLiteral("cr\r.rpr"), "cr\\r.rpr", "cr&#13;.rpr"},
        EscapedName{"tab", QStringLiteral("tab\t.rpr"), "tab\\t.rpr", "tab&#9;.rpr"},
        // XML cannot hold it at all: the report writer dropped it without a word.
        EscapedName{"terminal_escape", QStringLiteral("esc\x1b[31m.rpr"), "esc\\x1b[31m.rpr",
                    "esc\\x1b[31m.rpr"},
        EscapedName{"next_line", QString::fromUtf8("nel\xC2\x85.rpr"), "nel\\x85.rpr",
                    "nel\xC2\x85.rpr"},
        EscapedName{"line_separator", QString::fromUtf8("ls\xE2\x80\xA8.rpr"), "ls\\u2028.rpr",
                    "ls\xE2\x80\xA8.rpr"},
        // Turns the rest of the line around on screen: "annagnp.rpr" would read as another name.
        EscapedName{"right_to_left_override", QString::fromUtf8("anna\xE2\x80\xAEgnp.rpr"),
                    "anna\\u202egnp.rpr", "anna\xE2\x80\xAEgnp.rpr"},
        EscapedName{"plain_accents", QString::fromUtf8("\xC3\xA1rv\xC3\xADzt\xC5\xB1r\xC5\x91.rpr"),
                    "\xC3\xA1rv\xC3\xADzt\xC5\xB1r\xC5\x91.rpr",
                    "\xC3\xA1rv\xC3\xADzt\xC5\xB1r\xC5\x91.rpr"}),
    [](const auto& info) { return std::string(info.param.name); });

// A column is as wide as its widest cell in characters, whatever bytes UTF-8 spells them with.
TEST(ClassCheck, ColumnsAlignNamesOfCharactersOfEveryLength) {
    // The second case has accented letters too, so the header is measured in the same way as the
    // rows.
    const Task task = TaskOfCases({"Case1", "\xC3\x81rv\xC3\xADz"});
    const ClassResults results = ResultsOf(
        {QStringLiteral("plain.rpr"), QString::fromUtf8("\xC3\xA1rv\xC3\xADzt\xC5\xB1r.rpr"),
         QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87.rpr"), QStringLiteral("a\tb.rpr")},
        2);
    // The widest name has 12 characters, so cells of the next column start at 14. The Chinese name
    // counts as 6 characters although it takes 10 bytes and gets 8 spaces; the name with a tab is
    // measured after escaping, as 8 characters, and gets 6.
    EXPECT_EQ(
        TableText(task, results, false),
        "Program       Case1          \xC3\x81rv\xC3\xADz          Pontsz\xC3\xA1m\n"
        "plain.rpr     elt\xC3\xA9r a szoba  elt\xC3\xA9r a szoba  0/2\n"
        "\xC3\xA1rv\xC3\xADzt\xC5\xB1r.rpr  elt\xC3\xA9r a szoba  elt\xC3\xA9r a szoba  0/2\n"
        "\xE4\xB8\xAD\xE6\x96\x87.rpr        elt\xC3\xA9r a szoba  elt\xC3\xA9r a szoba  0/2\n"
        "a\\tb.rpr      elt\xC3\xA9r a szoba  elt\xC3\xA9r a szoba  0/2\n"
        "Ellen\xC5\x91rz\xC3\xB6tt programok: 4\n");
}

TEST(ClassCheck, ANewlineInAFileNameDoesNotSplitItsRow) {
    const ClassFolder folder;
    Write(folder.Path("odd/new\nline.rpr"), Read(kSample + "/programs/bela.rpr"));
    const Finished finished =
        RunProgram(kRobikRun, {"--task", "task.ini", "--csv", "odd.csv", "odd"}, folder.Dir());
    EXPECT_EQ(finished.status, 1) << finished.err;
    // The program lies directly in the folder given, so its row shows the path and not just the
    // folder, and the line feed appears as an escape.
    EXPECT_NE(finished.out.find("\nodd/new\\nline.rpr  elt\xC3\xA9r a szoba  j\xC3\xB3     2/3\n"),
              std::string::npos)
        << finished.out;
    // The CSV keeps the real line feed and puts the field in quotes, which is how the format
    // allows a line break inside a cell; a reader gets the true file name back.
    EXPECT_NE(
        Read(folder.Path("odd.csv"))
            .find("\r\n\"odd/new\nline.rpr\",elt\xC3\xA9r a szoba,j\xC3\xB3,2,3,2,15,4,4\r\n"),
        std::string::npos);
}

}  // namespace
