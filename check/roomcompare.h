#pragma once

#include <QPoint>
#include <string>
#include <vector>

class CGraphics;
struct RoomData;

// What of the room a comparison looks at: always the sizes and every cell (bricks, walls, mark);
// Robik's position and direction only where his final place belongs to the task.
enum class RoomParts { CellsAndRobik, CellsOnly };

// The differences between the room after a run and the expected room, Robik's position counted
// from 1 as the position display shows it. Empty when they are the same.
std::vector<std::string> CompareRooms(const CGraphics& actual, const CGraphics& expected,
                                      RoomParts parts);

// The cells (x, y counted from 0) of the room after a run that are not as in the expected room,
// and, where Robik's place counts and differs, his place in both; none when the sizes differ.
std::vector<QPoint> DifferingCells(const RoomData& actual, const CGraphics& expected,
                                   RoomParts parts);
