/*
 * Turns menu resources into Qt menus and finds their actions again by number. FillMenuBar hands
 * the popups of a resource to AddItems, which calls itself for submenus and stores the command
 * number in the action's data. FindCommand searches by that same number, so the two must agree on
 * where it is kept.
 */
#include "editor/editormenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace editormenus {

void AddItems(QMenu& menu, const std::vector<MenuItem>& items,
              const std::function<void(int)>& onCommand) {
    for (const MenuItem& item : items) {
        if (item.separator) {
            menu.addSeparator();
        } else if (!item.children.empty()) {
            AddItems(*menu.addMenu(item.text), item.children, onCommand);
        } else {
            QAction* action = menu.addAction(item.text);
            action->setData(item.command);
            const int command = item.command;
            // The lambda holds its own copy of onCommand, so the caller's function may go out of
            // scope. An empty function leaves the trigger without effect.
            QObject::connect(action, &QAction::triggered, &menu, [onCommand, command] {
                if (onCommand) {
                    onCommand(command);
                }
            });
        }
    }
}

void FillMenuBar(QMenuBar& bar, const MenuResource& resource,
                 const std::function<void(int)>& onCommand) {
    for (const MenuItem& popup : resource.items) {
        AddItems(*bar.addMenu(popup.text), popup.children, onCommand);
    }
}

std::vector<MenuItem> Popup(const ResourceSource& source, int menu, std::size_t index) {
    const std::optional<MenuResource> resource = source.Menu(menu);
    if (!resource || index >= resource->items.size()) {
        return {};
    }
    return resource->items[index].children;
}

// An item that opens a submenu is searched but is no match itself.
QAction* FindCommand(const QMenu& menu, int command) {
    for (QAction* action : menu.actions()) {
        if (action->menu() != nullptr) {
            if (QAction* inner = FindCommand(*action->menu(), command)) {
                return inner;
            }
        } else if (!action->isSeparator() && action->data().toInt() == command) {
            return action;
        }
    }
    return nullptr;
}

}  // namespace editormenus
