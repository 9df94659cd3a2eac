/*
 * Drives the program commands (new, load, append, save, save as, close) through a document and
 * checks both the dialogs shown and the document left behind. A scripted set of prompts stands in
 * for the user: a test queues file choices and answers first, runs one command, then reads back
 * the recorded dialogs and messages. The document's state number runs through the tests: 0 is new
 * and untouched, 1 new and changed, 2 a file with changes, 3 a file as loaded or saved. Two
 * parameterised suites cover the questions asked before a change is lost and before closing.
 */
#include "commands/programcommands.h"

#include "base/resources.h"
#include "tests/scriptedprompts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#endif

namespace {

using Answer = Prompts::Answer;

// Spelled out here while document_ takes its name from resource string 102, so the name checks
// also fail if that resource text changes.
const QString kNewName = QStringLiteral("Új program.rpr");
const QString kFilter = QStringLiteral("Robik programok (*.rpr)|*.rpr|Minden fájl (*.*)|*.*||");
const QString kErrorCaption = QStringLiteral("Hiba a megnyitásnál!");

// Gives each test its own temporary folder, document and prompt script, so queued answers and
// files do not carry over from one test to the next.
class ProgramCommandsTest : public ::testing::Test {
  protected:
    // Ownership of the script moves into SetPrompts, and script_ is kept as a plain pointer for
    // queueing answers and reading the records. It must not be deleted here.
    ProgramCommandsTest() {
        auto script = std::make_unique<ScriptedPrompts>();
        script_ = script.get();
        SetPrompts(std::move(script));
    }
    ~ProgramCommandsTest() override { SetPrompts(nullptr); }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Returns the full path so that a call can stand directly as a load argument or a dialog
    // answer. The check is EXPECT because a gtest ASSERT cannot be used in a function that returns
    // a value. The QFile closes on return, so the bytes are written out before the caller goes on.
    QString WriteFile(const QString& name, const std::string& bytes) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return Path(name);
    }

    // A file that cannot be opened gives a marker text instead of an empty string, so it cannot be
    // mistaken for an existing empty file in a comparison.
    static std::string ReadFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return "<missing>";
        }
        return file.readAll().toStdString();
    }

    // Brings the document into one of its four states; states 2 and 3 belong to prog.rpr.
    void MakeState(int state) {
        // The load has to come before the edit: state 3 is the load alone, state 2 is the load
        // followed by an edit, state 1 is the edit alone, and state 0 needs neither.
        if (state >= 2) {
            ASSERT_TRUE(document_.LoadProgramFile(WriteFile("prog.rpr", "LEP"), "prog.rpr"));
        }
        if (state == 1 || state == 2) {
            // The edit replaces the text, so states 1 and 2 both hold "LEP JOBBRA", while in state
            // 2 prog.rpr on disk still holds "LEP".
            document_.AcceptEdit("LEP JOBBRA", true);
        }
        // A failed ASSERT leaves only this helper and the calling test runs on, so later failures
        // in the same test may just follow from this one.
        ASSERT_EQ(document_.documentState(), state);
    }

    // Demands exactly one recorded message, so a test that has already seen a question or an
    // earlier error must remove it from the list first.
    void ExpectFileError(const QString& caption = kErrorCaption) const {
        ASSERT_EQ(script_->messages.size(), 1u);
        EXPECT_EQ(script_->messages[0].caption, caption);
        EXPECT_FALSE(script_->messages[0].text.isEmpty());
        EXPECT_EQ(script_->messages[0].icon, Prompts::Icon::Error);
        EXPECT_EQ(script_->messages[0].buttons, Prompts::Buttons::Ok);
    }

    QTemporaryDir dir_;
    ScriptedPrompts* script_ = nullptr;
    QWidget parent_;
    // Must stay above commands_, which is built from a reference to it; members are constructed in
    // declaration order and destroyed in reverse.
    ProgramDocument document_{resources().String(102)};
    ProgramCommands commands_{document_, &parent_};
};

TEST_F(ProgramCommandsTest, NewProgramAsksForANameWhenSaved) {
    EXPECT_EQ(document_.DocumentName(), kNewName);
    // A nullopt entry is a dialog the user cancels. The document has no file, so OnSave has to ask
    // for one and returns false when it gets none.
    script_->files = {std::nullopt};
    EXPECT_FALSE(commands_.OnSave());
    ASSERT_EQ(script_->fileDialogs.size(), 1u);
    const ScriptedPrompts::FileCall& dialog = script_->fileDialogs[0];
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.options.filter, kFilter);
    EXPECT_EQ(dialog.options.defaultExtension, QStringLiteral("rpr"));
    EXPECT_EQ(dialog.options.initialName, kNewName);
    EXPECT_TRUE(dialog.options.promptOverwrite);
    EXPECT_TRUE(script_->messages.empty());
    EXPECT_EQ(document_.documentState(), 0);
}

