/*
 * Copies a room into a plain value and writes such a value back through the room's own wall, brick
 * and mark calls. Both ways go through the cells row by row, x fastest, so cell i means the same
 * place in each. Restoring needs a room of the same sizes; it does not rebuild one.
 */
#include "world/roomdata.h"

RoomData TakeSnapshot(const CGraphics& graphics) {
    RoomData snapshot;
    snapshot.width = graphics.Width();
    snapshot.depth = graphics.Depth();
    snapshot.height = graphics.MaxHeight();
    snapshot.robotX = graphics.robotX;
    snapshot.robotY = graphics.robotY;
    snapshot.direction = graphics.direction;
    snapshot.counter = graphics.counter;
    // Without a room the cell list stays empty, and RestoreSnapshot refuses the result when its
    // sizes call for cells.
    if (!graphics.HasRoom()) {
        return snapshot;
    }
    snapshot.cells.reserve(static_cast<std::size_t>(snapshot.width) * snapshot.depth);
    for (int y = 0; y < snapshot.depth; ++y) {
        for (int x = 0; x < snapshot.width; ++x) {
            snapshot.cells.push_back(
                {graphics.GetWalls(x, y), graphics.GetBricks(x, y), graphics.GetMark(x, y)});
        }
    }
    return snapshot;
}

bool RestoreSnapshot(CGraphics& graphics, const RoomData& snapshot) {
    // Every test comes before the first change. The cell count matters because the loop below
    // indexes cells without a further check: 8 by 8 needs 64.
    if (!graphics.HasRoom() || snapshot.width != graphics.Width() ||
        snapshot.depth != graphics.Depth() || snapshot.height != graphics.MaxHeight() ||
        snapshot.cells.size() != static_cast<std::size_t>(snapshot.width) * snapshot.depth) {
        return false;
    }
    std::size_t i = 0;
    for (int y = 0; y < snapshot.depth; ++y) {
        for (int x = 0; x < snapshot.width; ++x, ++i) {
            const RoomCell& cell = snapshot.cells[i];
            // Bricks lie on the walls: off from the top, back on from the bottom.
            while (graphics.GetBricks(x, y) > 0) {
                graphics.RemoveBrick(x, y);
            }
            while (graphics.GetWalls(x, y) > 0) {
                graphics.RemoveWall(x, y);
            }
            for (int k = 0; k < cell.walls; ++k) {
                graphics.AddWall(x, y);
            }
            for (int k = 0; k < cell.bricks; ++k) {
                graphics.AddBrick(x, y);
            }
            graphics.SetMark(x, y, cell.mark);
        }
    }
    graphics.robotX = snapshot.robotX;
    graphics.robotY = snapshot.robotY;
    graphics.direction = snapshot.direction;
    graphics.counter = snapshot.counter;
    // Painting waits until cells, robot and counter are all in place.
    graphics.RedrawAll();
    graphics.SetDirtyAll();
    return true;
}
