#pragma once

#include <QString>
#include <functional>
#include <vector>

class CGraphics;
class CommandRouter;
class QWidget;
class RoomHistory;
struct RoomData;

// The commands of the Room menu over the window's world, with their file dialogs, questions and
// error messages.
class RoomCommands {
  public:
    // repaint is called whenever the room was replaced or changed as a whole. Emptying the room
    // is one step of history; a loaded room clears it. The room as it is now counts as unchanged.
    RoomCommands(CGraphics& graphics, RoomHistory& history, QWidget* parent,
                 std::function<void()> repaint);

    // Load, save, clear and the default sizes.
    void Register(CommandRouter& router);

    // Reads a room file with its messages and questions and puts it into the world.
    void LoadRoom(const QString& path);
    // Puts a room read elsewhere (a task's start room) into the world, after the save question
    // when the room has changed; its sizes become the settings' as with a room file. False when
    // the learner kept the room.
    bool PutRoom(const RoomData& room);

    // 32786: load a room.
    void OnLoad();
    // 32788: save the room under a name the learner picks. True when saved.
    bool OnSave();
    // 32799: empty the room, keeping its sizes.
    void OnClear();
    // 32800: the default room of 8 x 8 x 16 with Robik at the start.
    void OnDefaultSizes();

    // Whether bricks, walls or marks differ from the room as it was loaded, saved, cleared or
    // created; where Robik stands does not count.
    bool IsChanged() const;

    // The question before the window closes with a changed room. False keeps the window open:
    // the learner cancelled, or asked to save and the room was not saved.
    bool MaySaveBeforeClose();

    // The room as it is now counts as unchanged (also after the world rebuilt it elsewhere).
    void RememberCells();

  private:
    // The save question with this text when the room has changed; false keeps the room.
    bool MaySaveChangedRoom(int question);

    CGraphics& graphics_;
    RoomHistory& history_;
    QWidget* parent_;
    std::function<void()> repaint_;
    std::vector<int> rememberedCells_;
};
