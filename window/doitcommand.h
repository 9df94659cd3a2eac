#pragma once

#include <functional>

class CommandBar;
class CommandRouter;
class RunSession;

// The Do-it command of the button and of Return on the command line: it stops a run that is
// still active, otherwise it takes the line and runs it, or carries out the command of a ">" line.
class DoItCommand {
  public:
    // onCommand carries out a ">" line's command as every other way of reaching it does.
    DoItCommand(CommandBar& bar, RunSession& session, std::function<void(int)> onCommand);

    void Register(CommandRouter& router);
    void OnDoIt();

  private:
    CommandBar& bar_;
    RunSession& session_;
    std::function<void(int)> onCommand_;
};
