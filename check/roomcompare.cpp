/*
 * Compares the room a run left with the expected one, in two forms. CompareRooms takes two live
 * rooms and returns the differences as UTF-8 lines, where an empty list means equal;
 * DifferingCells takes a snapshot and returns the coordinates of the cells that differ. Both go
 * through the cells row by row, and both look at Robik's place and direction only when `parts`
 * asks for it.
 */
#include "check/roomcompare.h"

#include "check/checktexts.h"
#include "world/graphics.h"
#include "world/roomdata.h"

namespace {

QString Number(int value) {
    return QString::number(value);
}

QString Cell(const CGraphics& graphics, int x, int y) {
    return CliString(kCellText, Number(graphics.GetWalls(x, y)), Number(graphics.GetBricks(x, y)),
                     Number(graphics.GetMark(x, y)));
}

bool SameCell(const CGraphics& actual, const CGraphics& expected, int x, int y) {
    return actual.GetWalls(x, y) == expected.GetWalls(x, y) &&
           actual.GetBricks(x, y) == expected.GetBricks(x, y) &&
           actual.GetMark(x, y) == expected.GetMark(x, y);
}

bool SameSize(const CGraphics& actual, const CGraphics& expected) {
    return actual.Width() == expected.Width() && actual.Depth() == expected.Depth() &&
           actual.MaxHeight() == expected.MaxHeight();
}

QString Size(const CGraphics& graphics) {
    return QStringLiteral("%1 x %2 x %3")
        .arg(graphics.Width())
        .arg(graphics.Depth())
        .arg(graphics.MaxHeight());
}

// Printed counting from 1, while the room counts from 0: robotX 0 and robotY 4 read "1,5".
QString Position(const CGraphics& graphics) {
    return QStringLiteral("%1,%2").arg(graphics.robotX + 1).arg(graphics.robotY + 1);
}

}  // namespace

// The rooms are compared by their numbers and only a difference is put into words: a passed case,
// the common one, then costs no text at all.
std::vector<std::string> CompareRooms(const CGraphics& actual, const CGraphics& expected,
                                      RoomParts parts) {
    std::vector<std::string> differences;
    // Cells are compared only in rooms of equal size, since the loops take their bounds from
    // `actual` and read both rooms. Robik is still compared after a size difference.
    if (!SameSize(actual, expected)) {
        differences.push_back(Utf8(CliString(kSizeDiffersText, Size(actual), Size(expected))));
    } else {
        for (int y = 0; y < actual.Depth(); ++y) {
            for (int x = 0; x < actual.Width(); ++x) {
                if (!SameCell(actual, expected, x, y)) {
                    differences.push_back(
                        Utf8(CliString(kCellDiffersText, Number(x + 1), Number(y + 1),
                                       Cell(actual, x, y), Cell(expected, x, y))));
                }
            }
        }
    }
    if (parts == RoomParts::CellsOnly) {
        return differences;
    }
    if (actual.robotX != expected.robotX || actual.robotY != expected.robotY) {
        differences.push_back(
            Utf8(CliString(kPositionDiffersText, Position(actual), Position(expected))));
    }
    if (actual.direction != expected.direction) {
        differences.push_back(Utf8(CliString(kDirectionDiffersText, Number(actual.direction),
                                             Number(expected.direction))));
    }
    return differences;
}

std::vector<QPoint> DifferingCells(const RoomData& actual, const CGraphics& expected,
                                   RoomParts parts) {
    std::vector<QPoint> cells;
    // An empty list is also the answer for rooms that cannot be matched cell by cell. The count
    // check keeps the indexing below within `cells`, whatever width and depth the snapshot states.
    if (actual.width != expected.Width() || actual.depth != expected.Depth() ||
        actual.cells.size() != static_cast<std::size_t>(actual.width) * actual.depth) {
        return cells;
    }
    for (int y = 0; y < actual.depth; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            // Cells are stored row after row: in a room 8 wide, x 3 and y 2 is cell 2 * 8 + 3 =
            // 19.
            const RoomCell& cell = actual.cells[static_cast<std::size_t>(y) * actual.width + x];
            if (cell.walls != expected.GetWalls(x, y) || cell.bricks != expected.GetBricks(x, y) ||
                cell.mark != expected.GetMark(x, y)) {
                cells.emplace_back(x, y);
            }
        }
    }
    // Adds the expected cell first, then the actual one. If only the direction differs, the same
    // cell is added twice, and either may already be listed from the loop, so callers must accept
    // duplicates.
    if (parts == RoomParts::CellsAndRobik &&
        (actual.robotX != expected.robotX || actual.robotY != expected.robotY ||
         actual.direction != expected.direction)) {
        cells.emplace_back(expected.robotX, expected.robotY);
        cells.emplace_back(actual.robotX, actual.robotY);
    }
    return cells;
}
