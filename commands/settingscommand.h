#pragma once

#include <functional>

class CGraphics;
class CommandRouter;
class QWidget;
class RoomHistory;

// Command 32796: the settings sheet, and after OK the world and the keyword table brought up to
// date with what it stored.
class SettingsCommand {
  public:
    struct Hooks {
        // The room was rebuilt empty for new sizes.
        std::function<void()> roomRebuilt;
        // The whole room view, background included.
        std::function<void()> repaint;
        std::function<void()> loadKeywordTable;
    };

    // A room rebuilt for new sizes is one step of the history.
    SettingsCommand(CGraphics& graphics, RoomHistory& history, QWidget* parent, Hooks hooks);

    void Register(CommandRouter& router);
    void OnSettings();

  private:
    CGraphics& graphics_;
    RoomHistory& history_;
    QWidget* parent_;
    Hooks hooks_;
};
