#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "world/roomdata.h"

struct AppSettings;

// Undo and redo of the learner's changes to the room, and the room as the last run found it.
// A step is recorded before it is made; a whole run is one step, and so is emptying or resizing
// the room.
class RoomHistory {
  public:
    // At least this many steps can be undone; older ones are forgotten.
    static constexpr std::size_t kMaxSteps = 1000;

    // sizes: the settings the room's component reads its sizes from. A step of other sizes puts
    // them back there and rebuilds the room; without them such a step cannot come back.
    explicit RoomHistory(AppSettings* sizes = nullptr) : sizes_(sizes) {}

    // Before a direct change, or before the room is emptied or resized: the room as it is now.
    void BeforeChange(const CGraphics& graphics);
    // After it: a change that changed nothing is no step.
    void AfterChange(const CGraphics& graphics);
    // A change made without BeforeChange: `before` is the room it was made on.
    void ChangedFrom(RoomData before, const CGraphics& graphics);

    // A run begins: the room before it is one undo step and the room to go back to.
    void RunStarted(const CGraphics& graphics);
    // A run that changed nothing leaves no step.
    void RunEnded(const CGraphics& graphics);

    bool Undo(CGraphics& graphics);
    bool Redo(CGraphics& graphics);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }

    // The room before the last run, Robik and the counter included; an undoable step itself.
    bool BackToBeforeRun(CGraphics& graphics);
    bool HasRoomBeforeRun() const { return beforeRun_.has_value(); }

    // A room loaded, cleared or resized: nothing before it can come back.
    void Clear();

  private:
    void Push(RoomData snapshot);
    // Puts the snapshot back, in a room rebuilt to its sizes when they differ.
    bool Restore(CGraphics& graphics, const RoomData& snapshot);

    AppSettings* sizes_;
    std::deque<RoomData> undo_;
    std::vector<RoomData> redo_;
    std::optional<RoomData> pending_;
    std::optional<RoomData> beforeRun_;
};
