// Imports arbitrary bytes as a room of the older program and, when accepted, builds the room:
// nothing may crash or leave a stack above the room's height, only messages 154 and 176 refuse,
// and the room exported again reads back to the very same cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/appsettings.h"
#include "world/files/rumfile.h"
#include "world/graphics.h"

namespace {

void CheckRoom(const CGraphics& graphics) {
    if (graphics.robotX != 0 || graphics.robotY != 0 || graphics.direction != 0) {
        std::abort();
    }
    for (int x = 0; x < graphics.Width(); ++x) {
        for (int y = 0; y < graphics.Depth(); ++y) {
            const int height = graphics.GetHeight(x, y);
            const int mark = graphics.GetMark(x, y);
            if (height < 0 || height > graphics.MaxHeight() || (mark != 0 && mark != 1)) {
                std::abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const FileResult<RoomData> room = ParseRum(bytes);
    if (!room) {
        const int message = room.error().message;
        if (message != kRoomRefusedText && message != kRoomUnfitText) {
            std::abort();
        }
        return 0;
    }
    static AppSettings graphicsSettings;
    static CGraphics graphics(graphicsSettings);
    if (!ApplyRoom(graphics, *room, graphicsSettings)) {
        std::abort();
    }
    CheckRoom(graphics);
    // Exported and read again, the room is cell for cell what was built: painting it twice
    // would only halve the runs.
    const FileResult<RoomData> again = ParseRum(BuildRumBytes(graphics));
    if (!again || again->width != graphics.Width() || again->depth != graphics.Depth() ||
        again->height != graphics.MaxHeight()) {
        std::abort();
    }
    for (int x = 0; x < graphics.Width(); ++x) {
        for (int y = 0; y < graphics.Depth(); ++y) {
            const RoomCell& cell = again->cells[static_cast<std::size_t>(y) * again->width + x];
            if (cell.walls != graphics.GetWalls(x, y) || cell.bricks != graphics.GetBricks(x, y) ||
                cell.mark != graphics.GetMark(x, y)) {
                std::abort();
            }
        }
    }
    return 0;
}
