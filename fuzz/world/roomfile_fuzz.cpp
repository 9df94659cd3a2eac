// Loads arbitrary bytes as a room file and, when accepted, builds the room: nothing may crash,
// hang or leave a stack above the room's height, and saving the room reads back to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/appsettings.h"
#include "world/files/roomfile.h"
#include "world/graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FileResult<RoomData> result =
        ParseRoom(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!result) {
        return 0;
    }
    static AppSettings graphicsSettings;
    static CGraphics graphics(graphicsSettings);
    if (!ApplyRoom(graphics, *result, graphicsSettings)) {
        std::abort();
    }
    if (graphics.robotX < 0 || graphics.robotX >= graphics.Width() || graphics.robotY < 0 ||
        graphics.robotY >= graphics.Depth() || graphics.direction < 0 || graphics.direction > 3) {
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
    // What is saved reads back to the very room.
    const FileResult<RoomData> again = ParseRoom(BuildRoomText(graphics));
    static AppSettings reloadedSettings;
    static CGraphics reloaded(reloadedSettings);
    if (!again || !ApplyRoom(reloaded, *again, reloadedSettings) ||
        reloaded.Width() != graphics.Width() || reloaded.Depth() != graphics.Depth() ||
        reloaded.MaxHeight() != graphics.MaxHeight() || reloaded.robotX != graphics.robotX ||
        reloaded.robotY != graphics.robotY || reloaded.direction != graphics.direction) {
        std::abort();
    }
    for (int x = 0; x < graphics.Width(); ++x) {
        for (int y = 0; y < graphics.Depth(); ++y) {
            if (reloaded.GetWalls(x, y) != graphics.GetWalls(x, y) ||
                reloaded.GetBricks(x, y) != graphics.GetBricks(x, y) ||
                reloaded.GetMark(x, y) != graphics.GetMark(x, y)) {
                std::abort();
            }
        }
    }
    graphics.Step();
    graphics.PutBrick();
    return 0;
}
