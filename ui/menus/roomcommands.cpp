#include "roomcommands.h"

#include "base/appsettings.h"
#include "base/resources.h"
#include "ui/prompts/prompts.h"
#include "world/files/roomfile.h"
#include "world/graphics.h"

RoomCommands::RoomCommands(CGraphics& graphics, QWidget* parent, std::function<void()> repaint)
    : graphics_(graphics), parent_(parent), repaint_(std::move(repaint)) {}

void RoomCommands::LoadRoom(const QString& path) {
    const ResourceSource& res = resources();
    const FileResult<RoomData> result = LoadRoomFile(path);
    if (!result) {
        prompts().Message(parent_, FileErrorText(result.error()), FileErrorCaption(result.error()),
                          Prompts::Icon::Error, Prompts::Buttons::Ok);
        return;
    }
    if (SizesDiffer(*result, appSettings()) &&
        prompts().Message(parent_, res.String(157), res.String(156), Prompts::Icon::Warning,
                          Prompts::Buttons::YesNo) != Prompts::Answer::Yes) {
        return;
    }
    ApplyRoom(graphics_, *result);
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
    const FileResult<void> result = SaveRoomFile(graphics_, *path);
    if (!result) {
        prompts().Message(parent_, FileErrorText(result.error()), FileErrorCaption(result.error()),
                          Prompts::Icon::Error, Prompts::Buttons::Ok);
    }
    return static_cast<bool>(result);
}

void RoomCommands::OnClear() {
    graphics_.Init();
    repaint_();
}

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
