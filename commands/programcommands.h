#pragma once

#include "lang/document/programdocument.h"

#include <QString>

class CommandRouter;
class QWidget;

// The commands of the Program menu over the window's program document, with their file
// dialogs, questions and error messages.
class ProgramCommands {
  public:
    ProgramCommands(ProgramDocument& document, QWidget* parent);

    // Load, append, save, save as and new.
    void Register(CommandRouter& router);

    // 32789: load a program in place of the current one.
    void OnLoad();
    // 32797: load a program and append it to the current one.
    void OnLoadAppend();
    // 32790: save to the document's file, or ask for a name when it has none. True when saved.
    bool OnSave();
    // 32791: save under a new name. True when saved.
    bool OnSaveAs();
    // 32792: discard the program. True when the document is new and empty afterwards.
    bool OnNew();
    // 32793: the program editor, its caret at this byte of the program.
    void OnEdit(int editPosition);

    // Appends the file's bytes to the program; reports a file that cannot be read.
    bool LoadFile(const QString& path, const QString& name);

    // The question before the window closes with a changed program. False keeps the window
    // open: the learner cancelled, or asked to save and the program was not saved.
    bool MaySaveBeforeClose();

  private:
    // Asks before a changed program is lost; true when it may go.
    bool MayDiscard(int textId, int captionId) const;
    bool Report(const FileResult<void>& result) const;

    ProgramDocument& document_;
    QWidget* parent_;
};
