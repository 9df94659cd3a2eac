/*
 * Builds one popup from a top-level item of the context menu resource, its text as title and its
 * children as entries.
 */
#include "contextmenus.h"

#include "menubuilder.h"

std::unique_ptr<QMenu> BuildContextPopup(int index, QWidget* parent,
                                         std::function<void(int)> onCommand,
                                         const ResourceSource& source) {
    const std::optional<MenuResource> menu = source.Menu(kContextMenuResource);
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (!menu || index < 0 || static_cast<std::size_t>(index) >= menu->items.size()) {
        return nullptr;
    }
    const MenuItem& popupItem = menu->items[static_cast<std::size_t>(index)];
    if (popupItem.children.empty()) {
        return nullptr;
    }
    auto popup = std::make_unique<QMenu>(popupItem.text, parent);
    AddMenuItems(*popup, popupItem.children, onCommand, nullptr);
    return popup;
}
