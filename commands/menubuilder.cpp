/*
 * Turns the items of a menu resource into Qt menus and actions: AddMenuItems walks the tree,
 * calling itself for popups, and MakeCommandAction ties each remaining item that is no separator
 * to the callback.
 */
#include "menubuilder.h"

#include "commands.h"

#include <QAction>
#include <QMenu>

QAction* MakeCommandAction(const MenuItem& item, QObject* parent,
                           const std::function<void(int)>& onCommand) {
    auto* action = new QAction(item.text, parent);
    action->setData(item.command);
    // A command still to come is grey wherever it is offered: menu bar, context menu or key.
    action->setEnabled(!IsCommandPending(item.command));
    // The lambda holds copies of the number and the callback, because item and onCommand are
    // references that may be gone when the action is triggered.
    const int command = item.command;
    QObject::connect(action, &QAction::triggered, action, [onCommand, command] {
        if (onCommand) {
            onCommand(command);
        }
    });
    return action;
}

void AddMenuItems(QMenu& menu, const std::vector<MenuItem>& items,
                  const std::function<void(int)>& onCommand, std::vector<QAction*>* actions) {
    for (const MenuItem& item : items) {
        if (item.separator) {
            menu.addSeparator();
        } else if (!item.children.empty()) {
            QMenu* popup = menu.addMenu(item.text);
            // The same list goes down into the popup, so it ends up flat and in menu order.
            AddMenuItems(*popup, item.children, onCommand, actions);
        } else {
            QAction* action = MakeCommandAction(item, &menu, onCommand);
            menu.addAction(action);
            if (actions != nullptr) {
                actions->push_back(action);
            }
        }
    }
}
