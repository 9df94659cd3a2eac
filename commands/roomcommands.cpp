/*
 * Loads, saves, empties and resets the room, and tells whether its cells have changed since they
 * were last remembered. For that it compares a snapshot of the cells with those in the world now,
 * so no edit has to report itself. A room that is loaded or put in is applied first, then the
 * history is cleared, the snapshot renewed and the view repainted. Emptying and the default sizes
 * put their change between the history's BeforeChange and AfterChange instead, which makes each an
 * undo step.
 */
#include "roomcommands.h"

#include "base/appsettings.h"
#include "base/fileerrortext.h"
#include "base/resources.h"
#include "commands/commandrouter.h"
#include "commands/commands.h"
#include "prompts/prompts.h"
#include "world/files/roomfile.h"
#include "world/graphics.h"
#include "world/roomhistory.h"

namespace {

constexpr int kCloseQuestion = 190;
constexpr int kCloseCaption = 121;
constexpr int kReplaceQuestion = 385;
// The question before a room of other sizes replaces the current one.
constexpr int kResizeQuestion = 157;
constexpr int kResizeCaption = 156;
constexpr int kRoomFilter = 127;
constexpr int kRoomFileName = 128;

// Walls, bricks and mark of every cell, row by row; empty without a room.
std::vector<int> CellsOf(const CGraphics& graphics) {
    // Cell (x, y) starts at index (y * width + x) * 3: in a room 8 wide, cell (2, 1) takes 30 to
    // 32. IsChanged relies on this order being the same each time.
    std::vector<int> cells;
    if (!graphics.HasRoom()) {
        return cells;
    }
    cells.reserve(static_cast<std::size_t>(graphics.Width() * graphics.Depth() * 3));
    for (int y = 0; y < graphics.Depth(); ++y) {
        for (int x = 0; x < graphics.Width(); ++x) {
            cells.push_back(graphics.GetWalls(x, y));
            cells.push_back(graphics.GetBricks(x, y));
            cells.push_back(graphics.GetMark(x, y));
        }
    }
    return cells;
}

}  // namespace

RoomCommands::RoomCommands(CGraphics& graphics, RoomHistory& history, QWidget* parent,
                           std::function<void()> repaint)
    : graphics_(graphics), history_(history), parent_(parent), repaint_(std::move(repaint)) {
    RememberCells();
}

void RoomCommands::Register(CommandRouter& router) {
    router.Register(command::kLoadRoom, [this] { OnLoad(); });
    router.Register(command::kSaveRoom, [this] { OnSave(); });
    router.Register(command::kClearRoom, [this] { OnClear(); });
    router.Register(command::kDefaultSizes, [this] { OnDefaultSizes(); });
}

void RoomCommands::RememberCells() {
    rememberedCells_ = CellsOf(graphics_);
}

bool RoomCommands::IsChanged() const {
    // Compared by value, so a brick put down and taken away again leaves the room unchanged.
    return CellsOf(graphics_) != rememberedCells_;
}

bool RoomCommands::MaySaveBeforeClose() {
    return MaySaveChangedRoom(kCloseQuestion);
}

bool RoomCommands::MaySaveChangedRoom(int question) {
    if (!IsChanged()) {
        return true;
    }
    switch (prompts().Message(parent_, resources().String(question),
                              resources().String(kCloseCaption), Prompts::Icon::Warning,
                              Prompts::Buttons::YesNoCancel)) {
        case Prompts::Answer::Yes:
            // A room built by hand is not thrown away: a cancelled or failed save keeps the window.
            return OnSave();
        case Prompts::Answer::No:
            return true;
        // Cancel, or whatever else is neither Yes nor No, keeps the room as it is.
        default:
            return false;
    }
}

void RoomCommands::LoadRoom(const QString& path) {
    const ResourceSource& res = resources();
    const FileResult<RoomData> result = LoadRoomFile(path);
    if (!result) {
        prompts().Message(parent_, FileErrorText(result.error()), FileErrorCaption(result.error()),
                          Prompts::Icon::Error, Prompts::Buttons::Ok);
        return;
    }
    // The second question comes up only when the sizes differ, and before anything is applied:
    // without a Yes the room, the settings and the history stay as they were.
    if (SizesDiffer(*result, appSettings()) &&
        prompts().Message(parent_, res.String(kResizeQuestion), res.String(kResizeCaption),
                          Prompts::Icon::Warning,
                          Prompts::Buttons::YesNo) != Prompts::Answer::Yes) {
        return;
    }
    ApplyRoom(graphics_, *result, appSettings());
    // The kept steps belong to the room just replaced. The snapshot has to follow ApplyRoom, or
    // the loaded room would count as changed at once.
    history_.Clear();
    RememberCells();
    repaint_();
}

bool RoomCommands::PutRoom(const RoomData& room) {
    // The order matters: ApplyRoom runs only once the room is unchanged, saved or given up. False
    // therefore also means that the room could not be applied, not only that the learner kept the
    // old one.
    if (!MaySaveChangedRoom(kReplaceQuestion) || !ApplyRoom(graphics_, room, appSettings())) {
        return false;
    }
    history_.Clear();
    RememberCells();
    repaint_();
    return true;
}

void RoomCommands::OnLoad() {
    Prompts::FileDialog options;
    options.filter = resources().String(kRoomFilter);
    options.defaultExtension = QStringLiteral("rrm");
    options.mustExist = true;
    if (const std::optional<QString> path = prompts().OpenFile(parent_, options)) {
        LoadRoom(*path);
    }
}

bool RoomCommands::OnSave() {
    const ResourceSource& res = resources();
    Prompts::FileDialog options;
    options.filter = res.String(kRoomFilter);
    options.defaultExtension = QStringLiteral("rrm");
    options.initialName = res.String(kRoomFileName);
    options.promptOverwrite = true;
    const std::optional<QString> path = prompts().SaveFile(parent_, options);
    if (!path) {
        return false;
    }
    const FileResult<void> result = SaveRoomFile(graphics_, *path);
    if (!result) {
        prompts().Message(parent_, FileErrorText(result.error()), FileErrorCaption(result.error()),
                          Prompts::Icon::Error, Prompts::Buttons::Ok);
        return false;
    }
    // Only a finished write renews the snapshot; after a cancelled dialog or an error the room
    // still counts as changed.
    RememberCells();
    return true;
}

void RoomCommands::OnClear() {
    // No question is asked: Ctrl+Z brings the room back instead.
    history_.BeforeChange(graphics_);
    graphics_.Init();
    history_.AfterChange(graphics_);
    // The emptied room is the new unchanged state, so closing the window right after it asks
    // nothing.
    RememberCells();
    repaint_();
}

void RoomCommands::OnDefaultSizes() {
    // Called before the settings and the world change, so that the history still meets the old
    // room.
    history_.BeforeChange(graphics_);
    AppSettings& settings = appSettings();
    settings.MaxX = 8;
    settings.MaxY = 8;
    settings.MaxZ = 16;
    // Init comes after the new sizes are stored, as it builds the room from the settings.
    graphics_.Init();
    graphics_.robotX = 0;
    graphics_.robotY = 0;
    graphics_.direction = 0;
    graphics_.RedrawAll();
    history_.AfterChange(graphics_);
    RememberCells();
    repaint_();
}
