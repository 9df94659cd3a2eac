#include "world/files/rumfile.h"

#include <QFileInfo>
#include <cstdint>

#include "base/profile.h"
#include "world/files/foreigncells.h"
#include "world/graphics.h"

namespace {

constexpr std::size_t kHeaderBytes = 6;

void AppendWord(std::string& bytes, int value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

ForeignRoomResult ParseRum(std::string_view bytes) {
    ForeignRoomResult result;
    result.status = ForeignReadStatus::Refused;
    result.refusedText = kForeignNotThisKind;
    if (bytes.size() < kHeaderBytes) {
        return result;
    }
    const int height = foreign::ReadWord(bytes, 0);
    const int depth = foreign::ReadWord(bytes, 2);
    const int width = foreign::ReadWord(bytes, 4);
    if (bytes.size() != kHeaderBytes + foreign::CellBytes(width, depth)) {
        return result;
    }
    if (!foreign::FitsRoom(width, depth, height)) {
        result.refusedText = kForeignUnfitSizes;
        return result;
    }
    RoomData& room = result.room;
    room.width = width;
    room.depth = depth;
    room.height = height;
    room.robotX = 0;
    room.robotY = 0;
    room.direction = 0;
    foreign::ReadCells(bytes, kHeaderBytes, room);
    result.status = ForeignReadStatus::Read;
    result.refusedText = 0;
    return result;
}

ForeignRoomResult LoadRumFile(const QString& path) {
    ForeignRoomResult result;
    // A pipe would stall the open until something writes to it, a device would never end.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        result.status = ForeignReadStatus::CannotOpen;
        result.error = "Not a regular file";
        return result;
    }
    std::string error;
    const std::optional<std::string> bytes = ReadFileBytes(path.toStdString(), &error);
    if (!bytes) {
        result.status = ForeignReadStatus::CannotOpen;
        result.error = error;
        return result;
    }
    return ParseRum(*bytes);
}

std::string BuildRumBytes(const CGraphics& graphics) {
    std::string bytes;
    bytes.reserve(kHeaderBytes + foreign::CellBytes(graphics.Width(), graphics.Depth()));
    AppendWord(bytes, graphics.MaxHeight());
    AppendWord(bytes, graphics.Depth());
    AppendWord(bytes, graphics.Width());
    for (int x = 0; x < graphics.Width(); ++x) {
        for (int y = 0; y < graphics.Depth(); ++y) {
            bytes += static_cast<char>(graphics.GetBricks(x, y) & 0xFF);
            bytes += static_cast<char>(graphics.GetWalls(x, y) & 0xFF);
            bytes += static_cast<char>(graphics.GetMark(x, y) & 0xFF);
        }
    }
    return bytes;
}

ForeignWriteResult ExportRumFile(const CGraphics& graphics, const QString& path) {
    ForeignWriteResult result;
    result.ok = WriteFileBytes(path.toStdString(), BuildRumBytes(graphics), &result.error);
    return result;
}
