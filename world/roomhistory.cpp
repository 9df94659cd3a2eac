#include "world/roomhistory.h"

#include "world/graphics.h"

void RoomHistory::Push(RoomData snapshot) {
    undo_.push_back(std::move(snapshot));
    if (undo_.size() > kMaxSteps) {
        undo_.pop_front();
    }
    redo_.clear();
}

void RoomHistory::BeforeChange(const CGraphics& graphics) {
    pending_ = TakeSnapshot(graphics);
}

void RoomHistory::AfterChange(const CGraphics& graphics) {
    if (pending_ && !(*pending_ == TakeSnapshot(graphics))) {
        Push(std::move(*pending_));
    }
    pending_.reset();
}

void RoomHistory::RunStarted(const CGraphics& graphics) {
    beforeRun_ = TakeSnapshot(graphics);
    Push(*beforeRun_);
}

void RoomHistory::RunEnded(const CGraphics& graphics) {
    if (beforeRun_ && !undo_.empty() && undo_.back() == *beforeRun_ &&
        TakeSnapshot(graphics) == *beforeRun_) {
        undo_.pop_back();
    }
}

bool RoomHistory::Undo(CGraphics& graphics) {
    if (undo_.empty()) {
        return false;
    }
    RoomData now = TakeSnapshot(graphics);
    if (!RestoreSnapshot(graphics, undo_.back())) {
        Clear();
        return false;
    }
    undo_.pop_back();
    redo_.push_back(std::move(now));
    return true;
}

bool RoomHistory::Redo(CGraphics& graphics) {
    if (redo_.empty()) {
        return false;
    }
    RoomData now = TakeSnapshot(graphics);
    if (!RestoreSnapshot(graphics, redo_.back())) {
        Clear();
        return false;
    }
    redo_.pop_back();
    undo_.push_back(std::move(now));
    return true;
}

bool RoomHistory::BackToBeforeRun(CGraphics& graphics) {
    if (!beforeRun_) {
        return false;
    }
    RoomData now = TakeSnapshot(graphics);
    if (now == *beforeRun_) {
        return false;
    }
    if (!RestoreSnapshot(graphics, *beforeRun_)) {
        Clear();
        return false;
    }
    // Going back is a step the learner can undo, like any other.
    Push(std::move(now));
    return true;
}

void RoomHistory::Clear() {
    undo_.clear();
    redo_.clear();
    pending_.reset();
    beforeRun_.reset();
}
