/*
 * Turns the older program's project files into a room and a program text. The bytes hold a 15-byte
 * header, the cell records and then the program section, whose start follows from the width and
 * depth in the header. LoadProjectFile reads the bytes, ParseProject takes out the parts asked
 * for, and ConvertProgramSection walks the program through a SectionReader, keeping what it has
 * when the data breaks off.
 */
#include "world/files/projectfile.h"

#include <cstdint>

#include "base/filereader.h"
#include "world/files/foreigncells.h"

namespace {

constexpr std::size_t kHeaderBytes = 15;
constexpr std::size_t kPositionX = 10;
constexpr std::size_t kPositionY = 12;
constexpr std::size_t kDirectionCode = 14;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kBlockGap = "\r\n\r\n";

// Reads a project's bytes front to back and never past their end.
class SectionReader {
  public:
    explicit SectionReader(std::string_view bytes) : bytes_(bytes) {}

    bool AtEnd() const { return position_ >= bytes_.size(); }

    std::optional<int> Word() {
        // The subtraction cannot wrap, as position_ never exceeds the size. A lone last byte is
        // dropped, so AtEnd() becomes true and ends the caller's loop.
        if (bytes_.size() - position_ < 2) {
            position_ = bytes_.size();
            return std::nullopt;
        }
        const int value = foreign::ReadWord(bytes_, position_);
        position_ += 2;
        return value;
    }

    // False when fewer than count bytes are left; the reader is then at the end.
    bool Skip(std::size_t count) {
        if (bytes_.size() - position_ < count) {
            position_ = bytes_.size();
            return false;
        }
        position_ += count;
        return true;
    }

    // Up to count bytes, fewer at the end of the data.
    std::string_view Take(std::size_t count) {
        const std::string_view taken = bytes_.substr(position_, count);
        position_ += taken.size();
        return taken;
    }

  private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

}  // namespace

// Bits above the lowest two are ignored: code 2 gives 3, and so does code 6.
int DirectionFromCode(int code) {
    // Codes 0..3 face +y, +x, -y, -x: the low bit swapped gives the direction's own number.
    return (code & 3) ^ 1;
}

// A block is a word n, n + 1 skipped bytes, a word counting the lines, then each line as a length
// word and its bytes. The bytes 0 0 9 1 0 2 0 65 66 give "AB" and a line end.
std::string ConvertProgramSection(std::string_view section) {
    std::string text;
    SectionReader reader(section);
    bool first = true;
    // Every pass reads at least five bytes or reaches the end, so the loop ends.
    while (!reader.AtEnd()) {
        const std::optional<int> skipped = reader.Word();
        if (!skipped || !reader.Skip(static_cast<std::size_t>(*skipped) + 1)) {
            break;
        }
        const std::optional<int> lineCount = reader.Word();
        if (!lineCount) {
            break;
        }
        if (!first) {
            text += kBlockGap;
        }
        first = false;
        for (int line = 0; line < *lineCount; ++line) {
            const std::optional<int> length = reader.Word();
            // This leaves only the line loop, but the reader is at its end by now, so the block
            // loop stops too.
            if (!length) {
                break;
            }
            std::string_view bytes = reader.Take(static_cast<std::size_t>(*length));
            // A line is cut at its first zero byte; without one, find gives npos and the whole
            // line stays.
            bytes = bytes.substr(0, bytes.find('\0'));
            text += bytes;
            text += kLineEnd;
        }
    }
    return text;
}

FileResult<ProjectData> ParseProject(std::string_view bytes, ProjectParts parts) {
    const bool hasHeader = bytes.size() >= kHeaderBytes;
    const int height = hasHeader ? foreign::ReadWord(bytes, 0) : 0;
    const int depth = hasHeader ? foreign::ReadWord(bytes, 2) : 0;
    const int width = hasHeader ? foreign::ReadWord(bytes, 4) : 0;
    const std::uint64_t programStart = kHeaderBytes + foreign::CellBytes(width, depth);

    ProjectData project;
    if (parts.room) {
        // Without a full header programStart is 15, so short data is refused before the position
        // words are read.
        if (bytes.size() < programStart) {
            return FileError{kRoomRefusedText, {}};
        }
        const int x = foreign::ReadWord(bytes, kPositionX);
        const int y = foreign::ReadWord(bytes, kPositionY);
        if (!foreign::FitsRoom(width, depth, height) || x == 0 || x > width || y == 0 ||
            y > depth) {
            return FileError{kRoomUnfitText, {}};
        }
        RoomData room;
        room.width = width;
        room.depth = depth;
        room.height = height;
        room.robotX = x - 1;
        room.robotY = y - 1;
        room.direction = DirectionFromCode(static_cast<std::uint8_t>(bytes[kDirectionCode]));
        foreign::ReadCells(bytes, kHeaderBytes, room);
        project.room = std::move(room);
    }
    // When only the program is wanted, the room limits go unchecked, as the sizes just locate the
    // section; a file that ends before it is no error.
    if (parts.program && hasHeader && programStart < bytes.size()) {
        project.program =
            ConvertProgramSection(bytes.substr(static_cast<std::size_t>(programStart)));
    }
    return project;
}

FileResult<ProjectData> LoadProjectFile(const QString& path, ProjectParts parts) {
    const FileResult<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        return bytes.error();
    }
    return ParseProject(*bytes, parts);
}
