/*
 * Turns the bytes of a room file into a RoomData, builds a component's room from it, and writes a
 * component's room back as text. Parsing finishes without touching a component; ApplyRoom then
 * sets the sizes in the settings, rebuilds the room and stacks the cells. Reader and writer share
 * the section name, the row keys and the layout of four numbers per cell, so a change to one needs
 * the same change in the other.
 */
#include "world/files/roomfile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "base/appsettings.h"
#include "base/filereader.h"
#include "base/filewriter.h"
#include "base/profile.h"

namespace {

constexpr const char* kSection = "ROOM";
// Size limit handed to GetString for one row. The longest row BuildRoomText can form for 20 cells
// has 759 characters: 37 per cell and 19 commas between them.
constexpr std::size_t kRowBuffer = 4096;
constexpr int kLargestSide = 20;
constexpr int kWallUnits = 5;

std::string RowKey(int y) {
    return "YLine" + std::to_string(y);
}

// A header value passes when it lies in 0..highest; negative values fail as they would compared
// unsigned, and values beyond 32 bits never wrap into the range.
bool InRange(std::int64_t value, std::int64_t lowest, std::int64_t highest) {
    return value >= lowest && value <= highest;
}

// Clamps instead of cutting off the high bits: 4294967297 becomes 2147483647, where a plain cast
// would give 1.
int ToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Number k of a row is the decimal integer right after its k-th comma; 0 past the last comma.
class RowNumbers {
  public:
    explicit RowNumbers(std::string_view row) : row_(row) {
        starts_.push_back(0);
        for (std::size_t i = 0; i < row_.size(); ++i) {
            if (row_[i] == ',') {
                starts_.push_back(i + 1);
            }
        }
    }
    int operator[](std::size_t k) const {
        return k < starts_.size() ? ToInt(ParseDecimalPrefix(row_.substr(starts_[k]))) : 0;
    }

  private:
    // Only a view: the row's string must outlive this object, as the named local in ParseRoom
    // does.
    std::string_view row_;
    std::vector<std::size_t> starts_;
};

}  // namespace

FileResult<RoomData> ParseRoom(std::string_view bytes) {
    const FileError refused{kRoomRefusedText, {}};
    const ProfileFile file = ProfileFile::Parse(bytes);

    // The fallback 2 is not an accepted version, so a file without this key is refused, while
    // missing sizes fall back to 8 and a missing position or direction to 0.
    const std::int64_t version = file.GetInt(kSection, "FileVersion", 2);
    if (version != 0 && version != 1) {
        return refused;
    }
    const std::int64_t roomWidth = file.GetInt(kSection, "Width", 8);
    const std::int64_t roomDepth = file.GetInt(kSection, "Depth", 8);
    const std::int64_t roomHeight = file.GetInt(kSection, "Height", 8);
    const std::int64_t posX = file.GetInt(kSection, "RobikPosX", 0);
    const std::int64_t posY = file.GetInt(kSection, "RobikPosY", 0);
    const std::int64_t dir = file.GetInt(kSection, "RobikDir", 0);
    // The sizes are tested before the position because its upper bounds come from them: in a room
    // 8 wide, RobikPosX may be 0 to 7.
    if (!InRange(roomWidth, 1, kLargestSide) || !InRange(roomDepth, 1, kLargestSide) ||
        !InRange(roomHeight, 1, kLargestSide) || !InRange(posX, 0, roomWidth - 1) ||
        !InRange(posY, 0, roomDepth - 1) || !InRange(dir, 0, 3)) {
        return refused;
    }

    RoomData room;
    room.width = static_cast<int>(roomWidth);
    room.depth = static_cast<int>(roomDepth);
    room.height = static_cast<int>(roomHeight);
    room.robotX = static_cast<int>(posX);
    room.robotY = static_cast<int>(posY);
    room.direction = static_cast<int>(dir);
    room.cells.assign(static_cast<std::size_t>(room.width) * room.depth, RoomCell{});
    for (int y = 0; y < room.depth; ++y) {
        const std::string row = file.GetString(kSection, RowKey(y), "", kRowBuffer);
        const RowNumbers numbers(row);
        for (int x = 0; x < room.width; ++x) {
            RoomCell& cell = room.cells[static_cast<std::size_t>(y) * room.width + x];
            // Cell x = 2 uses numbers 8, 9 and 10; number 11, the cell's fourth, is not read.
            // Numbers missing from a short row read as 0. Wall and brick counts are not limited
            // here: ApplyRoom stops at the room's height.
            const std::size_t first = 4 * static_cast<std::size_t>(x);
            cell.walls = numbers[first];
            cell.bricks = numbers[first + 1];
            cell.mark = numbers[first + 2] != 0 ? 1 : 0;
        }
    }
    return room;
}

