#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "base/fileresult.h"
#include "world/graphics.h"
#include "world/roomdata.h"

struct AppSettings;

// Reads a room file. Nothing else is touched: the caller asks question 157 when SizesDiffer,
// and only then calls ApplyRoom. Fails with 116 when the file cannot be read (ReadFileBytes's
// rules), with 154 when it is no room file, has the wrong version or a value out of range.
FileResult<RoomData> LoadRoomFile(const QString& path);
// The same checks and reading rules over the bytes of a file.
FileResult<RoomData> ParseRoom(std::string_view bytes);

// True when applying the room changes the room size settings (question 157 / 156).
bool SizesDiffer(const RoomData& room, const AppSettings& settings);

// Sets MaxX, MaxY and MaxZ of `settings`, the record the component was made with, from the room,
// rebuilds the component (Init), places Robik, adds the wall blocks, bricks and marks row by row
// and repaints. False when Init failed.
bool ApplyRoom(CGraphics& graphics, const RoomData& room, AppSettings& settings);

// The file's text for the component's room: the "ROOM" section with its keys in order.
std::string BuildRoomText(const CGraphics& graphics);

// Writes the room with WriteFileBytes's rules: a failed save leaves the old file whole. Fails
// with 116 when the file cannot be created, with 152 when the room did not reach the disk.
FileResult<void> SaveRoomFile(const CGraphics& graphics, const QString& path);
