#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "base/fileresult.h"
#include "world/files/projectfile.h"

class CGraphics;
class CommandRouter;
class ProgramDocument;
class QWidget;

// The import and export of the older robot program's rooms (.rum) and projects (.pro), with
// their file dialogs, questions and error messages. A file is read whole and checked before the
// world changes, so a refused or declined import leaves everything as it was.
class ImportCommands {
  public:
    struct Hooks {
        std::function<void()> repaint;  // the room was replaced as a whole
        // The room as it is now was read from or written to a file: it counts as unchanged.
        std::function<void()> roomInFile;
        // The import choice dialog; nullopt when cancelled.
        std::function<std::optional<ProjectParts>()> chooseParts;
        // Carries out the new-program command, with its question.
        std::function<void()> newProgram;
    };

    ImportCommands(CGraphics& graphics, ProgramDocument& document, QWidget* parent, Hooks hooks);

    // The import of a room and of a project, and the export of a room.
    void Register(CommandRouter& router);

    // 32805: choose a .rum file and import its room.
    void OnImportRoom();
    // 32806: choose a file name and write the room as .rum. True when written.
    bool OnExportRoom();
    // 32807: choose a .pro file and import its room, its program or both.
    void OnImportProject();

    void ImportRum(const QString& path);
    void ImportProject(const QString& path);

  private:
    void Report(const FileError& error) const;
    // Question 157 when the room's sizes differ from the current ones; true to go on.
    bool MayResize(const RoomData& room) const;
    void PutRoom(const RoomData& room);

    CGraphics& graphics_;
    ProgramDocument& document_;
    QWidget* parent_;
    Hooks hooks_;
};
