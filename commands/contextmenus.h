#pragma once

#include "base/resources.h"

#include <QMenu>
#include <functional>
#include <memory>

// The popups of the context menu resource 174, in its order.
inline constexpr int kContextMenuResource = 174;
inline constexpr int kPositionsPopup = 0;  // "_POSITIONS_": over the X or Y label
inline constexpr int kCounterPopup = 1;    // "_COUNTER_": over the counter label
inline constexpr int kGraphicsPopup = 2;   // "_GRAPHICS_": over the room view

// One popup of menu 174 as a menu whose items call onCommand with their command number;
// nullptr when the resource has no such popup.
std::unique_ptr<QMenu> BuildContextPopup(int index, QWidget* parent,
                                         std::function<void(int)> onCommand,
                                         const ResourceSource& source = resources());
