#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/filereader.h"
#include "base/filewriter.h"
#include "lang/host.h"
#include "run/checktexts.h"
#include "run/threadclock.h"
#include "run/worldhost.h"
#include "tests/cli/robikrunprocess.h"
#include "world/graphics.h"

namespace {

const QString kSource = QStringLiteral(ROBIK_TEST_DATA_DIR "/../..");
const QString kSample = QStringLiteral(ROBIK_TEST_DATA_DIR "/task");
const QString kRobikRun = kRobikRunPath;

Finished RunProgram(const QString& program, const QStringList& arguments,
                    const QString& workingDir) {
    return RunProcess(program, arguments, ChildSetup{workingDir});
}

std::string Read(const QString& path) {
    const FileResult<std::string> bytes = ReadFileBytes(path);
    return bytes ? *bytes : std::string("<unreadable>");
}

void Write(const QString& path, const std::string& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(WriteFileBytes(path, bytes));
}

// A class of five programs, one for each way a case can end, and a task of two cases: the
// sample's corridor, and a case of its own command that every readable program passes.
class ClassFolder {
  public:
    ClassFolder() {
        Write(Path("corridor.rrm"), Read(kSample + "/corridor.rrm"));
        Write(Path("corridor-marked.rrm"), Read(kSample + "/corridor-marked.rrm"));
        Write(Path("task.ini"),
              "[Task]\nTitle=Folyos\xC3\xB3\nCommand=folyos\xC3\xB3\nMaxSteps=50\n"
              "TimeLimitMs=200\n[Case1]\nRoom=corridor.rrm\nExpected=corridor-marked.rrm\n"
              "[Case2]\nRoom=corridor.rrm\nExpected=corridor.rrm\nCommand=LEFT LEFT LEFT LEFT\n"
              "Weight=2\n");
        Write(Path("class/right.rpr"), Read(kSample + "/programs/anna.rpr"));
        Write(Path("class/wrong.rpr"), Read(kSample + "/programs/bela.rpr"));
        Write(Path("class/error.rpr"), "PROCEDURE folyos\xC3\xB3\nBEGIN\n  CHECK STEP jump\nEND\n");
        Write(Path("class/endless.rpr"),
              "PROCEDURE folyos\xC3\xB3 BEGIN WHILE IS TRUE DO *WHILE END\n");
        Write(Path("class/greedy.rpr"),
              "PROCEDURE folyos\xC3\xB3 BEGIN REPEAT 1000 LEFT *REPEAT END\n");
    }
    QString Path(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }
    QString Dir() const { return folder_.path(); }

    Finished Check(QStringList extra) const {
        return RunProgram(kRobikRun, QStringList{"--task", "task.ini", "class"} + extra, Dir());
    }

