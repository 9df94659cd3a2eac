#include "commands/commandrouter.h"

#include "commands/commands.h"

CommandRouter::CommandRouter(std::function<bool()> runActive) : runActive_(std::move(runActive)) {}

bool CommandRouter::Register(int command, Handler handler) {
    if (!handlers_.emplace(command, std::move(handler)).second) {
        conflicts_.push_back(command);
        return false;
    }
    return true;
}

bool CommandRouter::Dispatch(int command) const {
    if (!IsCommandAvailable(command, runActive_ && runActive_())) {
        return false;
    }
    const auto handler = handlers_.find(command);
    if (handler == handlers_.end() || !handler->second) {
        return false;
    }
    // A handler may register or close the window; a copy keeps it alive while it runs.
    const Handler run = handler->second;
    run();
    return true;
}
