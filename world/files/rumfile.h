#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "base/fileresult.h"
#include "world/files/roomfile.h"

class CGraphics;

// The room files (.rum) of the older robot program: little-endian 16-bit height, depth and
// width, then three bytes per cell (bricks, walls, mark) with x in the outer and y in the inner
// order. They hold no position of Robik.

// The room of a .rum file's bytes, with Robik at (0, 0) facing +x; nothing else is touched.
// Refused with 154 when the length is not exactly that of the cells the header gives, with 176
// when a size is 0 or above 20.
FileResult<RoomData> ParseRum(std::string_view bytes);
// Reads the whole file (ReadFileBytes's rules, 116 when it cannot) and parses it.
FileResult<RoomData> LoadRumFile(const QString& path);

// The .rum bytes of the component's room; counts are cut to their lowest 8 bits.
std::string BuildRumBytes(const CGraphics& graphics);

// Writes the room as .rum with WriteFileBytes's rules: the old file stays whole unless every
// byte reached the disk.
FileResult<void> ExportRumFile(const CGraphics& graphics, const QString& path);