  private:
    QTemporaryDir folder_;
};

const std::string kClassTable =
    "Feladat: Folyos\xC3\xB3\n"
    "Program            Case1           Case2  Pontsz\xC3\xA1m\n"
    "class/endless.rpr  id\xC5\x91korl\xC3\xA1t       j\xC3\xB3     2/3\n"
    "class/error.rpr    hiba -3 (3:14)  j\xC3\xB3     2/3\n"
    "class/greedy.rpr   l\xC3\xA9p\xC3\xA9skorl\xC3\xA1t     j\xC3\xB3     2/3\n"
    "class/right.rpr    j\xC3\xB3              j\xC3\xB3     3/3\n"
    "class/wrong.rpr    elt\xC3\xA9r a szoba   j\xC3\xB3     2/3\n";

TEST(ClassCheck, PrintsTheTableAndWritesTheSameResultsAsCsvAndJUnit) {
    const ClassFolder folder;
    const Finished finished = folder.Check({"--csv", "class.csv", "--junit", "class.xml"});
    EXPECT_EQ(finished.status, 1) << finished.err;
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(finished.out, kClassTable);
    EXPECT_EQ(Read(folder.Path("class.csv")),
              "Program,Case1,Case2,Pontsz\xC3\xA1m,\xC3\x96sszesen\r\n"
              "class/endless.rpr,id\xC5\x91korl\xC3\xA1t,j\xC3\xB3,2,3\r\n"
              "class/error.rpr,hiba -3 (3:14),j\xC3\xB3,2,3\r\n"
              "class/greedy.rpr,l\xC3\xA9p\xC3\xA9skorl\xC3\xA1t,j\xC3\xB3,2,3\r\n"
              "class/right.rpr,j\xC3\xB3,j\xC3\xB3,3,3\r\n"
              "class/wrong.rpr,elt\xC3\xA9r a szoba,j\xC3\xB3,2,3\r\n");
    const std::string junit = Read(folder.Path("class.xml"));
    for (const char* part :
         {"<testsuites name=\"Folyos\xC3\xB3\" tests=\"10\" failures=\"4\" errors=\"0\">",
          "<testsuite name=\"class/right.rpr\" tests=\"2\" failures=\"0\" errors=\"0\">\n"
          "    <testcase name=\"Case1\" classname=\"class/right.rpr\"/>\n"
          "    <testcase name=\"Case2\" classname=\"class/right.rpr\"/>\n"
          "  </testsuite>",
          "<testcase name=\"Case1\" classname=\"class/wrong.rpr\">\n"
          "      <failure message=\"elt\xC3\xA9r a szoba\">mez\xC5\x91 1,1: fal 0 t\xC3\xA9gla 0 "
          "jel 0, v\xC3\xA1rt fal 0 t\xC3\xA9gla 0 jel 1</failure>\n"
          "    </testcase>",
          "<failure message=\"hiba -3 (3:14)\">class/error.rpr:3:14: error -3: Ez a parancs "
          "nincs defini\xC3\xA1lva!</failure>",
          "<failure message=\"id\xC5\x91korl\xC3\xA1t\">",
          "<failure message=\"l\xC3\xA9p\xC3\xA9skorl\xC3\xA1t\">"}) {
        EXPECT_NE(junit.find(part), std::string::npos) << part << "\n" << junit;
    }
}

TEST(ClassCheck, DetailsTellWhatWentWrongInEachFailedCase) {
    const ClassFolder folder;
    const Finished finished = folder.Check({"--details"});
    EXPECT_EQ(finished.status, 1);
    ASSERT_EQ(finished.out.rfind(kClassTable, 0), 0u) << finished.out;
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
        "  mez\xC5\x91 1,1: fal 0 t\xC3\xA9gla 0 jel 0, v\xC3\xA1rt fal 0 t\xC3\xA9gla 0 jel 1\n");
}

// The processor time the fake clock gives.
std::chrono::nanoseconds fakeCpuTime{0};
std::chrono::nanoseconds FakeCpuTime() {
    return fakeCpuTime;
}

// The time limit stops a run as the window's stop button does: AskContinue gives the stop answer
// (never an error), and nothing is killed. The clock is the run thread's processor time, read
// now and then, so the run stops within a few hundred asks after its limit.
TEST(ClassCheckTimeLimit, PastTheLimitAskContinueGivesTheStopAnswer) {
    CGraphics graphics;
    ASSERT_EQ(graphics.Init(), 0);
    WorldHost host(graphics, std::nullopt);
    fakeCpuTime = std::chrono::seconds(5);
    host.SetTimeLimit(std::chrono::milliseconds(1000), FakeCpuTime);
    for (int ask = 0; ask < 1000; ++ask) {
        ASSERT_EQ(host.SendToHost(kHostAskContinue, 0), 0) << ask;
    }
    fakeCpuTime = std::chrono::seconds(6);
    int asks = 1;
    while (host.SendToHost(kHostAskContinue, 0) == 0 && asks < 1000) {
        ++asks;
    }
    EXPECT_LE(asks, 256);
    EXPECT_TRUE(host.StoppedByTime());
    EXPECT_EQ(host.SendToHost(kHostAskContinue, 0), kStopAnswer);
    EXPECT_TRUE(host.Errors().empty());
    EXPECT_FALSE(host.StoppedBySteps());
}

// The real clock counts only the calling thread's work: a thread that waits uses none.
TEST(ClassCheckTimeLimit, TheThreadClockCountsOnlyTheThreadsOwnWork) {
    const std::chrono::nanoseconds start = ThreadCpuTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(ThreadCpuTime() - start, std::chrono::milliseconds(100));
    // A clock that stood still would never stop a run: work moves it on.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    volatile unsigned sum = 0;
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
    const Finished many = folder.Check({"--details", "--jobs", "16", "--csv", "16.csv"});
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(many.status, one.status);
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(Read(folder.Path("16.csv")), Read(folder.Path("1.csv")));
}

