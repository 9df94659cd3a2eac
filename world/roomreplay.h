#pragma once

#include <cstddef>
#include <optional>

#include "world/roomdata.h"

class CGraphics;
class RoomHistory;
class RoomRecording;

// The timeline of the last run over the room itself: while it is open the room shows the state
// after any operation of the recorded run; leaving it puts back the room it was opened on, and
// keeping the shown state makes it the room, as one step that undo takes back.
class RoomReplay {
  public:
    RoomReplay(CGraphics& room, RoomHistory& history, RoomRecording& recording);

    // There is a run to show, recorded in a room of the room's sizes.
    bool CanOpen() const;
    bool IsOpen() const { return openedOn_.has_value(); }
    // Opens the timeline at the end of the run; false when it cannot be opened.
    bool Open();
    // The room shows `position` (held within the recording), opening the timeline first when
    // needed; false when it cannot be opened.
    bool MoveTo(std::size_t position);
    bool Back() { return IsOpen() ? MoveTo(position_ > 0 ? position_ - 1 : 0) : OpenAtBack(); }
    bool Forward() { return MoveTo(IsOpen() ? position_ + 1 : Last()); }

    std::size_t Position() const;
    std::size_t First() const;
    std::size_t Last() const;

    // The room as the timeline was opened on; nothing when it is closed.
    void Leave();
    // The shown room stays, as one undo step; false when the timeline is closed.
    bool Keep();

  private:
    bool OpenAtBack();

    CGraphics& room_;
    RoomHistory& history_;
    RoomRecording& recording_;
    std::optional<RoomData> openedOn_;
    std::size_t position_ = 0;
};
