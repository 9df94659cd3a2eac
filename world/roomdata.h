#pragma once

#include <vector>

#include "world/graphics.h"

// The settings' MaxZ is the highest stack plus this.
inline constexpr int kRoomHeadroom = 6;

// A room as it stands at one moment, as a room file holds it and as undo puts it back: the
// sizes, every cell, Robik's place and direction, and the operation counter.
struct RoomData {
    int width = 8;
    int depth = 8;
    int height = 8;  // highest stack in bricks; the settings' MaxZ is height + 6
    int robotX = 0;
    int robotY = 0;
    int direction = 0;
    // width * depth cells, cell (x, y) at y * width + x, with the counts as the file gives them
    // (zero or less adds nothing; what does not fit under the height is cut when applied).
    std::vector<RoomCell> cells;
    int counter = 0;  // a room file holds none: 0

    int MaxZ() const { return height + kRoomHeadroom; }

    bool operator==(const RoomData&) const = default;
};

// The component's room as it is now; no cells when it has no room.
RoomData TakeSnapshot(const CGraphics& graphics);

// Puts the snapshot back, counter included, and repaints the whole scene; false (nothing
// changed) when the room has other sizes than it had then.
bool RestoreSnapshot(CGraphics& graphics, const RoomData& snapshot);
