#pragma once

#include <QSet>
#include <QString>
#include <functional>
#include <string>

#include "check/taskwriter.h"

class CGraphics;
class CommandRouter;
class QWidget;
class TaskCommands;

// Extrák > "Feladat készítése…": the room in the window becomes the first case's start room, the
// loaded program is the solution that makes each case's expected room, and the task file is
// written with its rooms beside it; the new task then opens in the task window.
class TaskMakerCommands {
  public:
    struct Hooks {
        std::function<std::string()> programText;  // the solution as it is now
        std::function<QString()> programName;
    };

    TaskMakerCommands(QWidget* window, const CGraphics& room, TaskCommands& tasks, Hooks hooks);

    void Register(CommandRouter& router);

    void OnMakeTask();
    // Runs the solution on the draft's cases and writes the task; false (after the message) when
    // it did not, or the teacher chose not to replace a file.
    bool Make(const TaskDraft& draft);

  private:
    std::optional<DraftCase> AskCaseRoom();

    QWidget* window_;
    const CGraphics& room_;
    TaskCommands& tasks_;
    Hooks hooks_;
    // Files this window wrote or was allowed to replace: asked about no more.
    QSet<QString> made_;
};
