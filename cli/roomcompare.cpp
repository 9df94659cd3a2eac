/*
 * Two rooms are compared by turning size, cells and position into text and comparing the texts, so
 * the wording that reveals a difference is also the wording reported. CompareRooms gathers the
 * lines in a fixed order: size or cells first, then position and direction unless only the cells
 * were asked for.
 */
#include "cli/roomcompare.h"

#include "world/graphics.h"

namespace {

std::string Cell(const CGraphics& graphics, int x, int y) {
    return "walls " + std::to_string(graphics.GetWalls(x, y)) + " bricks " +
           std::to_string(graphics.GetBricks(x, y)) + " mark " +
           std::to_string(graphics.GetMark(x, y));
}

std::string Size(const CGraphics& graphics) {
    return std::to_string(graphics.Width()) + " x " + std::to_string(graphics.Depth()) + " x " +
           std::to_string(graphics.MaxHeight());
}

std::string Position(const CGraphics& graphics) {
    return std::to_string(graphics.robotX + 1) + "," + std::to_string(graphics.robotY + 1);
}

}  // namespace

std::vector<std::string> CompareRooms(const CGraphics& actual, const CGraphics& expected,
                                      RoomParts parts) {
    std::vector<std::string> differences;
    // Cells are compared only between rooms of equal size, because the loops use the bounds of
    // `actual` to index both rooms. A different maximum height alone is enough to replace the cell
    // lines with one size line.
    if (Size(actual) != Size(expected)) {
        differences.push_back("size " + Size(actual) + ", expected " + Size(expected));
    } else {
        for (int y = 0; y < actual.Depth(); ++y) {
            for (int x = 0; x < actual.Width(); ++x) {
                const std::string found = Cell(actual, x, y);
                const std::string wanted = Cell(expected, x, y);
                if (found != wanted) {
                    // Indexes count from 0 and the message from 1, so x = 0, y = 2 is reported as
                    // cell 1,3.
                    differences.push_back("cell " + std::to_string(x + 1) + "," +
                                          std::to_string(y + 1) + ": " + found + ", expected " +
                                          wanted);
                }
            }
        }
    }
    if (parts == RoomParts::CellsOnly) {
        return differences;
    }
    if (Position(actual) != Position(expected)) {
        differences.push_back("position " + Position(actual) + ", expected " + Position(expected));
    }
    if (actual.direction != expected.direction) {
        differences.push_back("direction " + std::to_string(actual.direction) + ", expected " +
                              std::to_string(expected.direction));
    }
    return differences;
}
