/*
 * Writes small task files into a temporary folder, loads them with LoadTask and checks either the
 * task that comes back or the fault that explains the refusal. TaskFolder supplies the rooms that
 * the task texts name, so a test has to spell out only the text it is about. The first tests cover
 * values, defaults and what a case inherits from the task; a table of broken texts then pins the
 * line and message of each fault. The last table checks which of two folders the language file is
 * taken from.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <optional>
#include <string>

#include "base/filereader.h"
#include "base/filewriter.h"
#include "check/checktexts.h"
#include "check/taskfile.h"
#include "lang/keywords.h"

namespace {

// The macro must expand to a string literal, since it is joined to the "/task" beside it at
// compile time.
const QString kSample = QStringLiteral(ROBIK_TEST_DATA_DIR "/task");

// A folder with the sample's two rooms and a task file of the given text.
class TaskFolder {
  public:
    // The rooms are copied next to the task file so that the task text can name them by bare file
    // name. The checks are EXPECT and not ASSERT because ASSERT returns from the function, which
    // GoogleTest does not support in a constructor; a failed copy is therefore reported and the
    // test runs on.
    explicit TaskFolder(const std::string& taskText) {
        for (const char* room : {"corridor.rrm", "corridor-marked.rrm"}) {
            const FileResult<std::string> bytes = ReadFileBytes(kSample + '/' + room);
            // The result is dereferenced only after it has tested true, so a room that could not
            // be read fails the check without being touched.
            EXPECT_TRUE(bytes && WriteFileBytes(folder_.filePath(room), *bytes));
        }
        EXPECT_TRUE(WriteFileBytes(TaskPath(), taskText));
    }
    QString TaskPath() const { return folder_.filePath(QStringLiteral("task.ini")); }
    QString Path(const char* name) const { return folder_.filePath(name); }

  private:
    // Deletes the folder and its files when the TaskFolder is destroyed, so the object has to live
    // until LoadTask has read everything.
    QTemporaryDir folder_;
};

TEST(TaskFile, ReadsEveryKeyAndOrdersTheCasesByNumber) {
    // The sections stand in the order 10, 2 to show that the cases are sorted by their number, not
    // kept in file order or compared as text, where "10" would come before "2". The lower-case
    // "case10" and "room" show that letter case does not matter in section names and keys.
    const TaskFolder folder(
        "[Task]\r\nTitle=Folyos\xC3\xB3\r\nCommand=go\r\nMaxSteps=100\r\nTimeLimitMs=500\r\n"
        "MaxWords=1234\r\n"
        "Climb=3\r\nLanguage=" ROBIK_DIST_DIR
        "/Languages/Magyar.rld\r\n"
        "[case10]\r\nRoom=corridor.rrm\r\nExpected=corridor.rrm\r\nCommand=LEFT\r\n"
        "MaxSteps=7\r\nMaxWords=70\r\nWeight=0\r\n"
        "[Case2]\r\nroom=corridor.rrm\r\nExpected=corridor-marked.rrm\r\nWeight=3\r\n");
    const LoadedTask loaded = LoadTask(folder.TaskPath(), QString());
    ASSERT_TRUE(loaded.task) << loaded.fault.line << ' ' << loaded.fault.message.toStdString();
    const Task& task = *loaded.task;
    EXPECT_EQ(task.title, QStringLiteral("Folyos\u00F3"));
    EXPECT_EQ(task.timeLimitMs, 500);
    EXPECT_EQ(task.climb, 3);
    // The language file named in the task must really have been read: its keywords replace the
    // built-in ones.
    EXPECT_NE(task.keywords, BuiltinKeywordTable());
    ASSERT_EQ(task.cases.size(), 2u);
    // Case2 gives only its rooms and its weight, so the command, MaxSteps 100 and MaxWords 1234
    // come from the [Task] section.
    const TaskCase& second = task.cases[0];
    EXPECT_EQ(second.name, "Case2");
    EXPECT_EQ(second.command, "go");
    EXPECT_EQ(second.maxSteps, 100);
    EXPECT_EQ(second.maxWords, 1234);
    EXPECT_EQ(second.weight, 3);
    EXPECT_EQ(second.expectedFile, folder.Path("corridor-marked.rrm"));
    EXPECT_EQ(second.expected.robotX, 2);
    // This case overrides what the task set: LEFT for go, 7 for 100 and 70 for 1234. Its name
    // keeps the spelling of the file, and a weight of 0 is accepted as a value.
    const TaskCase& tenth = task.cases[1];
    EXPECT_EQ(tenth.name, "case10");
    EXPECT_EQ(tenth.command, "LEFT");
    EXPECT_EQ(tenth.maxSteps, 7);
    EXPECT_EQ(tenth.maxWords, 70);
    EXPECT_EQ(tenth.weight, 0);
    EXPECT_EQ(tenth.room.width, 5);
}

// The task's Compare, Climb, TimeLimitMs and Par are the defaults of its cases; each case may
// bring its own, and its Hint and Hidden are its own alone.
TEST(TaskFile, CasesTakeTheTasksComparisonLimitsAndParOrTheirOwn) {
    // Case1 brings nothing of its own, Case2 overrides every default, and Case3 gives Hidden=0 and
    // an empty Hint, which must read the same as leaving them out. The two spaces after Case2's
    // hint are there to be trimmed.
    const TaskFolder folder(
        "[Task]\nCommand=go\nCompare=Cells\nClimb=2\nTimeLimitMs=900\nPar=12\n"
        "[Case1]\nRoom=corridor.rrm\nExpected=corridor.rrm\n"
        "[Case2]\nRoom=corridor.rrm\nExpected=corridor.rrm\nCompare=all\nClimb=5\n"
        "TimeLimitMs=40\nPar=0\nHidden=1\nHint=N\xC3\xA9zd meg a falat!  \n"
        "[Case3]\nRoom=corridor.rrm\nExpected=corridor.rrm\nHidden=0\nHint=\n");
    const LoadedTask loaded = LoadTask(folder.TaskPath(), QString());
    ASSERT_TRUE(loaded.task) << loaded.fault.line << ' ' << loaded.fault.message.toStdString();
    const Task& task = *loaded.task;
    EXPECT_EQ(task.compare, RoomParts::CellsOnly);
    EXPECT_EQ(task.par, 12);
    // An ASSERT, because the loop below indexes the three expected rows by case number.
    ASSERT_EQ(task.cases.size(), 3u);
    struct Expected {
        RoomParts compare;
        int climb;
        int timeLimitMs;
        std::optional<std::int64_t> par;
        bool hidden;
        QString hint;
    };
    // The rows follow the order of the cases. Par=0 in Case2 must give a par of 0, overriding the
    // task's 12, and not count as no par.
    const Expected expected[] = {
        {RoomParts::CellsOnly, 2, 900, 12, false, QString()},
        {RoomParts::CellsAndRobik, 5, 40, 0, true, QStringLiteral("N\u00E9zd meg a falat!")},
        {RoomParts::CellsOnly, 2, 900, 12, false, QString()},
    };
    for (std::size_t c = 0; c < task.cases.size(); ++c) {
        // Adds the case's index to each failure message, since the checks are the same lines for
        // every case.
        SCOPED_TRACE(c);
        const TaskCase& taskCase = task.cases[c];
        EXPECT_EQ(taskCase.compare, expected[c].compare);
        EXPECT_EQ(taskCase.climb, expected[c].climb);
        EXPECT_EQ(taskCase.timeLimitMs, expected[c].timeLimitMs);
        EXPECT_EQ(taskCase.par, expected[c].par);
        EXPECT_EQ(taskCase.hidden, expected[c].hidden);
        EXPECT_EQ(taskCase.hint, expected[c].hint);
    }
}

// A task of the keys the first reader knew has no par, compares everything and hides nothing.
TEST(TaskFile, ATaskWithoutTheNewKeysReadsAsBefore) {
    const TaskFolder folder(
        "[Task]\nCommand=go\nClimb=3\nTimeLimitMs=700\n[Case1]\nRoom=corridor.rrm\n"
        "Expected=corridor.rrm\n");
    const LoadedTask loaded = LoadTask(folder.TaskPath(), QString());
    ASSERT_TRUE(loaded.task) << loaded.fault.message.toStdString();
    const TaskCase& taskCase = loaded.task->cases[0];
    EXPECT_EQ(taskCase.compare, RoomParts::CellsAndRobik);
    EXPECT_EQ(taskCase.climb, 3);
    EXPECT_EQ(taskCase.timeLimitMs, 700);
    // This tests that no par is held at all; a par of 0 would be a held value and fail here.
    EXPECT_FALSE(taskCase.par);
    EXPECT_FALSE(taskCase.hidden);
    EXPECT_TRUE(taskCase.hint.isEmpty());
}

// A room of the older program serves as well: its kind is told by its contents.
TEST(TaskFile, ReadsRoomsOfTheOlderProgram) {
    const TaskFolder folder(
        "[Task]\nCommand=go\n[Case1]\nRoom=corridor.rum\nExpected=corridor.rrm\n");
    // Height 10, depth 1, width 5; bricks, walls and mark of each cell; a wall on the fourth.
    const std::string rum(
        "\x0A\x00\x01\x00\x05\x00"
        "\0\0\0\0\0\0\0\0\0\0\x01\0\0\0\0",
        21);
    // The length 21 is passed explicitly because the data is full of zero bytes, at the first of
    // which a plain C string would end. It is 6 bytes of header and 5 cells of 3 bytes. The 0x01
    // is byte 10 after the header, and 10 = 3 * 3 + 1, so it is the second byte, the walls, of
    // cell 3. The file must be written before LoadTask, as TaskFolder does not supply it.
    ASSERT_TRUE(WriteFileBytes(folder.Path("corridor.rum"), rum));
    const LoadedTask loaded = LoadTask(folder.TaskPath(), QString());
    ASSERT_TRUE(loaded.task) << loaded.fault.message.toStdString();
    const RoomData& room = loaded.task->cases[0].room;
    EXPECT_EQ(room.width, 5);
    EXPECT_EQ(room.depth, 1);
    ASSERT_EQ(room.cells.size(), 5u);
    EXPECT_EQ(room.cells[3].walls, 1);
    // The neighbouring cell must stay clear, which catches a reader that is off by one cell.
    EXPECT_EQ(room.cells[2].walls, 0);
}

TEST(TaskFile, DefaultsWhereTheTaskSaysNothing) {
    const TaskFolder folder(
        "[Task]\nCommand=go\n[Case1]\nRoom=corridor.rrm\nExpected=corridor.rrm\n");
    const LoadedTask loaded = LoadTask(folder.TaskPath(), QString());
    ASSERT_TRUE(loaded.task) << loaded.fault.message.toStdString();
    EXPECT_EQ(loaded.task->timeLimitMs, 60000);
    EXPECT_EQ(loaded.task->climb, 1);
    EXPECT_EQ(loaded.task->keywords, BuiltinKeywordTable());
    // Without a MaxSteps key the case holds no number for it, whereas MaxWords falls back to a
    // fixed default.
    EXPECT_FALSE(loaded.task->cases[0].maxSteps);
    EXPECT_EQ(loaded.task->cases[0].maxWords, 50000000);
    EXPECT_EQ(loaded.task->cases[0].weight, 1);
}

struct FaultCase {
    const char* name;
    std::string text;
    int line;         // of the task file; 0 for none
    QString message;  // the fault's message must start with it
};

class TaskFileFault : public ::testing::TestWithParam<FaultCase> {};

// Every row is loaded the same way, with no languages folder given. The task must be refused, and
// file, line and message must agree with the row.
TEST_P(TaskFileFault, NamesTheLineAndWhatIsWrong) {
    const FaultCase& c = GetParam();
    const TaskFolder folder(c.text);
    const LoadedTask loaded = LoadTask(folder.TaskPath(), QString());
    ASSERT_FALSE(loaded.task);
    // The fault points into the task file even when the trouble is in a file it names, such as a
    // missing room; that file's name then opens the message.
    EXPECT_EQ(loaded.fault.file, folder.TaskPath());
    EXPECT_EQ(loaded.fault.line, c.line);
    // Only the beginning is compared, so a row such as "none.rrm: " need not spell out the reason
    // that follows the file name.
    EXPECT_TRUE(loaded.fault.message.startsWith(c.message))
        << loaded.fault.message.toStdString() << " / " << c.message.toStdString();
}

const std::string kCase = "[Case1]\nRoom=corridor.rrm\nExpected=corridor.rrm\n";

INSTANTIATE_TEST_SUITE_P(
    Faults, TaskFileFault,
    ::testing::Values(
        FaultCase{
            "missing_case_file",
            "[Task]\nCommand=go\n[Case1]\nRoom=corridor.rrm\n; a comment\nExpected=none.rrm\n", 6,
            QStringLiteral("none.rrm: ")},
        FaultCase{"refused_case_file", "[Task]\nCommand=go\n[Case1]\nRoom=task.ini\nExpected=x\n",
                  4, QStringLiteral("task.ini: ") + CliString(154).left(10)},
        FaultCase{"missing_room_key", "[Task]\nCommand=go\n\n[Case1]\nExpected=corridor.rrm\n", 4,
                  CliString(kMissingKeyText, QStringLiteral("Room"))},
        FaultCase{"missing_command", "[Task]\nTitle=t\n" + kCase, 3,
                  CliString(kMissingKeyText, QStringLiteral("Command"))},
        FaultCase{"empty_command", "[Task]\nCommand=\n" + kCase, 2,
                  CliString(kEmptyCommandText, QStringLiteral("Command"))},
        FaultCase{"blank_command_of_a_case", "[Task]\nCommand=go\n" + kCase + "Command=  \n", 6,
                  CliString(kEmptyCommandText, QStringLiteral("Command"))},
        FaultCase{"bad_number", "[Task]\nCommand=go\nTimeLimitMs=2s\n" + kCase, 3,
                  CliString(kBadNumberText, QStringLiteral("TimeLimitMs"), QStringLiteral("2s"),
                            QStringLiteral("1"), QStringLiteral("3600000"))},
        // Lines end with CR LF in a file from Windows, or with a lone CR: each ends one line.
        FaultCase{"bad_number_after_crlf_and_cr", "[Task]\r\nCommand=go\rMaxSteps=x\r\n" + kCase, 3,
                  CliString(kBadNumberText, QStringLiteral("MaxSteps"), QStringLiteral("x"),
                            QStringLiteral("0"), QStringLiteral("1000000000000"))},
        FaultCase{"number_out_of_range", "[Task]\nCommand=go\nClimb=21\n" + kCase, 3,
                  CliString(kBadNumberText, QStringLiteral("Climb"), QStringLiteral("21"),
                            QStringLiteral("1"), QStringLiteral("20"))},
        FaultCase{"negative_weight", "[Task]\nCommand=go\n" + kCase + "Weight=-1\n", 6,
                  CliString(kBadNumberText, QStringLiteral("Weight"), QStringLiteral("-1"),
                            QStringLiteral("0"), QStringLiteral("1000000"))},
        FaultCase{"unknown_key", "[Task]\nCommand=go\nTimeLimit=5\n" + kCase, 3,
                  CliString(kUnknownKeyText, QStringLiteral("TimeLimit"))},
        FaultCase{"unknown_key_in_a_case", "[Task]\nCommand=go\n" + kCase + "Expect=x\n", 6,
                  CliString(kUnknownKeyText, QStringLiteral("Expect"))},
        FaultCase{"unknown_section", "[Task]\nCommand=go\n" + kCase + "[Case]\n", 6,
                  CliString(kUnknownSectionText, QStringLiteral("Case"))},
        FaultCase{"section_twice", "[Task]\nCommand=go\n" + kCase + "[CASE1]\n", 6,
                  CliString(kSectionTwiceText, QStringLiteral("CASE1"))},
        FaultCase{"max_words_out_of_range", "[Task]\nCommand=go\nMaxWords=-5\n" + kCase, 3,
                  CliString(kBadNumberText, QStringLiteral("MaxWords"), QStringLiteral("-5"),
                            QStringLiteral("0"), QStringLiteral("1000000000000"))},
        FaultCase{"max_words_of_a_case", "[Task]\nCommand=go\n" + kCase + "MaxWords=sok\n", 6,
                  CliString(kBadNumberText, QStringLiteral("MaxWords"), QStringLiteral("sok"),
                            QStringLiteral("0"), QStringLiteral("1000000000000"))},
        // A line of "=" and a value names no key: not a section given twice.
        FaultCase{"empty_key_in_a_case",
                  "[Task]\nCommand=go\n[Case1]\nRoom=corridor.rrm\n=nincs.rrm\n"
                  "Expected=corridor.rrm\n",
                  5, CliString(kEmptyKeyText)},
        FaultCase{"empty_key_in_the_task", "[Task]\n  = go\nCommand=go\n" + kCase, 2,
                  CliString(kEmptyKeyText)},
        FaultCase{"key_twice_in_a_case", "[Task]\nCommand=go\n" + kCase + "Room=other.rrm\n", 6,
                  CliString(kKeyTwiceText, QStringLiteral("Room"), QStringLiteral("Case1"),
                            QStringLiteral("4"))},
        FaultCase{"key_twice_in_another_case",
                  "[Task]\nCommand=go\n[Case1]\nRoom=corridor.rrm\nExpected=corridor.rrm\n"
                  "Weight=2\nweight=3\n",
                  7,
                  CliString(kKeyTwiceText, QStringLiteral("weight"), QStringLiteral("Case1"),
                            QStringLiteral("6"))},
        FaultCase{"key_twice_in_the_task", "[Task]\nCommand=go\nTitle=a\nCOMMAND=stop\n" + kCase, 4,
                  CliString(kKeyTwiceText, QStringLiteral("COMMAND"), QStringLiteral("Task"),
                            QStringLiteral("2"))},
        FaultCase{"no_task_section", kCase, 0, CliString(kNoTaskSectionText)},
        FaultCase{"no_case", "[Task]\nCommand=go\n", 0, CliString(kNoCasesText)},
        FaultCase{"compare_of_the_task", "[Task]\nCommand=go\nCompare=robik\n" + kCase, 3,
                  CliString(kBadCompareText, QStringLiteral("Compare"), QStringLiteral("robik"))},
        FaultCase{"compare_of_a_case", "[Task]\nCommand=go\n" + kCase + "Compare=\n", 6,
                  CliString(kBadCompareText, QStringLiteral("Compare"), QString())},
        FaultCase{"climb_of_a_case", "[Task]\nCommand=go\n" + kCase + "Climb=0\n", 6,
                  CliString(kBadNumberText, QStringLiteral("Climb"), QStringLiteral("0"),
                            QStringLiteral("1"), QStringLiteral("20"))},
        FaultCase{"time_limit_of_a_case", "[Task]\nCommand=go\n" + kCase + "TimeLimitMs=1s\n", 6,
                  CliString(kBadNumberText, QStringLiteral("TimeLimitMs"), QStringLiteral("1s"),
                            QStringLiteral("1"), QStringLiteral("3600000"))},
        FaultCase{"hidden_is_0_or_1", "[Task]\nCommand=go\n" + kCase + "Hidden=yes\n", 6,
                  CliString(kBadNumberText, QStringLiteral("Hidden"), QStringLiteral("yes"),
                            QStringLiteral("0"), QStringLiteral("1"))},
        FaultCase{"par_of_the_task", "[Task]\nCommand=go\nPar=-1\n" + kCase, 3,
                  CliString(kBadNumberText, QStringLiteral("Par"), QStringLiteral("-1"),
                            QStringLiteral("0"), QStringLiteral("1000000000000"))},
        FaultCase{"hint_twice", "[Task]\nCommand=go\n" + kCase + "Hint=a\nhint=b\n", 7,
                  CliString(kKeyTwiceText, QStringLiteral("hint"), QStringLiteral("Case1"),
                            QStringLiteral("6"))},
        FaultCase{"hint_in_the_task", "[Task]\nCommand=go\nHint=a\n" + kCase, 3,
                  CliString(kUnknownKeyText, QStringLiteral("Hint"))},
        FaultCase{"language_file_missing", "[Task]\nCommand=go\nLanguage=none.rld\n" + kCase, 3,
                  QStringLiteral("none.rld: ")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaskFile, AFileThatCannotBeReadHasNoLine) {
    QTemporaryDir folder;
    const LoadedTask missing = LoadTask(folder.filePath(QStringLiteral("none.ini")), QString());
    ASSERT_FALSE(missing.task);
    EXPECT_EQ(missing.fault.line, 0);
    EXPECT_FALSE(missing.fault.message.isEmpty());
    // The folder exists, so this refusal cannot come from a mere test of whether the path is
    // there.
    const LoadedTask folderGiven = LoadTask(folder.path(), QString());
    ASSERT_FALSE(folderGiven.task);
    EXPECT_EQ(folderGiven.fault.line, 0);
}

// Where a task's language file is found: beside the task file first, then in the program
// folder's Languages; when in neither, the message names both places.
struct LanguagePlace {
    const char* name;
    bool beside;           // a Magyar.rld beside the task file
    bool inLanguages;      // a Magyar.rld in the languages folder
    const char* spelling;  // keyword 4 as the task reads it; null when the task is refused
};

class TaskLanguage : public ::testing::TestWithParam<LanguagePlace> {};

// Runs once for each row: puts a language file in neither, either or both of the places, loads the
// task and checks which file was used or how the refusal reads.
TEST_P(TaskLanguage, IsLookedForBesideTheTaskThenInTheProgramFolder) {
    const LanguagePlace& c = GetParam();
    const TaskFolder folder("[Task]\nCommand=go\nLanguage=Magyar.rld\n" + kCase);
    // Takes the part of the program's languages folder and is handed to LoadTask as its second
    // argument. Being separate from the task's folder, it lets each place be filled or left empty
    // on its own.
    QTemporaryDir languages;
    const QString beside = folder.Path("Magyar.rld");
    const QString installed = languages.filePath(QStringLiteral("Magyar.rld"));
    if (c.beside) {
        // The two files spell keyword 4 differently, so the spelling that is loaded tells which of
        // them was read.
        ASSERT_TRUE(WriteFileBytes(beside, "[Names]\n4=BESIDE\n"));
    }
    if (c.inLanguages) {
        ASSERT_TRUE(WriteFileBytes(installed, "[Names]\n4=INSTALLED\n"));
    }
    const LoadedTask loaded = LoadTask(folder.TaskPath(), languages.path());
    if (c.spelling == nullptr) {
        ASSERT_FALSE(loaded.task);
        EXPECT_EQ(loaded.fault.line, 3);
        EXPECT_EQ(loaded.fault.message,
                  CliString(kLanguageNotFoundText, QStringLiteral("Magyar.rld"),
                            beside + QStringLiteral("; ") + installed));
        // There is no task in this row, so the checks below, which dereference it, must not be
        // reached.
        return;
    }
    ASSERT_TRUE(loaded.task) << loaded.fault.message.toStdString();
    EXPECT_EQ(loaded.task->keywords[4], c.spelling);
    // The path that was used is kept in the task; when both files exist it must be the one beside
    // the task file.
    EXPECT_EQ(loaded.task->languageFile, c.beside ? beside : installed);
}

// "BesideFirst" is the row that fixes the order of the search: both files exist and the one beside
// the task wins. The other rows would pass with either order, apart from "Nowhere", whose message
// lists the places in turn.
INSTANTIATE_TEST_SUITE_P(Places, TaskLanguage,
                         ::testing::Values(LanguagePlace{"Beside", true, false, "BESIDE"},
                                           LanguagePlace{"BesideFirst", true, true, "BESIDE"},
                                           LanguagePlace{"InLanguages", false, true, "INSTALLED"},
                                           LanguagePlace{"Nowhere", false, false, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
