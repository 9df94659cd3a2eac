/*
 * Lends the live room to a recorded run and gives it back. Opening snapshots the room into
 * openedOn_, whose presence is what counts as open; each move then writes a recorded state into
 * the room. Closing either restores that snapshot or hands it to the history as the state to undo
 * to.
 */
#include "world/roomreplay.h"

#include "world/graphics.h"
#include "world/roomhistory.h"
#include "world/roomrecording.h"

RoomReplay::RoomReplay(CGraphics& room, RoomHistory& history, RoomRecording& recording)
    : room_(room), history_(history), recording_(recording) {}

bool RoomReplay::CanOpen() const {
    return recording_.FitsRoom(room_);
}

std::size_t RoomReplay::First() const {
    return recording_.FirstPosition();
}

std::size_t RoomReplay::Last() const {
    return recording_.LastPosition();
}

std::size_t RoomReplay::Position() const {
    return IsOpen() ? position_ : Last();
}

bool RoomReplay::Open() {
    if (IsOpen()) {
        return true;
    }
    if (!CanOpen()) {
        return false;
    }
    openedOn_ = TakeSnapshot(room_);
    position_ = Last();
    // The room may have changed since the run ended; the timeline's end is the run's own.
    const RoomData end = recording_.StateAt(position_);
    // The room is written only when it differs from the run's end; a failed write drops the
    // snapshot, so IsOpen stays false.
    if (end != *openedOn_ && !RestoreSnapshot(room_, end)) {
        openedOn_.reset();
        return false;
    }
    return true;
}

bool RoomReplay::OpenAtBack() {
    // Open has just set position_ to the end, so a run ending at 7 first shows 6, and one without
    // operations stays at First.
    return Open() && MoveTo(position_ > First() ? position_ - 1 : First());
}

bool RoomReplay::MoveTo(std::size_t position) {
    if (!Open()) {
        return false;
    }
    const std::size_t held = position < First() ? First() : position > Last() ? Last() : position;
    if (!RestoreSnapshot(room_, recording_.StateAt(held))) {
        // The room changed its sizes under the timeline: there is nothing left to show.
        openedOn_.reset();
        return false;
    }
    position_ = held;
    return true;
}

void RoomReplay::Leave() {
    if (!openedOn_) {
        return;
    }
    RestoreSnapshot(room_, *openedOn_);
    openedOn_.reset();
}

bool RoomReplay::Keep() {
    if (!openedOn_) {
        return false;
    }
    history_.ChangedFrom(std::move(*openedOn_), room_);
    openedOn_.reset();
    return true;
}
