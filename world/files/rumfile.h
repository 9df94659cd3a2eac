#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "world/files/roomfile.h"

class CGraphics;

// The room files (.rum) of the older robot program: little-endian 16-bit height, depth and
// width, then three bytes per cell (bricks, walls, mark) with x in the outer and y in the inner
// order. They hold no position of Robik.

// Why a file of the older program is refused, over caption 155.
inline constexpr int kForeignNotThisKind = 154;  // wrong length: not such a file
inline constexpr int kForeignUnfitSizes = 176;   // a size or Robik's position will not do

enum class ForeignReadStatus {
    Read,
    CannotOpen,  // message 116 with `error` as text
    Refused,     // message `refusedText` (154 or 176) with caption 155
};

// A room read from a file of the older program, or why not.
struct ForeignRoomResult {
    ForeignReadStatus status = ForeignReadStatus::Refused;
    int refusedText = kForeignNotThisKind;
    std::string error;
    RoomData room;  // meaningful only when Read; Robik at (0, 0) facing +x for a .rum room
};

// The checks and the cells of a .rum file's bytes; nothing else is touched.
ForeignRoomResult ParseRum(std::string_view bytes);
// Reads the whole file (a regular file of sane size) and parses it.
ForeignRoomResult LoadRumFile(const QString& path);

// The .rum bytes of the component's room; counts are cut to their lowest 8 bits.
std::string BuildRumBytes(const CGraphics& graphics);

struct ForeignWriteResult {
    bool ok = true;
    std::string error;  // the platform's description of the failure
    explicit operator bool() const { return ok; }
};

// Writes the room as .rum; the old file stays whole unless every byte reached the disk.
ForeignWriteResult ExportRumFile(const CGraphics& graphics, const QString& path);
