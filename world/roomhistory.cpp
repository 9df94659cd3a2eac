/*
 * Keeps whole-room snapshots on two stacks, one for undo and one for redo, and moves the room
 * between them. A change is recorded by BeforeChange and AfterChange around it, by ChangedFrom
 * after it, or by RunStarted and RunEnded for a run. Undo, Redo and BackToBeforeRun copy the
 * present room first and then call Restore; if that fails, the whole history is emptied.
 */
#include "world/roomhistory.h"

#include "base/appsettings.h"
#include "world/graphics.h"

bool RoomHistory::Restore(CGraphics& graphics, const RoomData& snapshot) {
    const bool otherSizes = !graphics.HasRoom() || snapshot.width != graphics.Width() ||
                            snapshot.depth != graphics.Depth() ||
                            snapshot.height != graphics.MaxHeight();
    if (otherSizes && sizes_ != nullptr) {
        // Init takes its sizes from these settings, so they are written first; the copy lets a
        // failed Init be undone.
        const AppSettings before = *sizes_;
        sizes_->MaxX = snapshot.width;
        sizes_->MaxY = snapshot.depth;
        sizes_->MaxZ = snapshot.MaxZ();
        if (graphics.Init() != 0) {
            // No room of those sizes could be made: the one in use is built again.
            *sizes_ = before;
            graphics.Init();
            return false;
        }
    }
    return RestoreSnapshot(graphics, snapshot);
}

void RoomHistory::Push(RoomData snapshot) {
    undo_.push_back(std::move(snapshot));
    if (undo_.size() > kMaxSteps) {
        undo_.pop_front();
    }
    // The room now goes on from a new change, so the undone steps no longer follow from it.
    redo_.clear();
}

void RoomHistory::BeforeChange(const CGraphics& graphics) {
    pending_ = TakeSnapshot(graphics);
}

void RoomHistory::AfterChange(const CGraphics& graphics) {
    // Without a BeforeChange pending_ is empty and nothing is recorded.
    if (pending_ && !(*pending_ == TakeSnapshot(graphics))) {
        Push(std::move(*pending_));
    }
    pending_.reset();
}

void RoomHistory::ChangedFrom(RoomData before, const CGraphics& graphics) {
    pending_ = std::move(before);
    AfterChange(graphics);
}

void RoomHistory::RunStarted(const CGraphics& graphics) {
    beforeRun_ = TakeSnapshot(graphics);
    Push(*beforeRun_);
}

void RoomHistory::RunEnded(const CGraphics& graphics) {
    // The step is dropped just when it is still the newest one; redo steps, cleared when the run
    // started, do not return.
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
    if (!Restore(graphics, undo_.back())) {
        Clear();
        return false;
    }
    // The snapshot leaves the stack after Restore, which reads it by reference.
    undo_.pop_back();
    redo_.push_back(std::move(now));
    return true;
}

bool RoomHistory::Redo(CGraphics& graphics) {
    if (redo_.empty()) {
        return false;
    }
    RoomData now = TakeSnapshot(graphics);
    if (!Restore(graphics, redo_.back())) {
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
    if (!Restore(graphics, *beforeRun_)) {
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
