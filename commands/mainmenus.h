#pragma once

#include "base/resources.h"
#include "commands/commands.h"

#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenuBar;
class QWidget;

inline constexpr int kMainMenuResource = 148;
inline constexpr int kMainAcceleratorTable = 173;
// The item that carries a check mark while the position labels are shown.
inline constexpr int kShowPositionsCommand = command::kShowPositions;

// The main window's menu bar built from menu 148, with the keys of accelerator table 173 as
// window-wide shortcuts. Every command has one action; triggering it calls onCommand with the
// command number.
class CMainMenus {
  public:
    CMainMenus(QWidget* window, std::function<void(int)> onCommand,
               const ResourceSource& source = resources());
    ~CMainMenus();

    CMainMenus(const CMainMenus&) = delete;
    CMainMenus& operator=(const CMainMenus&) = delete;

    QMenuBar* MenuBar() const { return menuBar_; }

    // The first action of the command; nullptr when the menu has none.
    QAction* Action(int command) const;

    // Greys or restores every top-level item; the items inside keep their own state. While the
    // menu bar is grey its shortcuts are not carried out either.
    void EnableTopLevel(bool enable);

    // The check mark follows only this call, never a click on the item.
    void SetChecked(int command, bool checked);
    // The command's items carry a check mark that SetChecked sets.
    void MakeCheckable(int command);

    // Greys the items of a command that cannot run yet; its shortcut stops with it.
    void SetCommandAvailable(int command, bool available);

  private:
    class ShortcutFirst;

    void Trigger(int command);
    void AddAccelerators(const std::vector<Accelerator>& table);
    bool ClaimsKey(const QKeySequence& keys) const;

    QWidget* window_;
    std::function<void(int)> onCommand_;
    QPointer<QMenuBar> menuBar_;
    std::vector<QAction*> actions_;
    std::map<int, bool> checkMarks_;  // command -> the check mark the window asked for
    bool topLevelEnabled_ = true;
    std::unique_ptr<ShortcutFirst> shortcutFirst_;
};