TEST(ClassCheck, AProgramThatCannotBeReadFailsEveryCase) {
    const ClassFolder folder;
    const Finished finished =
        RunProgram(kRobikRun, {"--task", "task.ini", "class/right.rpr", "none.rpr"}, folder.Dir());
    EXPECT_EQ(finished.status, 1);
    const std::string fileError = Utf8(CliString(kFileErrorText));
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
    EXPECT_EQ(written, (QStringList{"class_endless.rpr-Case1.png", "class_error.rpr-Case1.png",
                                    "class_greedy.rpr-Case1.png", "class_wrong.rpr-Case1.png"}));
    const QImage wrong(folder.Path("pictures/class_wrong.rpr-Case1.png"));
    ASSERT_FALSE(wrong.isNull());
    // Two 5 x 1 rooms of height 10 side by side with a gap: (5 + 1) * 32 + 1 wide each.
    EXPECT_EQ(wrong.width(), 2 * 193 + 16);
    const QImage left = wrong.copy(0, 0, 193, wrong.height());
    const QImage right = wrong.copy(193 + 16, 0, 193, wrong.height());
    EXPECT_NE(left, right);
}

TEST(ClassCheck, AReportThatCannotBeWrittenEndsWithStatus4) {
    const ClassFolder folder;
    Write(folder.Path("blocker"), "a file where a folder should be");
    const Finished finished = folder.Check({"--junit", "blocker/class.xml"});
    EXPECT_EQ(finished.status, 4);
    EXPECT_NE(finished.err.find("blocker/class.xml: "), std::string::npos) << finished.err;
}

struct BadCall {
    const char* name;
    QStringList arguments;
    std::string err;  // what standard error must hold
};

class ClassCheckRefuses : public ::testing::TestWithParam<BadCall> {};

TEST_P(ClassCheckRefuses, EndsWithStatus4) {
    const ClassFolder folder;
    Write(folder.Path("bad.ini"),
          "[Task]\nCommand=go\n[Case1]\nRoom=corridor.rrm\nExpected=x.rrm\n");
    const Finished finished = RunProgram(kRobikRun, GetParam().arguments, folder.Dir());
    EXPECT_EQ(finished.status, 4);
    EXPECT_EQ(finished.out, "");
    EXPECT_NE(finished.err.find(GetParam().err), std::string::npos) << finished.err;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ClassCheckRefuses,
    ::testing::Values(
        BadCall{"task_file_fault", {"--task", "bad.ini", "class"}, "bad.ini:5: x.rrm: "},
        BadCall{"task_file_missing", {"--task", "none.ini", "class"}, "none.ini: "},
        BadCall{"no_program", {"--task", "task.ini"}, Utf8(CliString(kTaskNeedsProgramsText))},
        BadCall{"empty_folder", {"--task", "task.ini", "."}, Utf8(CliString(kNoProgramsFoundText))},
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
    const QStringList arguments = QString::fromStdString(readme.substr(at + 15, lineEnd - at - 15))
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const std::size_t open = readme.find("```text\n", lineEnd);
    ASSERT_NE(open, std::string::npos) << "no printed table after the call";
    const std::size_t close = readme.find("```", open + 8);
    const std::string shown = readme.substr(open + 8, close - open - 8);
    const Finished finished = RunProgram(kRobikRun, arguments, kSample);
    EXPECT_EQ(finished.status, 1) << finished.err;
    EXPECT_EQ(finished.out, shown);
}

// With the English module beside it, RobikRun speaks English throughout: usage, option errors,
// the table's words.
TEST(ClassCheck, TheEnglishModuleGivesEveryTextInEnglish) {
    QTemporaryDir folder;
    const QString robikRun = folder.filePath(QStringLiteral("RobikRun"));
    ASSERT_TRUE(QFile::copy(kRobikRun, robikRun));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ROBIK_DIST_DIR "/Resources/english.rrs"),
                            folder.filePath(QStringLiteral("language.rrs"))));
    const Finished help = RunProgram(robikRun, {"--help"}, folder.path());
    EXPECT_EQ(help.out.rfind("Usage: RobikRun [options] COMMAND-TEXT\n", 0), 0u) << help.out;
    const Finished wrong = RunProgram(robikRun, {"--speed", "3", "STEP"}, folder.path());
    EXPECT_EQ(wrong.status, 4);
    EXPECT_EQ(wrong.err.rfind("RobikRun: unknown option --speed\n\nUsage: ", 0), 0u) << wrong.err;
    const Finished table = RunProgram(
        robikRun, {"--task", kSample + "/task.ini", kSample + "/programs/bela.rpr"}, folder.path());
    EXPECT_EQ(table.status, 1);
    EXPECT_NE(table.out.find("room differs  0/1"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("Program"), std::string::npos);
    EXPECT_NE(table.out.find("Score"), std::string::npos);
}

}  // namespace
