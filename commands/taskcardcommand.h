#pragma once

class CommandRouter;
class QWidget;
class TaskCommands;

// Extrák > "Feladatkártya nyomtatása…": the open task's card through the system's print dialog
// (a printer, or a PDF file); with no task open, the task to print is opened first.
class TaskCardCommand {
  public:
    TaskCardCommand(QWidget* window, TaskCommands& tasks) : window_(window), tasks_(tasks) {}

    void Register(CommandRouter& router);

    // True when the card was printed.
    bool OnPrintCard();

  private:
    QWidget* window_;
    TaskCommands& tasks_;
};
