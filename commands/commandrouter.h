#pragma once

#include <functional>
#include <map>
#include <vector>

// Carries every command of the main window to the handler that registered it. A command the
// table forbids during a run, or whose handler is still to come, is refused here, so no handler
// checks it again.
class CommandRouter {
  public:
    using Handler = std::function<void()>;

    // runActive tells whether a run has begun and not yet ended.
    explicit CommandRouter(std::function<bool()> runActive);

    // The handler of a command; a second handler for one number is refused, kept in Conflicts()
    // and false.
    bool Register(int command, Handler handler);
    bool Handles(int command) const { return handlers_.count(command) != 0; }
    // The numbers that were registered twice, in the order of the second registration.
    const std::vector<int>& Conflicts() const { return conflicts_; }

    // Carries out the command when the table allows it now; false when it was refused or has no
    // handler.
    bool Dispatch(int command) const;

  private:
    std::function<bool()> runActive_;
    std::map<int, Handler> handlers_;
    std::vector<int> conflicts_;
};
