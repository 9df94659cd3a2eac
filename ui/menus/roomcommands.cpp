/*
 * Carries out the room commands of the window: loading, saving, clearing and going back to the
 * default sizes. Loading and saving go through a file dialog and then a status switch that picks
 * the message for each failure. Commands that change the world end with the repaint callback,
 * since the changed graphics object is drawn by someone else. The room sizes live in the
 * application settings shared with other code, not in this class.
 */
#include "roomcommands.h"

#include "base/appsettings.h"
#include "base/resources.h"
#include "ui/prompts/prompts.h"
#include "world/files/roomfile.h"
#include "world/graphics.h"

// The callback is called without a test, so it must not be empty: calling an empty std::function
// throws.
RoomCommands::RoomCommands(CGraphics& graphics, QWidget* parent, std::function<void()> repaint)
    : graphics_(graphics), parent_(parent), repaint_(std::move(repaint)) {}

// Works on a separate result until every check has passed, so an unreadable file, a refused one or
// a No to the size question leaves the present room as it was. It can also be called directly with
// a path, without the dialog in OnLoad.
void RoomCommands::LoadRoom(const QString& path) {
    const ResourceSource& res = resources();
    const RoomLoadResult result = LoadRoomFile(path.toStdString());
    switch (result.status) {
        case RoomLoadStatus::CannotOpen:
            prompts().Message(parent_, QString::fromStdString(result.error), res.String(116),
                              Prompts::Icon::Error, Prompts::Buttons::Ok);
            return;
        case RoomLoadStatus::Refused:
            prompts().Message(parent_, res.String(154), res.String(155), Prompts::Icon::Error,
                              Prompts::Buttons::Ok);
            return;
        case RoomLoadStatus::Loaded:
            break;
    }
    // The question appears only when the sizes differ, because the second operand is not evaluated
    // otherwise.
    if (SizesDiffer(result.room, appSettings()) &&
        prompts().Message(parent_, res.String(157), res.String(156), Prompts::Icon::Warning,
                          Prompts::Buttons::YesNo) != Prompts::Answer::Yes) {
        return;
    }
    ApplyRoom(graphics_, result.room);
    repaint_();
}

void RoomCommands::OnLoad() {
    Prompts::FileDialog options;
    options.filter = resources().String(127);
    options.defaultExtension = QStringLiteral("rrm");
    options.mustExist = true;
    if (const std::optional<QString> path = prompts().OpenFile(parent_, options)) {
        LoadRoom(*path);
    }
}

// True means that the room has been saved. A caller can't tell a cancelled dialog from a failed
// save by the result, but the user has already seen a message for the failure.
bool RoomCommands::OnSave() {
    const ResourceSource& res = resources();
    Prompts::FileDialog options;
    options.filter = res.String(127);
    options.defaultExtension = QStringLiteral("rrm");
    options.initialName = res.String(128);
    options.promptOverwrite = true;
    const std::optional<QString> path = prompts().SaveFile(parent_, options);
    if (!path) {
        return false;
    }
    const RoomSaveResult result = SaveRoomFile(graphics_, path->toStdString());
    switch (result.status) {
        case RoomSaveStatus::Saved:
            return true;
        case RoomSaveStatus::CannotCreate:
            prompts().Message(parent_, QString::fromStdString(result.error), res.String(116),
                              Prompts::Icon::Error, Prompts::Buttons::Ok);
            return false;
        case RoomSaveStatus::WriteFailed:
            prompts().Message(parent_, res.String(152), res.String(153), Prompts::Icon::Error,
                              Prompts::Buttons::Ok);
            return false;
    }
    return false;
}

void RoomCommands::OnClear() {
    graphics_.Init();
    repaint_();
}

// Writes 8 by 8 by 16 into the shared settings, so LoadRoom compares later rooms with these sizes
// too. The robot is then put on field 0, 0 with direction 0, and the redraw comes after these
// assignments so that it shows the new state.
void RoomCommands::OnDefaultSizes() {
    AppSettings& settings = appSettings();
    settings.MaxX = 8;
    settings.MaxY = 8;
    settings.MaxZ = 16;
    graphics_.Init();
    graphics_.robotX = 0;
    graphics_.robotY = 0;
    graphics_.direction = 0;
    graphics_.RedrawAll();
    repaint_();
}
