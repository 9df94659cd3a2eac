/*
 * Connects the view commands to the room view, which itself holds the rotation and the grid state.
 * The grid setting is loaded into the view and the menu in the constructor and written back in the
 * destructor, so the view must outlive this object.
 */
#include "commands/viewcommands.h"

#include <QMenuBar>
#include <QString>

#include "base/settingsstore.h"
#include "commands/commandrouter.h"
#include "commands/commands.h"
#include "commands/mainmenus.h"

using namespace command;

namespace {

const QString kSection = QStringLiteral("Learner");
const QString kFloorGridKey = QStringLiteral("FloorGrid");

}  // namespace

ViewCommands::ViewCommands(Parts parts) : parts_(std::move(parts)) {
    startFloorGrid_ = SettingsStore().ReadInt(kSection, kFloorGridKey, 0) != 0;
    parts_.roomView.SetFloorGrid(startFloorGrid_);
    parts_.menus.MakeCheckable(kFloorGrid);
    parts_.menus.SetChecked(kFloorGrid, startFloorGrid_);
}

// Compared with the starting state: a grid switched on and off again writes nothing.
ViewCommands::~ViewCommands() {
    // Another window may have changed the key since this one started; a store that never knew
    // it stays without it until it changes.
    if (parts_.roomView.FloorGrid() != startFloorGrid_) {
        SettingsStore store;
        store.WriteInt(kSection, kFloorGridKey, parts_.roomView.FloorGrid() ? 1 : 0);
        store.Flush();
    }
}

void ViewCommands::Register(CommandRouter& router) {
    router.Register(kFitRoom, [this] { parts_.roomView.FitToView(); });
    router.Register(kTurnViewLeft, [this] { Turn(1); });
    router.Register(kTurnViewRight, [this] { Turn(-1); });
    router.Register(kFloorGrid, [this] { ToggleFloorGrid(); });
}

void ViewCommands::Turn(int quarterTurns) {
    RoomViewControl& view = parts_.roomView;
    // The remainder keeps the sign in C++, so 4 is added: from 0, a turn of -1 gives -1, then 3;
    // from 3, +1 gives 0.
    view.SetRotation(((view.Rotation() + quarterTurns) % 4 + 4) % 4);
    if (parts_.turned) {
        // Passes the resulting rotation, 0 to 3, not the step.
        parts_.turned(view.Rotation());
    }
}

void ViewCommands::ToggleFloorGrid() {
    RoomViewControl& view = parts_.roomView;
    view.SetFloorGrid(!view.FloorGrid());
    parts_.menus.SetChecked(kFloorGrid, view.FloorGrid());
}
