#pragma once

#include <string>
#include <vector>

class CGraphics;

// The differences between the room after a run and the expected room: sizes, every cell,
// Robik's position (counted from 1, as the position display shows it) and direction.
// Empty when they are the same.
std::vector<std::string> CompareRooms(const CGraphics& actual, const CGraphics& expected);
