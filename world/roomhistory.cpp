#include "world/roomhistory.h"

#include "base/appsettings.h"
#include "world/graphics.h"

RoomSnapshot TakeSnapshot(const CGraphics& graphics) {
    RoomSnapshot snapshot;
    snapshot.width = graphics.Width();
    snapshot.depth = graphics.Depth();
    snapshot.maxZ = graphics.MaxZ();
    snapshot.robotX = graphics.robotX;
    snapshot.robotY = graphics.robotY;
    snapshot.direction = graphics.direction;
    snapshot.counter = graphics.counter;
    if (!graphics.HasRoom()) {
        return snapshot;
    }
    snapshot.cells.reserve(static_cast<std::size_t>(snapshot.width * snapshot.depth * 3));
    for (int y = 0; y < snapshot.depth; ++y) {
        for (int x = 0; x < snapshot.width; ++x) {
            snapshot.cells.push_back(graphics.GetWalls(x, y));
            snapshot.cells.push_back(graphics.GetBricks(x, y));
            snapshot.cells.push_back(graphics.GetMark(x, y));
        }
    }
    return snapshot;
}

bool RestoreSnapshot(CGraphics& graphics, const RoomSnapshot& snapshot) {
    if (!graphics.HasRoom() || snapshot.width != graphics.Width() ||
        snapshot.depth != graphics.Depth() || snapshot.maxZ != graphics.MaxZ() ||
        snapshot.cells.size() != static_cast<std::size_t>(snapshot.width * snapshot.depth * 3)) {
        return false;
    }
    std::size_t i = 0;
    for (int y = 0; y < snapshot.depth; ++y) {
        for (int x = 0; x < snapshot.width; ++x, i += 3) {
            // Bricks lie on the walls: off from the top, back on from the bottom.
            while (graphics.GetBricks(x, y) > 0) {
                graphics.RemoveBrick(x, y);
            }
            while (graphics.GetWalls(x, y) > 0) {
                graphics.RemoveWall(x, y);
            }
            for (int k = 0; k < snapshot.cells[i]; ++k) {
                graphics.AddWall(x, y);
            }
            for (int k = 0; k < snapshot.cells[i + 1]; ++k) {
                graphics.AddBrick(x, y);
            }
            graphics.SetMark(x, y, snapshot.cells[i + 2]);
        }
    }
    graphics.robotX = snapshot.robotX;
    graphics.robotY = snapshot.robotY;
    graphics.direction = snapshot.direction;
    graphics.counter = snapshot.counter;
    graphics.RedrawAll();
    graphics.SetDirtyAll();
    return true;
}

bool RoomHistory::Restore(CGraphics& graphics, const RoomSnapshot& snapshot) {
    const bool otherSizes = !graphics.HasRoom() || snapshot.width != graphics.Width() ||
                            snapshot.depth != graphics.Depth() || snapshot.maxZ != graphics.MaxZ();
    if (otherSizes && sizes_ != nullptr) {
        const AppSettings before = *sizes_;
        sizes_->MaxX = snapshot.width;
        sizes_->MaxY = snapshot.depth;
        sizes_->MaxZ = snapshot.maxZ;
        if (graphics.Init() != 0) {
            // No room of those sizes could be made: the one in use is built again.
            *sizes_ = before;
            graphics.Init();
            return false;
        }
    }
    return RestoreSnapshot(graphics, snapshot);
}

void RoomHistory::Push(RoomSnapshot snapshot) {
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
    RoomSnapshot now = TakeSnapshot(graphics);
    if (!Restore(graphics, undo_.back())) {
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
    RoomSnapshot now = TakeSnapshot(graphics);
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
    RoomSnapshot now = TakeSnapshot(graphics);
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
