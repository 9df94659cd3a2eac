/*
 * Converts between the bytes of a .rum file and a room. ParseRum checks the length, then the
 * sizes, and only then lets the shared foreign-cell reader fill the RoomData; BuildRumBytes writes
 * the same layout from a component, and the load and export functions add the file access.
 */
#include "world/files/rumfile.h"

#include "base/filereader.h"
#include "base/filewriter.h"
#include "world/files/foreigncells.h"
#include "world/graphics.h"

namespace {

constexpr std::size_t kHeaderBytes = 6;

// Low byte first: 300 is written as 0x2C, 0x01. Bits above the lowest 16 are dropped.
void AppendWord(std::string& bytes, int value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

FileResult<RoomData> ParseRum(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes) {
        return FileError{kRoomRefusedText, {}};
    }
    const int height = foreign::ReadWord(bytes, 0);
    const int depth = foreign::ReadWord(bytes, 2);
    const int width = foreign::ReadWord(bytes, 4);
    // The length must match before the sizes are judged, so other kinds of file get the general
    // refusal and only a consistent file is told that its room does not fit.
    if (bytes.size() != kHeaderBytes + foreign::CellBytes(width, depth)) {
        return FileError{kRoomRefusedText, {}};
    }
    if (!foreign::FitsRoom(width, depth, height)) {
        return FileError{kRoomUnfitText, {}};
    }
    RoomData room;
    room.width = width;
    room.depth = depth;
    room.height = height;
    room.robotX = 0;
    room.robotY = 0;
    room.direction = 0;
    foreign::ReadCells(bytes, kHeaderBytes, room);
    return room;
}

FileResult<RoomData> LoadRumFile(const QString& path) {
    const FileResult<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        return bytes.error();
    }
    return ParseRum(*bytes);
}

std::string BuildRumBytes(const CGraphics& graphics) {
    std::string bytes;
    bytes.reserve(kHeaderBytes + foreign::CellBytes(graphics.Width(), graphics.Depth()));
    AppendWord(bytes, graphics.MaxHeight());
    AppendWord(bytes, graphics.Depth());
    AppendWord(bytes, graphics.Width());
    // Cells go out column by column, unlike the row-by-row order of RoomData; swapping the loops
    // would transpose the room.
    for (int x = 0; x < graphics.Width(); ++x) {
        for (int y = 0; y < graphics.Depth(); ++y) {
            bytes += static_cast<char>(graphics.GetBricks(x, y) & 0xFF);
            bytes += static_cast<char>(graphics.GetWalls(x, y) & 0xFF);
            bytes += static_cast<char>(graphics.GetMark(x, y) & 0xFF);
        }
    }
    return bytes;
}

FileResult<void> ExportRumFile(const CGraphics& graphics, const QString& path) {
    return WriteFileBytes(path, BuildRumBytes(graphics));
}
