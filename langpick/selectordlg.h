#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QString>

#include "langpick/moduleinstall.h"
#include "langpick/selectorprompts.h"

class QComboBox;
class QPushButton;

// The one window of LangPick: offers the modules of the Resources folder and the built-in
// language, installs the chosen one beside the main program, and may start the main program.
class CSelectorDlg : public QDialog {
    Q_OBJECT
  public:
    // ownFolder is the program folder the selector works in: its own folder unless a test says.
    CSelectorDlg(SelectorPrompts& prompts, ProgramStarter startProgram,
                 QString ownFolder = QCoreApplication::applicationDirPath(),
                 QWidget* parent = nullptr);

    // Installs the chosen entry. False when nothing was changed because the learner cancelled
    // or a file operation failed (already reported).
    bool SaveChoice();

    // The system-menu commands 16..31 open the about box; true when the command was ours.
    bool OnSysCommand(int command);

  private:
    void FillEntries();
    void Preselect();
    void OnOk();
    void OnSaveAndRun();
    bool WaitUntilReplaceable();

    SelectorPrompts& prompts_;
    ProgramStarter startProgram_;
    int builtInEntryIndex_ = -1;
    QString moduleTargetPath_;
    QString mainProgramPath_;
    QString ownFolder_;
    QString offeredModulesFolder_;
    ModulePair installed_;
    QComboBox* combo_ = nullptr;
    QPushButton* saveAndRun_ = nullptr;
};
