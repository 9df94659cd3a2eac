#pragma once

#include <functional>
#include <vector>

#include "base/resources.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// Menus of the editor's menu resources. Every command becomes one action whose data() is its
// number and whose trigger hands the number to onCommand.
namespace editormenus {

// Fills menu with the items of a popup resource.
void AddItems(QMenu& menu, const std::vector<MenuItem>& items,
              const std::function<void(int)>& onCommand);

// Fills a menu bar with the popups of a menu resource.
void FillMenuBar(QMenuBar& bar, const MenuResource& resource,
                 const std::function<void(int)>& onCommand);

// The popup with that index of a menu resource, or an empty item list.
std::vector<MenuItem> Popup(const ResourceSource& source, int menu, std::size_t index);

// The action of a command inside menu (submenus included), or null.
QAction* FindCommand(const QMenu& menu, int command);

}  // namespace editormenus
