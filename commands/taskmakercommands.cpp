/*
 * Turns the room in the window and the loaded program into a task file with its rooms, by way of a
 * dialog whose two callbacks lead back into this class. The make callback runs a fixed chain: ask
 * for a path, solve the cases, ask about files in the way, write, read the result back and open it
 * in the task window. A step that fails or is declined ends the chain with false, so nothing is
 * written before the cases are solved and the overwrite question is settled.
 */
#include "commands/taskmakercommands.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "base/appsettings.h"
#include "base/fileerrortext.h"
#include "base/resources.h"
#include "check/checktexts.h"
#include "commands/commandrouter.h"
#include "commands/commands.h"
#include "commands/taskcommands.h"
#include "lang/keywords.h"
#include "prompts/prompts.h"
#include "views/taskmakerdlg.h"
#include "world/files/roomreader.h"
#include "world/graphics.h"

namespace {

constexpr int kTaskFilterText = 363;

QString Text(int id) {
    return resources().String(id);
}

void Tell(QWidget* window, const QString& text, Prompts::Icon icon) {
    prompts().Message(window, text, Text(kMakerCaptionText), icon, Prompts::Buttons::Ok);
}

QString LanguagesFolder() {
    return ModuleDir() + QLatin1Char('/') + appSettings().DirToRLDFiles;
}

// A file as the overwrite question names it and the list of made files holds it.
QString FileKey(const QString& path) {
    // The overwrite check and made_ both go through this key, so two spellings of one path, such
    // as one with "x/.." in it, count as the same file.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

TaskMakerCommands::TaskMakerCommands(QWidget* window, const CGraphics& room, TaskCommands& tasks,
                                     Hooks hooks)
    : window_(window), room_(room), tasks_(tasks), hooks_(std::move(hooks)) {}

void TaskMakerCommands::Register(CommandRouter& router) {
    router.Register(command::kMakeTask, [this] { OnMakeTask(); });
}

void TaskMakerCommands::OnMakeTask() {
    TaskDraft start;
    // The solution is written in the window's keywords, so the task names their language unless
    // they are the built-in words every reader knows.
    start.keywords = keywordTable();
    if (start.keywords != BuiltinKeywordTable()) {
        start.language = appSettings().RLDFile + QStringLiteral(".rld");
    }
    // The draft starts with one case already in it, from a snapshot taken before the dialog opens.
    DraftCase current;
    current.source = Text(kMakerCurrentRoomText);
    current.room = TakeSnapshot(room_);
    start.cases.push_back(std::move(current));
    // Both callbacks capture this; the dialog is a local, so they are gone when this method
    // returns.
    CTaskMakerDlg dialog(window_, std::move(start),
                         {.addCase = [this] { return AskCaseRoom(); },
                          .make = [this](const TaskDraft& draft) { return Make(draft); }});
    prompts().ExecDialog(dialog);
}

// Empty when the user cancels and also when the file cannot be read. The second case has shown its
// message here, so the caller need not tell them apart.
std::optional<DraftCase> TaskMakerCommands::AskCaseRoom() {
    Prompts::FileDialog options;
    options.filter = Text(kMakerRoomFilterText);
    options.defaultExtension = QStringLiteral("rrm");
    options.mustExist = true;
    const std::optional<QString> path = prompts().OpenFile(window_, options);
    if (!path) {
        return std::nullopt;
    }
    FileResult<RoomData> room = ReadAnyRoom(*path);
    if (!room) {
        prompts().Message(window_, FileErrorText(room.error()), FileErrorCaption(room.error()),
                          Prompts::Icon::Error, Prompts::Buttons::Ok);
        return std::nullopt;
    }
    DraftCase added;
    added.source = QFileInfo(*path).fileName();
    added.room = std::move(*room);
    return added;
}

bool TaskMakerCommands::Make(const TaskDraft& draft) {
    Prompts::FileDialog options;
    options.caption = Text(kMakerSaveCaptionText);
    options.filter = Text(kTaskFilterText);
    options.defaultExtension = QStringLiteral("ini");
    // The question below covers the task file and its rooms together.
    options.promptOverwrite = false;
    const std::optional<QString> path = prompts().SaveFile(window_, options);
    if (!path) {
        return false;
    }
    const Task task = TaskFromDraft(draft);
    std::vector<SolvedCase> solved;
    {
        // Qt keeps override cursors on a stack, so each set needs its restore; it comes before any
        // message is shown. The hooks are called on every try, so a program changed since the last
        // one is solved as it is now.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        solved = SolveCases(task, hooks_.programText(), hooks_.programName(), appSettings());
        QApplication::restoreOverrideCursor();
    }
    // The loop that fills expected dereferences each case's room without a test and relies on this
    // return.
    if (const QString unsolved = UnsolvedCases(draft, task, solved); !unsolved.isEmpty()) {
        Tell(window_, CliString(kMakerNotSolvedText, unsolved), Prompts::Icon::Warning);
        return false;
    }
    const TaskFiles files = TaskFilesFor(*path, draft.cases.size());
    // Only files that exist and were not made or allowed before are asked about. A second make to
    // the same path therefore asks nothing unless the set of files has grown by one already on
    // disk.
    QStringList foreign;
    for (const QString& file : files.All()) {
        if (QFileInfo::exists(file) && !made_.contains(FileKey(file))) {
            foreign << QDir::toNativeSeparators(file);
        }
    }
    // With no such file the question is skipped; any answer but Yes leaves the disk untouched.
    if (!foreign.isEmpty() &&
        prompts().Message(window_, CliString(kMakerOverwriteText, foreign.join(u'\n')),
                          Text(kMakerCaptionText), Prompts::Icon::Question,
                          Prompts::Buttons::YesNo) != Prompts::Answer::Yes) {
        return false;
    }
    // Recorded before the writing, so a retry after a failed write does not ask again about files
    // the user already agreed to replace.
    for (const QString& file : files.All()) {
        made_.insert(FileKey(file));
    }
    std::vector<RoomData> expected;
    for (const SolvedCase& solvedCase : solved) {
        expected.push_back(*solvedCase.expected);
    }
    if (const std::optional<TaskWriteFault> fault =
            WriteTask(draft, expected, files, appSettings())) {
        prompts().Message(
            window_,
            QDir::toNativeSeparators(fault->file) + QLatin1Char('\n') + FileErrorText(fault->error),
            FileErrorCaption(fault->error), Prompts::Icon::Error, Prompts::Buttons::Ok);
        return false;
    }
    // What the window and RobikRun will read, read back: a task that cannot be used is no task.
    const LoadedTask written = LoadTask(files.task, LanguagesFolder());
    // Nothing here removes the files just written; being in made_, they are replaced without a
    // question on the next try.
    if (!written.task) {
        Tell(window_, CliString(kMakerReadBackText, written.fault.message), Prompts::Icon::Error);
        return false;
    }
    tasks_.OpenTask(files.task);
    return true;
}