TEST_F(ProgramCommandsTest, CancelledOpenDialogChangesNothing) {
    MakeState(2);
    // The document has unsaved changes, yet no answer is queued and no message is expected:
    // cancelling the file dialog must end the command before any question about losing them.
    for (const bool append : {false, true}) {
        script_->files = {std::nullopt};
        append ? commands_.OnLoadAppend() : commands_.OnLoad();
        // The records pile up over both rounds, so the last one belongs to the command just run.
        const ScriptedPrompts::FileCall& dialog = script_->fileDialogs.back();
        EXPECT_FALSE(dialog.save);
        EXPECT_TRUE(dialog.options.mustExist);
        EXPECT_EQ(dialog.options.filter, kFilter);
        EXPECT_EQ(dialog.options.defaultExtension, QStringLiteral("rpr"));
    }
    EXPECT_TRUE(script_->messages.empty());
    EXPECT_EQ(document_.Text(), "LEP JOBBRA");
    EXPECT_EQ(document_.documentState(), 2);
}

enum class Command { Load, New };

// One row of the table below: the starting state, and the answer given if a question is due.
struct QuestionCase {
    const char* name;
    Command command;
    int stateBefore;
    std::optional<Answer> answer;  // nullopt: no question is asked
};

class ProgramCommandsQuestion : public ProgramCommandsTest,
                                public ::testing::WithParamInterface<QuestionCase> {};

// States 1 and 2 hold changes and must bring up a question; states 0 and 3 have nothing to lose
// and must not.
TEST_P(ProgramCommandsQuestion, AsksOnlyBeforeLosingAChange) {
    const QuestionCase& c = GetParam();
    MakeState(c.stateBefore);
    const std::string textBefore = document_.Text();
    const QString other = WriteFile("other.rpr", "BALRA");
    // An answer is queued only where a question is expected; the message count further down
    // catches a question too many or too few.
    if (c.answer) {
        script_->answers = {*c.answer};
    }
    if (c.command == Command::Load) {
        script_->files = {other};
        commands_.OnLoad();
    } else {
        // Where no question is due, the missing answer counts as Yes: OnNew must return true then,
        // and false only after No.
        EXPECT_EQ(commands_.OnNew(), c.answer.value_or(Answer::Yes) == Answer::Yes);
    }

    if (c.answer) {
        ASSERT_EQ(script_->messages.size(), 1u);
        const ScriptedPrompts::MessageCall& question = script_->messages[0];
        // Loading and starting anew have their own question texts and captions: resources 122 and
        // 123 for load, 117 and 118 for new.
        EXPECT_EQ(question.text, resources().String(c.command == Command::Load ? 122 : 117));
        EXPECT_EQ(question.caption, resources().String(c.command == Command::Load ? 123 : 118));
        EXPECT_EQ(question.icon, Prompts::Icon::Warning);
        EXPECT_EQ(question.buttons, Prompts::Buttons::YesNo);
    } else {
        EXPECT_TRUE(script_->messages.empty());
    }

    // An empty optional compares unequal to No, so the rows without a question go on to the
    // branches where the command was carried out.
    if (c.answer == Answer::No) {
        EXPECT_EQ(document_.Text(), textBefore);
        EXPECT_EQ(document_.documentState(), c.stateBefore);
        EXPECT_EQ(document_.DocumentName(), c.stateBefore >= 2 ? "prog.rpr" : kNewName);
    } else if (c.command == Command::Load) {
        EXPECT_EQ(document_.Text(), "BALRA");
        EXPECT_EQ(document_.FilePath(), other);
        EXPECT_EQ(document_.DocumentName(), "other.rpr");
        EXPECT_EQ(document_.documentState(), 3);
    } else {
        EXPECT_TRUE(document_.Text().empty());
        EXPECT_TRUE(document_.FilePath().isEmpty());
        EXPECT_EQ(document_.DocumentName(), kNewName);
        EXPECT_EQ(document_.documentState(), 0);
    }
}

