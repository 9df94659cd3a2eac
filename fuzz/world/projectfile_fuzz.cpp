// Imports arbitrary bytes as a project of the older program with each choice of parts: nothing
// may crash or hang, the room is refused only with 154 or 176 and only when chosen, each part
// reads the same whichever else is chosen, and the program text is never longer than the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/appsettings.h"
#include "world/files/projectfile.h"
#include "world/graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const FileResult<ProjectData> roomOnly = ParseProject(bytes, ProjectParts{true, false});
    const FileResult<ProjectData> programOnly = ParseProject(bytes, ProjectParts{false, true});
    const FileResult<ProjectData> both = ParseProject(bytes, ProjectParts{true, true});

    // Without the room nothing is checked that could refuse the file.
    if (!programOnly || programOnly->room) {
        std::abort();
    }
    if (programOnly->program && programOnly->program->size() > size) {
        std::abort();
    }
    if (static_cast<bool>(roomOnly) != static_cast<bool>(both)) {
        std::abort();
    }
    if (!roomOnly) {
        const int message = roomOnly.error().message;
        if ((message != kRoomRefusedText && message != kRoomUnfitText) ||
            both.error().message != message) {
            std::abort();
        }
        return 0;
    }
    if (!roomOnly->room || roomOnly->program || !both->room ||
        both->program != programOnly->program) {
        std::abort();
    }
    static AppSettings graphicsSettings;
    static CGraphics graphics(graphicsSettings);
    if (!ApplyRoom(graphics, *roomOnly->room, graphicsSettings)) {
        std::abort();
    }
    if (graphics.robotX < 0 || graphics.robotX >= graphics.Width() || graphics.robotY < 0 ||
        graphics.robotY >= graphics.Depth() || graphics.direction < 0 || graphics.direction > 3) {
        std::abort();
    }
    for (int x = 0; x < graphics.Width(); ++x) {
        for (int y = 0; y < graphics.Depth(); ++y) {
            const int height = graphics.GetHeight(x, y);
            if (height < 0 || height > graphics.MaxHeight()) {
                std::abort();
            }
        }
    }
    graphics.Step();
    graphics.PutBrick();
    return 0;
}
