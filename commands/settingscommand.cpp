#include "commands/settingscommand.h"

#include <QDialog>
#include <utility>

#include "base/appsettings.h"
#include "commands/commandrouter.h"
#include "commands/commands.h"
#include "prompts/prompts.h"
#include "settings/settingssheet.h"
#include "world/graphics.h"
#include "world/roomhistory.h"

SettingsCommand::SettingsCommand(CGraphics& graphics, RoomHistory& history, QWidget* parent,
                                 Hooks hooks)
    : graphics_(graphics), history_(history), parent_(parent), hooks_(std::move(hooks)) {}

void SettingsCommand::Register(CommandRouter& router) {
    router.Register(command::kSettings, [this] { OnSettings(); });
}

void SettingsCommand::OnSettings() {
    const AppSettings before = appSettings();
    CSettingsSheet sheet(parent_);
    const bool accepted = prompts().ExecDialog(sheet) == QDialog::Accepted;
    const AppSettings& after = appSettings();
    if (!accepted) {
        // The defaults button sets the colours at once: the room shows the colours now stored.
        if (after.pens != before.pens || after.brushes != before.brushes) {
            graphics_.CreatePens();
            graphics_.RedrawAll();
            hooks_.repaint();
        }
        return;
    }
    if (after.MaxX == before.MaxX && after.MaxY == before.MaxY && after.MaxZ == before.MaxZ) {
        // The room and Robik's place stay; the climbing limit and the colours are taken anew.
        graphics_.LoadSizes();
        graphics_.CreatePens();
        graphics_.RedrawAll();
    } else {
        // No question is asked: Ctrl+Z brings the room of the old sizes back instead.
        history_.BeforeChange(graphics_);
        graphics_.Init();
        history_.AfterChange(graphics_);
        hooks_.roomRebuilt();
    }
    hooks_.repaint();
    hooks_.loadKeywordTable();
}
