#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "world/files/roomfile.h"

// The pieces the older program's room and project files share.
namespace foreign {

inline constexpr int kLargestSide = 20;
inline constexpr std::size_t kCellBytes = 3;

// The little-endian 16-bit number at offset; the caller has checked that both bytes are there.
inline int ReadWord(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint8_t>(bytes[offset]) |
           (static_cast<std::uint8_t>(bytes[offset + 1]) << 8);
}

inline bool FitsRoom(int width, int depth, int height) {
    return width >= 1 && width <= kLargestSide && depth >= 1 && depth <= kLargestSide &&
           height >= 1 && height <= kLargestSide;
}

// The bytes the cell records of a width x depth room take, in 64 bits: 65535 x 65535 cells
// would overflow a 32-bit size.
inline std::uint64_t CellBytes(int width, int depth) {
    return kCellBytes * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(depth);
}

// Fills room.cells from the records at offset, x in the outer and y in the inner order; the
// caller has checked the sizes and that every record is there.
inline void ReadCells(std::string_view bytes, std::size_t offset, RoomData& room) {
    room.cells.assign(static_cast<std::size_t>(room.width) * room.depth, RoomCell{});
    for (int x = 0; x < room.width; ++x) {
        for (int y = 0; y < room.depth; ++y) {
            RoomCell& cell = room.cells[static_cast<std::size_t>(y) * room.width + x];
            cell.bricks = static_cast<std::uint8_t>(bytes[offset]);
            cell.walls = static_cast<std::uint8_t>(bytes[offset + 1]);
            cell.mark = bytes[offset + 2] != 0 ? 1 : 0;
            offset += kCellBytes;
        }
    }
}

}  // namespace foreign