FileResult<RoomData> LoadRoomFile(const QString& path) {
    const FileResult<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        return bytes.error();
    }
    return ParseRoom(*bytes);
}

bool SizesDiffer(const RoomData& room, const AppSettings& settings) {
    return room.width != settings.MaxX || room.depth != settings.MaxY ||
           room.height + kRoomHeadroom != settings.MaxZ;
}

// The settings come first because Init reads the sizes from the component's settings record.
// Robik's place comes after Init, which puts him at (0, 0).
bool ApplyRoom(CGraphics& graphics, const RoomData& room, AppSettings& settings) {
    settings.MaxX = room.width;
    settings.MaxY = room.depth;
    settings.MaxZ = room.height + kRoomHeadroom;
    if (graphics.Init() != 0) {
        return false;
    }
    graphics.robotX = room.robotX;
    graphics.robotY = room.robotY;
    graphics.direction = room.direction;
    // A cell list whose length does not match the sizes is skipped whole, which leaves the room
    // empty.
    const std::size_t expected = static_cast<std::size_t>(room.width) * room.depth;
    for (int y = 0; y < room.depth && room.cells.size() == expected; ++y) {
        for (int x = 0; x < room.width; ++x) {
            const RoomCell& cell = room.cells[static_cast<std::size_t>(y) * room.width + x];
            // Once a block no longer fits, none after it will: stop instead of counting on.
            for (int k = 0;
                 k < cell.walls && graphics.GetHeight(x, y) <= graphics.MaxHeight() - kWallUnits;
                 ++k) {
                graphics.AddWall(x, y);
            }
            // Bricks follow the walls and fill what is left: with a height of 8, one wall block
            // and 4 bricks give 5 + 3, and the fourth brick is dropped.
            for (int k = 0; k < cell.bricks && graphics.GetHeight(x, y) < graphics.MaxHeight();
                 ++k) {
                graphics.AddBrick(x, y);
            }
            if (cell.mark != 0) {
                graphics.SetMark(x, y, 1);
            }
        }
    }
    graphics.RedrawAll();
    return true;
}

std::string BuildRoomText(const CGraphics& graphics) {
    ProfileFile file;
    file.SetString(kSection, "FileVersion", "1");
    file.SetString(kSection, "Width", std::to_string(graphics.Width()));
    file.SetString(kSection, "Depth", std::to_string(graphics.Depth()));
    file.SetString(kSection, "Height", std::to_string(graphics.MaxHeight()));
    file.SetString(kSection, "RobikPosX", std::to_string(graphics.robotX));
    file.SetString(kSection, "RobikPosY", std::to_string(graphics.robotY));
    file.SetString(kSection, "RobikDir", std::to_string(graphics.direction));
    for (int y = 0; y < graphics.Depth(); ++y) {
        std::string row;
        for (int x = 0; x < graphics.Width(); ++x) {
            char cell[48];
            std::snprintf(cell, sizeof cell, "%d,%d,%d,0", graphics.GetWalls(x, y),
                          graphics.GetBricks(x, y), graphics.GetMark(x, y));
            if (x > 0) {
                row += ',';
            }
            row += cell;
        }
        file.SetString(kSection, RowKey(y), row);
    }
    return file.ToBytes();
}

FileResult<void> SaveRoomFile(const CGraphics& graphics, const QString& path) {
    FileResult<void> saved = WriteFileBytes(path, BuildRoomText(graphics));
    // Only the general caption is replaced by the text about saving a room, with detail and cause
    // kept; other errors pass through unchanged.
    if (!saved && saved.error().message == kFileErrorCaption) {
        return FileError{kRoomSaveFailedText, saved.error().detail, saved.error().cause};
    }
    return saved;
}
