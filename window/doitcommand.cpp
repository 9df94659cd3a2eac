#include "window/doitcommand.h"

#include <optional>

#include "base/appsettings.h"
#include "commands/commandrouter.h"
#include "commands/commands.h"
#include "run/runstate.h"
#include "window/commandbar.h"
#include "window/commandhistory.h"
#include "window/runsession.h"

DoItCommand::DoItCommand(CommandBar& bar, RunSession& session, std::function<void(int)> onCommand)
    : bar_(bar), session_(session), onCommand_(std::move(onCommand)) {}

void DoItCommand::Register(CommandRouter& router) {
    router.Register(command::kDoIt, [this] { OnDoIt(); });
}

void DoItCommand::OnDoIt() {
    // A run that is still winding down counts as active: the button is its stop button.
    if (session_.Running() || session_.Active()) {
        session_.RequestStop();
        return;
    }
    const QString text = bar_.TakeLine(appSettings().MaxListCount);
    session_.SetCommandLine(text);
    // A ">" line carries out its command at once, as if chosen from the menu.
    if (text.startsWith(u'>')) {
        if (const std::optional<int> command = ShortcutCommand(text)) {
            onCommand_(*command);
        }
    } else if (!text.isEmpty()) {
        session_.StartRun(kModeCommandLine);
    }
}
