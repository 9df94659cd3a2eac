#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "world/graphics.h"

struct AppSettings;

// A room as a room file (.rrm, INI section "ROOM") holds it.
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
};

enum class RoomLoadStatus {
    Loaded,
    CannotOpen,  // message 116 with `error` as text
    Refused,     // message 154 with caption 155: not a room file, wrong version or out of range
};

struct RoomLoadResult {
    RoomLoadStatus status = RoomLoadStatus::Refused;
    std::string error;  // the platform's description when the file cannot be opened
    RoomData room;      // meaningful only when Loaded
};

// Reads a room file. Nothing else is touched: the caller asks question 157 when SizesDiffer,
// and only then calls ApplyRoom.
RoomLoadResult LoadRoomFile(const std::string& path);
// The same checks and reading rules over the bytes of a file.
RoomLoadResult ParseRoom(std::string_view bytes);

// True when applying the room changes the room size settings (question 157 / 156).
bool SizesDiffer(const RoomData& room, const AppSettings& settings);

// Sets MaxX, MaxY and MaxZ of the process-wide settings from the room, rebuilds the component
// (Init), places Robik, adds the wall blocks, bricks and marks row by row and repaints.
// False when Init failed.
bool ApplyRoom(CGraphics& graphics, const RoomData& room);

// The file's text for the component's room: the "ROOM" section with its keys in order.
std::string BuildRoomText(const CGraphics& graphics);

enum class RoomSaveStatus {
    Saved,
    CannotCreate,  // message 116 with `error` as text
    WriteFailed,   // message 152 with caption 153
};

struct RoomSaveResult {
    RoomSaveStatus status = RoomSaveStatus::Saved;
    std::string error;
};

// Writes the room through QSaveFile: an interrupted save leaves the old file in place.
RoomSaveResult SaveRoomFile(const CGraphics& graphics, const std::string& path);
