#pragma once

#include <functional>

#include "commands/roomviewcontrol.h"

class CMainMenus;
class CommandRouter;

// Extrák > "A szoba nézete": fitting the room to the window, turning the view by quarter turns
// and the floor grid with its numbers. The grid is remembered once the learner changed it; the
// turn is not: every start shows the room from its usual corner.
class ViewCommands {
  public:
    struct Parts {
        RoomViewControl& roomView;
        CMainMenus& menus;
        // The view was turned: the windows that show rooms beside it follow.
        std::function<void(int quarterTurns)> turned;
    };

    explicit ViewCommands(Parts parts);
    ~ViewCommands();
    ViewCommands(const ViewCommands&) = delete;
    ViewCommands& operator=(const ViewCommands&) = delete;

    void Register(CommandRouter& router);

    // One quarter turn: +1 brings the room's front corner to the left, -1 to the right.
    void Turn(int quarterTurns);
    void ToggleFloorGrid();

  private:
    Parts parts_;
    // As the store held it at the start: only a change is written back.
    bool startFloorGrid_ = false;
};
