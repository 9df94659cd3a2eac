#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check/caserun.h"
#include "check/taskfile.h"

class CommandRouter;
class QThread;
class QWidget;
class TaskWindow;

// Extrák > "Feladat megnyitása…" and "Feladat ellenőrzése": opens a task file into the task
// window, and checks the current program against every case of it on a thread of its own, in
// rooms of its own, so the learner's room, settings and window are never touched.
class TaskCommands : public QObject {
  public:
    struct Hooks {
        std::function<std::string()> programText;  // the program as it is now
        std::function<QString()> programName;
        std::function<KeywordTable()> keywords;  // the window's keywords
        // Puts a case's start room into the window, after the window's question.
        std::function<void(const RoomData& room)> loadRoom = {};
        // The main window's view turn, which the task window's rooms follow.
        std::function<int()> viewRotation = {};
    };

    // The task window covers as little of roomView as the screen allows.
    TaskCommands(QWidget* window, const QWidget& roomView, Hooks hooks);
    // Stops the check as Close does.
    ~TaskCommands() override;

    // Opening and checking a task.
    void Register(CommandRouter& router);

    void OnOpenTask();
    // Opens the task file without asking; false (after the message) when it cannot be read.
    bool OpenTask(const QString& path);
    void OnCheckTask();

    bool Checking() const { return thread_ != nullptr; }
    // The main window closes: the case in hand stops at once, as a stopped run does, no later
    // case starts, and the task window goes.
    void Close();
    const std::optional<Task>& CurrentTask() const { return task_; }
    TaskWindow* Window() const { return taskWindow_; }

  private:
    struct Check;
    void CheckFinished();
    // Stops the check, if any, and waits for its thread; its results are dropped.
    void StopCheck();
    void LoadStartRoom(int caseIndex);

    QWidget* window_;
    const QWidget& roomView_;
    Hooks hooks_;
    std::optional<Task> task_;
    TaskWindow* taskWindow_ = nullptr;
    std::shared_ptr<Check> check_;
    QThread* thread_ = nullptr;
};