// Both commands run from all four states, and the two changed states run once with Yes and once
// with No, which makes six rows for each command.
INSTANTIATE_TEST_SUITE_P(
    States, ProgramCommandsQuestion,
    ::testing::Values(QuestionCase{"load_new", Command::Load, 0, std::nullopt},
                      QuestionCase{"load_new_changed_yes", Command::Load, 1, Answer::Yes},
                      QuestionCase{"load_new_changed_no", Command::Load, 1, Answer::No},
                      QuestionCase{"load_file_changed_yes", Command::Load, 2, Answer::Yes},
                      QuestionCase{"load_file_changed_no", Command::Load, 2, Answer::No},
                      QuestionCase{"load_file_unchanged", Command::Load, 3, std::nullopt},
                      QuestionCase{"new_new", Command::New, 0, std::nullopt},
                      QuestionCase{"new_new_changed_yes", Command::New, 1, Answer::Yes},
                      QuestionCase{"new_new_changed_no", Command::New, 1, Answer::No},
                      QuestionCase{"new_file_changed_yes", Command::New, 2, Answer::Yes},
                      QuestionCase{"new_file_changed_no", Command::New, 2, Answer::No},
                      QuestionCase{"new_file_unchanged", Command::New, 3, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Yes gives up the old program before the file is read, so a file that cannot be read does not
// bring the old text back: the document ends in state 0, not 2.
TEST_F(ProgramCommandsTest, LoadThatFailsAfterYesLeavesANewEmptyProgram) {
    MakeState(2);
    script_->files = {Path("missing.rpr")};
    script_->answers = {Answer::Yes};
    commands_.OnLoad();
    ASSERT_EQ(script_->messages.size(), 2u);
    // The first message is the question about the changes. Dropping it leaves the error alone, as
    // ExpectFileError requires.
    script_->messages.erase(script_->messages.begin());
    ExpectFileError();
    EXPECT_TRUE(document_.Text().empty());
    EXPECT_TRUE(document_.FilePath().isEmpty());
    EXPECT_EQ(document_.DocumentName(), kNewName);
    EXPECT_EQ(document_.documentState(), 0);
}

// With nothing in front of it, the appended text gets no blank line before it and keeps its own
// line end.
TEST_F(ProgramCommandsTest, AppendToAnEmptyProgramGivesTheFile) {
    script_->files = {WriteFile("b.rpr", "JOBBRA\r\n")};
    commands_.OnLoadAppend();
    EXPECT_EQ(document_.Text(), "JOBBRA\r\n");
    EXPECT_EQ(document_.DocumentName(), "b.rpr");
    EXPECT_EQ(document_.documentState(), 3);
}

// Appending loses no text, so a changed program brings up no question. The joined text then
// belongs to the appended file in state 3, although that file on disk still holds just "JOBBRA"
// until the save.
TEST_F(ProgramCommandsTest, AppendJoinsAndSaveOverwritesTheAppendedFile) {
    MakeState(1);
    const QString appended = WriteFile("b.rpr", "JOBBRA");
    script_->files = {appended};
    commands_.OnLoadAppend();
    EXPECT_TRUE(script_->messages.empty());
    EXPECT_EQ(document_.Text(), "LEP JOBBRA\r\n\r\nJOBBRA");
    EXPECT_EQ(document_.FilePath(), appended);
    EXPECT_EQ(document_.documentState(), 3);
    EXPECT_TRUE(commands_.OnSave());
    EXPECT_EQ(ReadFile(appended), "LEP JOBBRA\r\n\r\nJOBBRA");
    // The one dialog is the one that chose the file to append; the save went to that file without
    // asking.
    EXPECT_EQ(script_->fileDialogs.size(), 1u);
}

// A pipe chosen in the dialog is refused at once instead of waiting for a writer.
TEST_F(ProgramCommandsTest, FailedAppendLeavesTheDocument) {
    MakeState(2);
    const QString pipe = Path("pipe.rpr");
    // Nobody opens this pipe for writing, so an ordinary blocking open for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& path : {Path("missing.rpr"), pipe}) {
        // Each round must start with an empty list, because ExpectFileError accepts a single
        // message.
        script_->messages.clear();
        script_->files = {path};
        commands_.OnLoadAppend();
        ExpectFileError();
        EXPECT_EQ(document_.Text(), "LEP JOBBRA");
        EXPECT_EQ(document_.DocumentName(), "prog.rpr");
        EXPECT_EQ(document_.documentState(), 2);
    }
}

TEST_F(ProgramCommandsTest, SaveOfAnUnchangedFileWritesItAgain) {
    MakeState(3);
    // With the file gone, finding "LEP" afterwards proves that the save really wrote, even though
    // state 3 has no changes to store.
    ASSERT_TRUE(QFile::remove(Path("prog.rpr")));
    EXPECT_TRUE(commands_.OnSave());
    EXPECT_EQ(ReadFile(Path("prog.rpr")), "LEP");
    EXPECT_EQ(document_.documentState(), 3);
    EXPECT_TRUE(script_->fileDialogs.empty());
}

TEST_F(ProgramCommandsTest, SaveAsMovesTheDocumentToTheChosenFile) {
    MakeState(2);
    const QString chosen = Path("new name.rpr");
    script_->files = {chosen};
    EXPECT_TRUE(commands_.OnSaveAs());
    // The dialog starts from the document's present name, not from the name of a new program.
    EXPECT_EQ(script_->fileDialogs[0].options.initialName, QStringLiteral("prog.rpr"));
    EXPECT_EQ(ReadFile(chosen), "LEP JOBBRA");
    // The old file keeps what it held before the edit; the changed text goes to the chosen file
    // alone.
    EXPECT_EQ(ReadFile(Path("prog.rpr")), "LEP");
    EXPECT_EQ(document_.FilePath(), chosen);
    EXPECT_EQ(document_.DocumentName(), "new name.rpr");
    EXPECT_EQ(document_.documentState(), 3);
}

TEST_F(ProgramCommandsTest, FailedSaveKeepsTheState) {
    MakeState(1);
    // The folder is missing, so the choice in the dialog succeeds and the write after it fails.
    // The document must not take over the chosen name.
    script_->files = {Path("no such folder/x.rpr")};
    EXPECT_FALSE(commands_.OnSave());
    ExpectFileError();
    EXPECT_EQ(document_.DocumentName(), kNewName);
    EXPECT_EQ(document_.documentState(), 1);
}

TEST_F(ProgramCommandsTest, Windows1250ProgramLoadsAndSavesBackByteForByte) {
    // These accented letters are single bytes that do not form valid UTF-8, so decoding the text
    // as UTF-8 on the way in or out would alter them. The last line has no line end, and none may
    // be added.
    const std::string bytes = "PARANCS \xE1tl\xF3\r\n  L\xC9P\r\n*PARANCS\r\n\xF5\xFB\xD5\xDB";
    const QString path = WriteFile("hu.rpr", bytes);
    // The first path answers the load and the second the save as. The plain save between them must
    // not open a dialog, or it would use up the second path.
    script_->files = {path, Path("copy.rpr")};
    commands_.OnLoad();
    ASSERT_EQ(document_.Text(), bytes);
    EXPECT_TRUE(commands_.OnSave());
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_TRUE(commands_.OnSaveAs());
    EXPECT_EQ(ReadFile(Path("copy.rpr")), bytes);
}

#if defined(Q_OS_UNIX)
// The disk fills up in the middle of the write: the file keeps its old program, and the message
// says a write failed rather than that the file could not be opened.
TEST_F(ProgramCommandsTest, FailingWriteLeavesTheOldFileInPlace) {
    MakeState(3);
    // At 65536 bytes the text is far beyond the 1024 byte limit set below, so the write cannot
    // finish.
    document_.AcceptEdit(std::string(64 * 1024, 'x'), true);
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit small = original;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process is allowed to
    // raise the soft one again afterwards.
    small.rlim_cur = 1024;
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write returns an error that the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = commands_.OnSave();
    // The limit holds for the whole process, so it is lifted before the checks, whose own output
    // might go to a file.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved);
    ExpectFileError(resources().String(153));
    EXPECT_EQ(ReadFile(Path("prog.rpr")), "LEP");
    EXPECT_EQ(document_.documentState(), 2);
    // No partly written or temporary file may stay beside the program after the failure.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"prog.rpr"});
}
#endif

// What should follow the close question. NotAsked means that no save is tried, which includes the
// answers No and Cancel.
enum class SaveOutcome { NotAsked, Saves, DialogCancelled, WriteFails };

struct CloseCase {
    const char* name;
    int stateBefore;
    std::optional<Answer> answer;  // nullopt: no question is asked
    SaveOutcome save;
    bool mayClose;
};

class ProgramCommandsClose : public ProgramCommandsTest,
                             public ::testing::WithParamInterface<CloseCase> {};

// Closing may go on after No or after a save that worked. Cancel, a cancelled file dialog and a
// failed write all keep the window open.
TEST_P(ProgramCommandsClose, AsksToSaveAChangedProgram) {
    const CloseCase& c = GetParam();
    MakeState(c.stateBefore);
    if (c.answer) {
        script_->answers = {*c.answer};
    }
    const bool hasFile = c.stateBefore >= 2;
    switch (c.save) {
        case SaveOutcome::Saves:
            // A document with a file saves straight to it, so a path is queued only for a new
            // program.
            if (!hasFile) {
                script_->files = {Path("saved.rpr")};
            }
            break;
        case SaveOutcome::DialogCancelled:
            script_->files = {std::nullopt};
            break;
        case SaveOutcome::WriteFails:
            if (hasFile) {
                // A folder takes the place of the file, so the save cannot put a file there.
                // Unlike a withdrawn permission, this also stops a test run as root.
                ASSERT_TRUE(QFile::remove(Path("prog.rpr")));
                ASSERT_TRUE(QDir(dir_.path()).mkdir("prog.rpr"));
            } else {
                script_->files = {Path("no such folder/x.rpr")};
            }
            break;
        case SaveOutcome::NotAsked:
            break;
    }

    EXPECT_EQ(commands_.MaySaveBeforeClose(), c.mayClose);

    // Without a question there is no message to look at, and messages[0] would read past the end.
    if (!c.answer) {
        EXPECT_TRUE(script_->messages.empty());
        return;
    }
    ASSERT_GE(script_->messages.size(), 1u);
    const ScriptedPrompts::MessageCall& question = script_->messages[0];
    EXPECT_EQ(question.text,
              QStringLiteral("Kilépés előtt szeretnéd menteni a változtatásokat a %1 fájlba?")
                  .arg(hasFile ? QStringLiteral("prog.rpr") : kNewName));
    EXPECT_EQ(question.caption, QStringLiteral("Vigyázz!"));
    EXPECT_EQ(question.icon, Prompts::Icon::Warning);
    EXPECT_EQ(question.buttons, Prompts::Buttons::YesNoCancel);
    // A failed write adds its error after the question; a cancelled dialog adds nothing.
    EXPECT_EQ(script_->messages.size(), c.save == SaveOutcome::WriteFails ? 2u : 1u);
    // Only a finished save moves the document to state 3. After No it stays changed, even though
    // closing is allowed.
    EXPECT_EQ(document_.documentState(), c.save == SaveOutcome::Saves ? 3 : c.stateBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ProgramCommandsClose,
    ::testing::Values(
        CloseCase{"new_unchanged", 0, std::nullopt, SaveOutcome::NotAsked, true},
        CloseCase{"file_unchanged", 3, std::nullopt, SaveOutcome::NotAsked, true},
        CloseCase{"no", 2, Answer::No, SaveOutcome::NotAsked, true},
        CloseCase{"cancel", 1, Answer::Cancel, SaveOutcome::NotAsked, false},
        CloseCase{"yes_saves_file", 2, Answer::Yes, SaveOutcome::Saves, true},
        CloseCase{"yes_saves_new", 1, Answer::Yes, SaveOutcome::Saves, true},
        // The learner wanted the program kept: the window stays while it is not saved.
        CloseCase{"yes_dialog_cancelled", 1, Answer::Yes, SaveOutcome::DialogCancelled, false},
        CloseCase{"yes_write_fails", 2, Answer::Yes, SaveOutcome::WriteFails, false},
        CloseCase{"yes_new_write_fails", 1, Answer::Yes, SaveOutcome::WriteFails, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The percent signs in this file name look like printf directives. The question must show them as
// they are, so the name may not be used as part of a format.
TEST_F(ProgramCommandsTest, CloseQuestionTakesTheNameLiterally) {
    ASSERT_TRUE(document_.LoadProgramFile(WriteFile("100%s %d.rpr", "LEP"), "100%s %d.rpr"));
    document_.AcceptEdit("LEP LEP", true);
    script_->answers = {Answer::No};
    EXPECT_TRUE(commands_.MaySaveBeforeClose());
    ASSERT_EQ(script_->messages.size(), 1u);
    EXPECT_EQ(script_->messages[0].text,
              QStringLiteral("Kilépés előtt szeretnéd menteni a változtatásokat a 100%s %d.rpr "
                             "fájlba?"));
}

}  // namespace
