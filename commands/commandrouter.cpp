/*
 * Keeps one handler per command number and runs it only after the command table agrees.
 */
#include "commands/commandrouter.h"

#include "commands/commands.h"

CommandRouter::CommandRouter(std::function<bool()> runActive) : runActive_(std::move(runActive)) {}

bool CommandRouter::Register(int command, Handler handler) {
    // emplace leaves an existing entry alone, so the first handler stays in force.
    if (!handlers_.emplace(command, std::move(handler)).second) {
        conflicts_.push_back(command);
        return false;
    }
    return true;
}

bool CommandRouter::Dispatch(int command) const {
    // An empty runActive_ counts as no run.
    if (!IsCommandAvailable(command, runActive_ && runActive_())) {
        return false;
    }
    const auto handler = handlers_.find(command);
    if (handler == handlers_.end() || !handler->second) {
        return false;
    }
    handler->second();
    return true;
}
