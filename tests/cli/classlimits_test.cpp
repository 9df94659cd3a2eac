#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "base/filereader.h"
#include "base/filewriter.h"
#include "tests/cli/robikrunprocess.h"
#include "tests/cli/testfiles.h"

namespace {

const QString kSample = QStringLiteral(ROBIK_TEST_DATA_DIR "/task");

// A folder with the sample's corridor, a task file and a class of programs.
class TaskFolder {
  public:
    void Write(const QString& name, const std::string& bytes) {
        const QString path = folder_.filePath(name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(WriteFileBytes(path, bytes));
    }
    void WriteCorridor() { Write(QStringLiteral("corridor.rrm"), Read(kSample + "/corridor.rrm")); }
    QString Path(const QString& name) const { return folder_.filePath(name); }
    QString Dir() const { return folder_.path(); }

  private:
    QTemporaryDir folder_;
};

// RobikRun on the first two processors when taskset can put it there, as on a small or busy
// machine where many cases share a core.
Finished RunOnTwoCores(const QStringList& arguments, const QString& workingDir) {
    const QString taskset = QStandardPaths::findExecutable(QStringLiteral("taskset"));
    const ChildSetup setup{workingDir};
    if (!taskset.isEmpty() &&
        RunProcess(taskset, QStringList{"-c", "0,1", "/bin/true"}, setup).status == 0) {
        return RunProcess(taskset, QStringList{"-c", "0,1", kRobikRunPath} + arguments, setup);
    }
    return RunProcess(kRobikRunPath, arguments, setup);
}

// One program a row, each close to a limit of a case: REPEAT N TIMES *REPEAT in `go` carries
// out 4 + 2 N words (go, BEGIN, REPEAT, TIMES and *REPEAT each pass, END), four LEFTs a pass 6
// a pass and leave Robik as he was.
struct LimitProgram {
    const char* file;
    std::string body;
};

const std::vector<LimitProgram> kLimitPrograms = {
    {"a_at_5m_words.rpr", "REPEAT 2499998 TIMES *REPEAT"},
    {"b_past_5m_words.rpr", "REPEAT 2499999 TIMES *REPEAT"},
    {"c_at_1000_words.rpr", "REPEAT 498 TIMES *REPEAT"},
    {"d_past_1000_words.rpr", "REPEAT 499 TIMES *REPEAT"},
    {"e_at_12_steps_22_words.rpr", "REPEAT 3 TIMES LEFT LEFT LEFT LEFT *REPEAT"},
    {"f_past_12_steps.rpr", "REPEAT 4 TIMES LEFT LEFT LEFT LEFT *REPEAT"},
    {"g_endless.rpr", "WHILE IS TRUE DO *WHILE"},
};

// Case1 has the task's word limit, Case2 a word and a step limit of its own, Case3 a word limit
// that e_ meets exactly while it makes exactly the steps allowed.
const std::string kLimitTask =
    "[Task]\nTitle=Korl\xC3\xA1tok\nCommand=go\nMaxWords=5000000\n"
    "[Case1]\nRoom=corridor.rrm\nExpected=corridor.rrm\nWeight=2\n"
    "[Case2]\nRoom=corridor.rrm\nExpected=corridor.rrm\nMaxWords=1000\nMaxSteps=12\n"
    "[Case3]\nRoom=corridor.rrm\nExpected=corridor.rrm\nMaxWords=22\nMaxSteps=12\n";

const std::string kLimitTable =
    "Feladat: Korl\xC3\xA1tok\n"
    "Program                           Case1      Case2        Case3      Pontsz\xC3\xA1m\n"
    "class/a_at_5m_words.rpr           j\xC3\xB3         sz\xC3\xB3korl\xC3\xA1t    "
    "sz\xC3\xB3korl\xC3\xA1t  2/4\n"
    "class/b_past_5m_words.rpr         sz\xC3\xB3korl\xC3\xA1t  sz\xC3\xB3korl\xC3\xA1t    "
    "sz\xC3\xB3korl\xC3\xA1t  0/4\n"
    "class/c_at_1000_words.rpr         j\xC3\xB3         j\xC3\xB3           "
    "sz\xC3\xB3korl\xC3\xA1t  3/4\n"
    "class/d_past_1000_words.rpr       j\xC3\xB3         sz\xC3\xB3korl\xC3\xA1t    "
    "sz\xC3\xB3korl\xC3\xA1t  2/4\n"
    "class/e_at_12_steps_22_words.rpr  j\xC3\xB3         j\xC3\xB3           j\xC3\xB3         "
    "4/4\n"
    "class/f_past_12_steps.rpr         j\xC3\xB3         l\xC3\xA9p\xC3\xA9skorl\xC3\xA1t  "
    "sz\xC3\xB3korl\xC3\xA1t  2/4\n"
    "class/g_endless.rpr               sz\xC3\xB3korl\xC3\xA1t  sz\xC3\xB3korl\xC3\xA1t    "
    "sz\xC3\xB3korl\xC3\xA1t  0/4\n"
    "class/h_folder.rpr                f\xC3\xA1jlhiba   f\xC3\xA1jlhiba     "
    "f\xC3\xA1jlhiba   0/4\n"
    "class/i_gone.rpr                  f\xC3\xA1jlhiba   f\xC3\xA1jlhiba     "
    "f\xC3\xA1jlhiba   0/4\n"
    "Ellen\xC5\x91rz\xC3\xB6tt programok: 9\n";

// What decides a case is counted, never timed: the table, the CSV and the JUnit report are the
// same bytes whether the cases run one at a time or 64 at once on two cores. The programs are
// read on the run threads, so two that cannot be read are among them.
TEST(ClassCheckLimits, GiveTheSameBytesWithOneFourAndSixtyFourJobsOnTwoCores) {
    TaskFolder folder;
    folder.WriteCorridor();
    folder.Write(QStringLiteral("task.ini"), kLimitTask);
    for (const LimitProgram& program : kLimitPrograms) {
        folder.Write(QStringLiteral("class/") + program.file,
                     "PROCEDURE go\nBEGIN\n  " + program.body + "\nEND\n");
    }
    ASSERT_TRUE(QDir().mkpath(folder.Path(QStringLiteral("class/h_folder.rpr"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("nowhere.rpr"),
                            folder.Path(QStringLiteral("class/i_gone.rpr"))));
    std::string firstCsv;
    std::string firstJUnit;
    for (const char* jobs : {"1", "4", "64"}) {
        SCOPED_TRACE(jobs);
        const QString csv = QStringLiteral("class-%1.csv").arg(jobs);
        const QString junit = QStringLiteral("class-%1.xml").arg(jobs);
        const Finished finished = RunOnTwoCores(
            {"--task", "task.ini", "class", "--jobs", jobs, "--csv", csv, "--junit", junit},
            folder.Dir());
        EXPECT_EQ(finished.status, 1) << finished.err;
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(finished.out, kLimitTable);
        if (firstCsv.empty()) {
            firstCsv = Read(folder.Path(csv));
            firstJUnit = Read(folder.Path(junit));
            EXPECT_NE(firstJUnit.find("<failure message=\"sz\xC3\xB3korl\xC3\xA1t\">a program "
                                      "1000 sz\xC3\xB3n\xC3\xA1l t\xC3\xB6"
                                      "bbet hajtott volna v\xC3\xA9gre (MaxWords)</failure>"),
                      std::string::npos)
                << firstJUnit;
            for (const char* unreadable : {"h_folder.rpr", "i_gone.rpr"}) {
                EXPECT_NE(firstJUnit.find(std::string("<error message=\"f\xC3\xA1jlhiba\">class/") +
                                          unreadable + ": "),
                          std::string::npos)
                    << firstJUnit;
            }
            continue;
        }
        EXPECT_EQ(Read(folder.Path(csv)), firstCsv);
        EXPECT_EQ(Read(folder.Path(junit)), firstJUnit);
    }
}

// Weights of up to a million each add up past what an int holds.
TEST(ClassCheckLimits, TheScoreOfThousandsOfHeavyCasesDoesNotOverflow) {
    TaskFolder folder;
    folder.WriteCorridor();
    std::string task = "[Task]\nCommand=go\n";
    for (int c = 1; c <= 3000; ++c) {
        task += "[Case" + std::to_string(c) +
                "]\nRoom=corridor.rrm\nExpected=corridor.rrm\nWeight=1000000\n";
    }
    folder.Write(QStringLiteral("task.ini"), task);
    folder.Write(QStringLiteral("class/right.rpr"), "PROCEDURE go BEGIN LEFT LEFT LEFT LEFT END\n");
    folder.Write(QStringLiteral("class/wrong.rpr"), "PROCEDURE go BEGIN LEFT END\n");
    const Finished finished =
        RunProcess(kRobikRunPath, QStringList{"--task", "task.ini", "class", "--csv", "class.csv"},
                   ChildSetup{folder.Dir()});
    EXPECT_EQ(finished.status, 1) << finished.err;
    EXPECT_NE(finished.out.find("  3000000000/3000000000\n"), std::string::npos);
    EXPECT_NE(finished.out.find("  0/3000000000\n"), std::string::npos);
    const std::string csv = Read(folder.Path(QStringLiteral("class.csv")));
    EXPECT_NE(csv.find(",3000000000,3000000000,4,7,"), std::string::npos);
    EXPECT_NE(csv.find(",0,3000000000,1,4,"), std::string::npos);
}

// A task written beside the build's languages works with the installed program: a language not
// beside the task file is the program folder's.
TEST(ClassCheckLimits, ALanguageNotBesideTheTaskIsTheProgramFolders) {
    TaskFolder folder;
    folder.WriteCorridor();
    folder.Write(QStringLiteral("task.ini"),
                 "[Task]\nCommand=menj\nLanguage=Magyar.rld\n"
                 "[Case1]\nRoom=corridor.rrm\nExpected=corridor.rrm\n");
    folder.Write(QStringLiteral("class/p.rpr"),
                 "PARANCS menj KEZDET BALRA BALRA BALRA BALRA V\xC3\x89GE\n");
    const Finished finished = RunProcess(kRobikRunPath, QStringList{"--task", "task.ini", "class"},
                                         ChildSetup{folder.Dir()});
    EXPECT_EQ(finished.status, 0) << finished.err << finished.out;
}

}  // namespace
