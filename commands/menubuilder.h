#pragma once

#include "base/resources.h"

#include <functional>
#include <vector>

class QAction;
class QObject;
class QMenu;

// Adds the items of a menu resource to menu, popups as submenus. Every command becomes one
// action whose data() is its number and whose trigger calls onCommand with it; the new actions
// are appended to *actions when actions is given.
void AddMenuItems(QMenu& menu, const std::vector<MenuItem>& items,
                  const std::function<void(int)>& onCommand, std::vector<QAction*>* actions);

// The action of a command item, parented to parent; grey while the command is still to come.
QAction* MakeCommandAction(const MenuItem& item, QObject* parent,
                           const std::function<void(int)>& onCommand);
