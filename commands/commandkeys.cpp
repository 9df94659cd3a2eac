/*
 * Turns each nonzero key of the command table into a shortcut that the window owns and deletes.
 */
#include "commands/commandkeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "commands/commands.h"

void AddCommandKeys(QWidget& window, const std::function<void(int)>& onCommand) {
    for (const CommandInfo& info : kCommands) {
        if (info.key == 0) {
            continue;
        }
        auto* shortcut = new QShortcut(QKeySequence(info.key), &window);
        // onCommand is copied, so the caller's function object need not outlive this call.
        QObject::connect(shortcut, &QShortcut::activated, &window,
                         [onCommand, id = info.id] { onCommand(id); });
    }
}
