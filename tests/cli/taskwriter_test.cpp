/*
 * Checks that a task drafted in memory survives the way to disk and back. A draft becomes a Task,
 * a solution program is run on its cases to make the expected rooms, the writer puts task and
 * rooms into a temporary folder, and the reader loads them again for comparison or for running
 * programs. The order matters, since the writer needs one expected room for each case, in case
 * order. Other tests stop along this path: at the check of a draft's fields, at a solution that
 * fails a case, and at a room file that cannot be written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "base/appsettings.h"
#include "check/taskfile.h"
#include "check/taskwriter.h"
#include "cli/classrun.h"
#include "lang/keywords.h"
#include "lang/runtexts.h"
#include "robikrunprocess.h"
#include "world/roomdata.h"

namespace {

// Serves both ways of reaching a keyword table: the test reads one from here for the draft, and
// LoadTask gets the folder when it reads the task back.
const QString kLanguages = QStringLiteral(ROBIK_TEST_DATA_DIR "/../../languages");

// A corridor of `length` cells with a wall at its end and Robik at its start facing it.
RoomData Corridor(int length) {
    // `length` must be at least 1, because the wall is set on the last cell. With length 4 the
    // cells are 0 to 3 and Robik needs three steps to reach the wall.
    RoomData room;
    room.width = length;
    room.depth = 1;
    room.height = 6;
    room.cells.assign(static_cast<std::size_t>(length), RoomCell{});
    room.cells.back().walls = 1;
    return room;
}

// Hint, par, weight and hidden keep their defaults; tests that need others set them on the draft
// afterwards.
DraftCase Case(const RoomData& room) {
    DraftCase draftCase;
    draftCase.source = QStringLiteral("a mostani szoba");
    draftCase.room = room;
    return draftCase;
}

// The cases are taken by value and moved on, so callers can pass a braced list. The title has
// letters outside ASCII, so drafts that keep it test the encoding as well.
TaskDraft Draft(const QString& command, std::vector<DraftCase> cases) {
    TaskDraft draft;
    draft.title = QStringLiteral("Jelöld meg a folyosót!");
    draft.command = command;
    draft.cases = std::move(cases);
    return draft;
}

class TaskWriterTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // The blank and the accented letter are deliberate: writer, reader and the started RobikRun
    // all have to cope with such a path.
    QString TaskPath() const { return folder.filePath(QStringLiteral("folyosó feladat.ini")); }

    // Solves the draft with the program, writes it, and reads it back as RobikRun does.
    LoadedTask MakeAndRead(const TaskDraft& draft, const std::string& solution) {
        const Task task = TaskFromDraft(draft);
        // The solution runs on the task made from the draft, before any file exists; its end rooms
        // become the expected ones.
        const std::vector<SolvedCase> solved =
            SolveCases(task, solution, QStringLiteral("megoldas.rpr"), settings);
        // An empty text means that every case was solved. EXPECT is used throughout because ASSERT
        // needs a function returning void, and this one returns the task.
        EXPECT_EQ(UnsolvedCases(draft, task, solved), QString());
        std::vector<RoomData> expected;
        for (const SolvedCase& solvedCase : solved) {
            // An unsolved case still adds an empty room, so the rooms stay in step with the cases
            // and no empty optional is read after the check above has failed.
            expected.push_back(solvedCase.expected.value_or(RoomData{}));
        }
        const TaskFiles files = TaskFilesFor(TaskPath(), draft.cases.size());
        const std::optional<TaskWriteFault> fault = WriteTask(draft, expected, files, settings);
        EXPECT_FALSE(fault) << (fault ? fault->file.toStdString() : std::string());
        return LoadTask(TaskPath(), kLanguages);
    }

    QTemporaryDir folder;
    AppSettings settings;
};

// The task written checks exactly as the class check reads it: the solution passes every case
// and a program that does less fails, in the built-in words and in the Hungarian ones alike.
TEST_F(TaskWriterTest, AWrittenTaskPassesItsSolutionInTheClassCheckAndInRobikRun) {
    // The language is a file name in the languages folder, or nullopt for the built-in words.
    struct Row {
        const char* name;
        std::optional<QString> language;
        std::string solution;
        std::string lazy;  // a program that stops one cell short
    };
    // In the corridor of 4 the solution marks cell 0, then steps and marks cells 1, 2 and 3 until
    // the wall ends the loop. The lazy program marks cell 0 alone.
    const Row rows[] = {
        {"built-in words", std::nullopt,
         "PROCEDURE corridor BEGIN CHECK WHILE IS FREE DO STEP CHECK *WHILE END\n",
         "PROCEDURE corridor BEGIN CHECK END\n"},
        {"Hungarian words", QStringLiteral("Magyar.rld"),
         "PARANCS jelöld KEZDET JELÖLJ AMÍG VAN ÚT ADDIG LÉPJ JELÖLJ *AMÍG VÉGE\n",
         "PARANCS jelöld KEZDET JELÖLJ VÉGE\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The command has to be the name of the procedure the row's solution defines. Both rows
        // write to the same paths, so the second also shows that an earlier task can be written
        // over.
        TaskDraft draft =
            Draft(row.language ? QStringLiteral("jelöld") : QStringLiteral("corridor"),
                  {Case(Corridor(4)), Case(Corridor(7))});
        draft.language = row.language;
        // The draft carries the table as well as the file name, because the solution is run before
        // the task is written and read.
        if (row.language) {
            draft.keywords = ReadKeywordTable(kLanguages + QLatin1Char('/') + *row.language);
        }
        // Hidden and weight 3 set the second case apart from the first; neither may change whether
        // a program passes it.
        draft.cases[1].hidden = true;
        draft.cases[1].weight = 3;
        const LoadedTask read = MakeAndRead(draft, row.solution);
        ASSERT_TRUE(read.task) << read.fault.message.toStdString() << " line " << read.fault.line;
        ASSERT_EQ(read.task->cases.size(), 2u);
        // Cell 5 is reached after five steps, which only the long corridor allows. A mark there
        // shows that the room read back is the one the solution left, not the starting room.
        EXPECT_EQ(read.task->cases[1].expected.cells[5].mark, 1) << "the solution's room";

        // The order fixes the indexes used below: results[0] belongs to the solution and
        // results[1] to the lazy program, each with one result per case.
        std::vector<ClassProgram> programs;
        for (const std::string* text : {&row.solution, &row.lazy}) {
            ClassProgram program;
            program.name = QStringLiteral("p.rpr");
            program.bytes = *text;
            // The keywords come from the task as read back, so a language lost on the way to disk
            // would make the Hungarian programs fail.
            program.texts = PrepareRunTexts(program.bytes, read.task->keywords);
            programs.push_back(std::move(program));
        }
        const ClassResults results = RunClass(*read.task, programs, 2, settings);
        for (const CaseResult& result : results.results[0]) {
            EXPECT_EQ(result.outcome, CaseOutcome::Passed)
                << result.details.join(u' ').toStdString();
        }
        // RoomDiffers, not a run error: the lazy program ends normally, but even the corridor of 4
        // lacks three marks.
        for (const CaseResult& result : results.results[1]) {
            EXPECT_EQ(result.outcome, CaseOutcome::RoomDiffers);
        }

        QFile solution(folder.filePath(QStringLiteral("solution.rpr")));
        ASSERT_TRUE(solution.open(QIODevice::WriteOnly));
        solution.write(row.solution.data(), static_cast<qint64>(row.solution.size()));
        // Closed by hand because `solution` is still in scope when the child starts; buffered
        // bytes would otherwise be missing from what it reads.
        solution.close();
        const Finished finished =
            RunProcess(kRobikRunPath, {"--task", QFile::encodeName(TaskPath()).toStdString(),
                                       QFile::encodeName(solution.fileName()).toStdString()});
        EXPECT_EQ(finished.status, 0) << finished.out << finished.err;
    }
}

// Every value the dialog can give comes back from the reader as it was written.
struct FieldRow {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores. The other defaults let a row name just the fields it is about, in the order
    // declared here.
    const char* name = "";
    QString title = {};
    QString command = {};
    QString hint = {};
    int climb = 1;
    std::optional<std::int64_t> maxSteps = std::nullopt;
    std::int64_t maxWords = kDefaultMaxWords;
    int timeLimitMs = kDefaultTimeLimitMs;
    std::optional<std::int64_t> par = std::nullopt;
    std::optional<std::int64_t> casePar = std::nullopt;
    int weight = 1;
    bool hidden = false;
    RoomParts compare = RoomParts::CellsAndRobik;
};

class TaskWriterFields : public TaskWriterTest, public ::testing::WithParamInterface<FieldRow> {};

TEST_P(TaskWriterFields, ComeBackFromTheReaderAsWritten) {
    const FieldRow& row = GetParam();
    // Only the first case gets the row's own values below. The second keeps its defaults, so a
    // value that strays from one case to the other is noticed.
    TaskDraft draft = Draft(row.command, {Case(Corridor(3)), Case(Corridor(5))});
    draft.title = row.title;
    draft.climb = row.climb;
    draft.maxSteps = row.maxSteps;
    draft.maxWords = row.maxWords;
    draft.timeLimitMs = row.timeLimitMs;
    draft.par = row.par;
    draft.compare = row.compare;
    draft.cases[0].hint = row.hint;
    draft.cases[0].par = row.casePar;
    draft.cases[0].weight = row.weight;
    draft.cases[0].hidden = row.hidden;
    // Makes sure that the row is allowed at all, the highest limits included, before its way
    // through the file is judged.
    ASSERT_EQ(DraftFault(draft), std::nullopt);
    // No solution is run here: any two different rooms will do to show that each case gets its own
    // back.
    const std::vector<RoomData> expected = {Corridor(3), Corridor(5)};
    const TaskFiles files = TaskFilesFor(TaskPath(), 2);
    ASSERT_FALSE(WriteTask(draft, expected, files, settings));

    const LoadedTask read = LoadTask(TaskPath(), kLanguages);
    ASSERT_TRUE(read.task) << read.fault.message.toStdString() << " line " << read.fault.line;
    // The comparison is with the task made from the draft, which holds command and limits in each
    // case just as the reader's task does.
    const Task made = TaskFromDraft(draft);
    const Task& task = *read.task;
    EXPECT_EQ(task.title, made.title);
    EXPECT_EQ(task.climb, made.climb);
    EXPECT_EQ(task.timeLimitMs, made.timeLimitMs);
    EXPECT_EQ(task.compare, made.compare);
    EXPECT_EQ(task.par, made.par);
    EXPECT_EQ(task.languageFile.has_value(), false);
    ASSERT_EQ(task.cases.size(), made.cases.size());
    for (std::size_t c = 0; c < task.cases.size(); ++c) {
        SCOPED_TRACE(c);
        const TaskCase& got = task.cases[c];
        const TaskCase& want = made.cases[c];
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.command, want.command);
        EXPECT_EQ(got.maxSteps, want.maxSteps);
        EXPECT_EQ(got.maxWords, want.maxWords);
        EXPECT_EQ(got.weight, want.weight);
        EXPECT_EQ(got.compare, want.compare);
        EXPECT_EQ(got.climb, want.climb);
        EXPECT_EQ(got.timeLimitMs, want.timeLimitMs);
        EXPECT_EQ(got.hint, want.hint);
        EXPECT_EQ(got.hidden, want.hidden);
        EXPECT_EQ(got.par, want.par);
        EXPECT_EQ(got.room, want.room);
        // Compared with the rooms handed to the writer, since TaskFromDraft sees only the draft
        // and cannot know them.
        EXPECT_EQ(got.expected, expected[c]);
    }
}

// The rows aim at values that text files easily lose: `=` and `;`, quotes, blanks at the edges,
// and limits of 0, which must come back as 0 and not as unset. In the last row a case par of 7
// beside a far higher task par shows that the two are kept apart.
INSTANTIATE_TEST_SUITE_P(
    Values, TaskWriterFields,
    ::testing::Values(
        FieldRow{.name = "plain", .title = "Walls", .command = "build", .hint = "Count the cells"},
        FieldRow{.name = "spaces_and_hungarian_letters",
                 .title = "Építs falat a szoba közepén, Őrs!",
                 .command = "építs fal",
                 .hint = "Ügyelj az utolsó mezőre is"},
        FieldRow{.name = "equals_and_semicolons",
                 .title = "a=b; c=d",
                 .command = "go",
                 .hint = "; not a comment = still the hint; x=1"},
        FieldRow{.name = "quotes_and_edge_blanks",
                 .title = "\"Quoted\"",
                 .command = "  go on ",
                 .hint = "'single'"},
        FieldRow{.name = "blanks_at_the_edges",
                 .title = "  spaced  ",
                 .command = "go",
                 .hint = "\ttabbed "},
        FieldRow{.name = "empty_hint_and_title", .title = "", .command = "go", .hint = ""},
        FieldRow{.name = "zero_limits",
                 .title = "zero",
                 .command = "go",
                 .maxSteps = 0,
                 .maxWords = 0,
                 .timeLimitMs = 1,
                 .par = 0,
                 .casePar = 0,
                 .weight = 0,
                 .hidden = true,
                 .compare = RoomParts::CellsOnly},
        FieldRow{.name = "highest_limits",
                 .title = "max",
                 .command = "go",
                 .climb = static_cast<int>(kHighestClimb),
                 .maxSteps = kMostSteps,
                 .maxWords = kMostWords,
                 .timeLimitMs = static_cast<int>(kLongestTimeLimitMs),
                 .par = kMostSteps,
                 .casePar = 7,
                 .weight = static_cast<int>(kHighestWeight)}),
    [](const ::testing::TestParamInfo<FieldRow>& info) { return std::string(info.param.name); });

// What the reader would refuse or change is refused before anything is written, with the field.
TEST(TaskWriterFaults, AreFoundBeforeAnythingIsWritten) {
    struct Row {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(TaskDraft&);
        const char* field;  // a word of the message
    };
    const Row rows[] = {
        {"empty command", [](TaskDraft& d) { d.command = QStringLiteral("  "); }, "parancsot"},
        {"line break in a hint", [](TaskDraft& d) { d.cases[0].hint = QStringLiteral("a\nb"); },
         "Tipp"},
        {"line break in the title", [](TaskDraft& d) { d.title = QStringLiteral("a\rb"); }, "Cím"},
        {"weight too high", [](TaskDraft& d) { d.cases[0].weight = kHighestWeight + 1; }, "Súly"},
        {"negative par", [](TaskDraft& d) { d.cases[0].par = -1; }, "Par"},
        {"climb zero", [](TaskDraft& d) { d.climb = 0; }, "Mászás"},
        {"no cases", [](TaskDraft& d) { d.cases.clear(); }, "próbaeset"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row spoils one thing in a fresh draft, so the message can be held against that one
        // field.
        TaskDraft draft = Draft(QStringLiteral("go"), {Case(Corridor(3))});
        row.change(draft);
        const std::optional<QString> fault = DraftFault(draft);
        ASSERT_TRUE(fault);
        EXPECT_TRUE(fault->contains(QString::fromUtf8(row.field))) << fault->toStdString();
    }
}

// A solution that fails a case makes no expected room for it, and the teacher is told which case
// failed and why; the cases it solved keep theirs.
TEST_F(TaskWriterTest, ACaseTheSolutionFailsHasNoExpectedRoomAndIsNamed) {
    struct Row {
        const char* name;
        std::string solution;
        std::optional<std::int64_t> maxSteps;
        CaseOutcome outcome;
    };
    // In the corridor of 4, three steps reach the wall and both programs end well. In the corridor
    // of 9, the first finds no wall after three steps and runs the undefined word `nothing`; the
    // second would need eight steps and is stopped after 3.
    const Row rows[] = {
        {"run error on the long corridor",
         "PROCEDURE go BEGIN STEP STEP STEP IF ISNOT WALL THEN nothing *IF END\n", std::nullopt,
         CaseOutcome::RunError},
        {"step limit on the long corridor", "PROCEDURE go BEGIN WHILE IS FREE DO STEP *WHILE END\n",
         3, CaseOutcome::StoppedBySteps},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TaskDraft draft = Draft(QStringLiteral("go"), {Case(Corridor(4)), Case(Corridor(9))});
        // Replaces the shared default, so the message can be checked for the source of this very
        // case.
        draft.cases[1].source = QStringLiteral("long.rrm");
        draft.maxSteps = row.maxSteps;
        const Task task = TaskFromDraft(draft);
        const std::vector<SolvedCase> solved =
            SolveCases(task, row.solution, QStringLiteral("megoldas.rpr"), settings);
        ASSERT_EQ(solved.size(), 2u);
        EXPECT_TRUE(solved[0].expected);
        EXPECT_FALSE(solved[1].expected);
        const QString told = UnsolvedCases(draft, task, solved);
        // The case is named by its position counted from 1, followed by its source in brackets.
        EXPECT_TRUE(told.startsWith(QStringLiteral("Case2 (long.rrm): "))) << told.toStdString();
        EXPECT_EQ(solved[1].result.outcome, row.outcome);
        EXPECT_TRUE(told.contains(solved[1].result.details.front())) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("Case1")));
    }
}

// A room that cannot be written stops the writing before the task file, so no task names a room
// that is not there, and the failure names the file.
TEST_F(TaskWriterTest, AFailedRoomLeavesNoTaskFile) {
    const TaskDraft draft = Draft(QStringLiteral("go"), {Case(Corridor(3)), Case(Corridor(4))});
    const TaskFiles files = TaskFilesFor(TaskPath(), 2);
    // A folder placed where the second expected room belongs makes that file impossible to open
    // for writing, even for root, whom file permissions would not stop.
    ASSERT_TRUE(QDir().mkpath(files.expected[1]));
    const std::optional<TaskWriteFault> fault =
        WriteTask(draft, {Corridor(3), Corridor(4)}, files, settings);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->file, files.expected[1]);
    EXPECT_FALSE(QFile::exists(files.task));
}

}  // namespace
