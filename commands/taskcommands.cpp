/*
 * Opens a task into its window and checks the learner's program against the task's cases on a
 * worker thread. OnCheckTask gathers what the worker needs into a Check, which the window's side
 * leaves alone until the thread ends, except for the cancel flag. The finished signal then brings
 * control back to CheckFinished, which shows the results; StopCheck is the other way out and drops
 * them. A thread_ that is not null marks a check in progress, and meanwhile neither another task
 * nor another check can start.
 */
#include "commands/taskcommands.h"

#include <QThread>
#include <algorithm>

#include "base/appsettings.h"
#include "base/resources.h"
#include "commands/commandrouter.h"
#include "commands/commands.h"
#include "lang/interpreter.h"
#include "lang/runerrors.h"
#include "lang/runtexts.h"
#include "prompts/prompts.h"
#include "views/taskwindow.h"
#include "views/toolplacement.h"

namespace {

enum TaskCommandText : int {
    kTaskCaptionText = 360,
    kTaskFilterText = 363,
    kOpenTaskCaptionText = 364,
    kTaskFaultAtText = 365,  // %1 the file, %2 the line, %3 the message
    kTaskFaultText = 366,    // %1 the file, %2 the message
    kNoTaskText = 378,
};

}  // namespace

// What the check's thread reads and writes: its own copies, and the results it leaves.
struct TaskCommands::Check {
    Task task;
    ClassProgram program;
    AppSettings settings;
    std::vector<CaseResult> results;
    // Atomic because the window's thread sets it while the worker may be reading it.
    std::atomic<bool> cancelled{false};
};

TaskCommands::TaskCommands(QWidget* window, const QWidget& roomView, Hooks hooks)
    : window_(window), roomView_(roomView), hooks_(std::move(hooks)) {}

TaskCommands::~TaskCommands() {
    StopCheck();
}

void TaskCommands::StopCheck() {
    if (thread_ == nullptr) {
        return;
    }
    // The flag goes first, or the wait would last until the check had run to its end. The thread
    // is deleted only after the wait, since destroying a running QThread aborts the program.
    check_->cancelled = true;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    check_.reset();
}

void TaskCommands::Close() {
    StopCheck();
    if (taskWindow_ != nullptr) {
        taskWindow_->hide();
    }
}

void TaskCommands::Register(CommandRouter& router) {
    router.Register(command::kOpenTask, [this] { OnOpenTask(); });
    router.Register(command::kCheckTask, [this] { OnCheckTask(); });
}

void TaskCommands::OnOpenTask() {
    if (Checking()) {
        return;
    }
    Prompts::FileDialog options;
    options.caption = resources().String(kOpenTaskCaptionText);
    options.filter = resources().String(kTaskFilterText);
    options.defaultExtension = QStringLiteral("ini");
    options.mustExist = true;
    const std::optional<QString> path = prompts().OpenFile(window_, options);
    if (path) {
        OpenTask(*path);
    }
}

bool TaskCommands::OpenTask(const QString& path) {
    // Refused during a check, so the results that arrive belong to the task the window shows.
    if (Checking()) {
        return false;
    }
    // A language the task names is looked for beside it, then where the window finds its own.
    LoadedTask loaded =
        LoadTask(path, ModuleDir() + QLatin1Char('/') + appSettings().DirToRLDFiles);
    // On a fault the task opened earlier stays the current one.
    if (!loaded.task) {
        const TaskFault& fault = loaded.fault;
        const QString text =
            fault.line > 0 ? resources()
                                 .String(kTaskFaultAtText)
                                 .arg(fault.file)
                                 .arg(fault.line)
                                 .arg(fault.message)
                           : resources().String(kTaskFaultText).arg(fault.file, fault.message);
        prompts().Message(window_, text, resources().String(kTaskCaptionText), Prompts::Icon::Error,
                          Prompts::Buttons::Ok);
        return false;
    }
    task_ = std::move(loaded.task);
    // The window is made for the first task and used again for later ones; closing only hides it.
    if (taskWindow_ == nullptr) {
        taskWindow_ = new TaskWindow(window_, [this](int caseIndex) { LoadStartRoom(caseIndex); });
        new ToolPlacement(*taskWindow_, *window_, roomView_);
        if (hooks_.viewRotation) {
            taskWindow_->SetViewRotation(hooks_.viewRotation());
        }
    }
    taskWindow_->ShowTask(*task_);
    taskWindow_->show();
    taskWindow_->raise();
    return true;
}

void TaskCommands::OnCheckTask() {
    if (Checking()) {
        return;
    }
    if (!task_) {
        prompts().Message(window_, resources().String(kNoTaskText),
                          resources().String(kTaskCaptionText), Prompts::Icon::Information,
                          Prompts::Buttons::Ok);
        return;
    }
    check_ = std::make_shared<Check>();
    Check& check = *check_;
    check.task = *task_;
    // A task that names its language runs in it; otherwise in the learner's own.
    if (!task_->languageFile) {
        // The keywords go into the check's copy, not into task_, so the next check asks for them
        // afresh.
        check.task.keywords = hooks_.keywords();
    }
    check.program.name = hooks_.programName();
    check.program.bytes = hooks_.programText();
    // Needs the program's bytes and the final keywords, so it follows both. CheckFinished hands
    // the same texts to the task window along with the results.
    check.program.texts = PrepareRunTexts(check.program.bytes, check.task.keywords);
    // The learner's settings with the task's climbing limit: a copy, for the check's rooms only.
    check.settings = appSettings();
    // The limit stored is one above the task's climb: a climb of 1 gives a MaxJump of 2.
    check.settings.MaxJump = check.task.climb + 1;
    check.results.assign(check.task.cases.size(), CaseResult{});

    taskWindow_->ShowChecking();
    // The worker holds a share of its own, so the Check lives as long as the thread's function
    // does, whatever becomes of check_.
    const std::shared_ptr<Check> shared = check_;
    thread_ = QThread::create([shared] {
        Check& job = *shared;
        RunEveryCase(job.task, job.program, job.settings, job.results, &job.cancelled);
    });
    // The stack size takes effect only when set before start.
    thread_->setStackSize(static_cast<uint>(kRunThreadStackBytes));
    // The signal is emitted on the worker, while CheckFinished touches widgets; the queued
    // connection runs it on this object's thread.
    connect(thread_, &QThread::finished, this, &TaskCommands::CheckFinished, Qt::QueuedConnection);
    thread_->start();
}

void TaskCommands::LoadStartRoom(int caseIndex) {
    // An index outside the open task's cases, or an unset hook, does nothing.
    if (task_ && caseIndex >= 0 && caseIndex < static_cast<int>(task_->cases.size()) &&
        hooks_.loadRoom) {
        hooks_.loadRoom(task_->cases[static_cast<std::size_t>(caseIndex)].room);
    }
}

void TaskCommands::CheckFinished() {
    // A finished signal already queued when StopCheck ran still arrives here, with the thread and
    // its Check gone.
    if (thread_ == nullptr) {
        return;
    }
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    // Moving the share out leaves check_ empty for the next check, while the results stay alive
    // until they are shown.
    const std::shared_ptr<Check> check = std::move(check_);
    taskWindow_->ShowResults(check->results, check->program.texts);
}
