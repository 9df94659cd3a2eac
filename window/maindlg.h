#pragma once

#include <QDialog>
#include <memory>

#include "commands/commandrouter.h"
#include "lang/document/programdocument.h"

class ClientArea;
class CommandBar;
class CommandLineWords;
class DoItCommand;
class HelpCommands;
class ImportCommands;
class KeywordTranslationCommand;
class LearnerCommands;
class CMainMenus;
class CMainToolBar;
class CRoomView;
class RoomSpeaker;
class PositionBar;
class Recorder;
class ProgramCommands;
class RecordedRun;
class ReplayCommands;
class RoomCommands;
class RunSession;
class SettingsCommand;
class StopKeys;
class TaskCardCommand;
class TaskCommands;
class TaskMakerCommands;
class ViewCommands;

// The main window of Robik3D: the menus, the toolbar, the client area with the room view, the
// command bar and the position labels, the program document, and the runs. It switches the
// modes, hands every command to the router its parts registered with, and closes with its
// questions.
class CMainDlg : public QDialog {
    Q_OBJECT
  public:
    // The document to open is the first argument of the command line, if any.
    explicit CMainDlg(QWidget* parent = nullptr);
    // documentPath empty: no document to open.
    explicit CMainDlg(const QString& documentPath, QWidget* parent = nullptr);
    ~CMainDlg() override;

    void SetMode(int mode);
    int Mode() const { return mode_; }
    // Every way of reaching a command (menu, toolbar, keys, ">" lines) ends here.
    void OnCommand(int id);
    const CommandRouter& Router() const { return router_; }
    // The close procedure: the save questions, then the run is stopped and the window closes.
    void reject() override;

    // Appends the file's bytes to the program; reports a file that cannot be read.
    bool LoadProgramFile(const QString& path, const QString& name);
    void LoadKeywordTable();

    // The window's parts.
    ClientArea& Client() { return *client_; }
    CommandBar& Bar() { return *commandBar_; }
    PositionBar& Positions() { return *positions_; }
    RunSession& Session() { return *session_; }
    RoomCommands& Rooms() { return *roomCommands_; }
    ProgramDocument& Document() { return document_; }
    CMainMenus& Menus() { return *menus_; }
    CMainToolBar* ToolBar() const { return toolBar_; }
    HelpCommands& Help() { return *helpCommands_; }
    LearnerCommands& Learner() { return *learner_; }
    ReplayCommands& Replays() { return *replayCommands_; }
    RecordedRun& LastRun() { return *lastRun_; }
    TaskCommands& Tasks() { return *taskCommands_; }
    RoomSpeaker& Speaker() { return *speaker_; }
    Recorder& Recording() { return *recorder_; }
    ViewCommands& View() { return *viewCommands_; }

    // The window's version texts, shown by the About box.
    static inline const QString kVersionDate = QStringLiteral("2004 apr. 12");
    static inline const QString kVersionText = QStringLiteral("1.0.1.15/first");

  protected:
    bool event(QEvent* event) override;

  private:
    void CreateWindow();
    void RegisterCommands();
    void Initialize(const QString& documentPath);
    void OpenDocument(const QString& path);
    void ShowPositions(bool show);
    void RefreshPositions();

    ProgramDocument document_;
    int mode_ = -1;
    CommandRouter router_;
    ClientArea* client_ = nullptr;
    CRoomView* roomView_ = nullptr;
    CMainToolBar* toolBar_ = nullptr;
    std::unique_ptr<CMainMenus> menus_;
    std::unique_ptr<CommandBar> commandBar_;
    std::unique_ptr<PositionBar> positions_;
    std::unique_ptr<ProgramCommands> programCommands_;
    std::unique_ptr<RoomCommands> roomCommands_;
    std::unique_ptr<ImportCommands> importCommands_;
    std::unique_ptr<HelpCommands> helpCommands_;
    std::unique_ptr<SettingsCommand> settingsCommand_;
    // The last run, kept beyond the session that records it.
    std::unique_ptr<RecordedRun> lastRun_;
    std::unique_ptr<RunSession> session_;
    std::unique_ptr<StopKeys> stopKeys_;
    std::unique_ptr<DoItCommand> doIt_;
    std::unique_ptr<LearnerCommands> learner_;
    std::unique_ptr<TaskCommands> taskCommands_;
    std::unique_ptr<TaskMakerCommands> taskMaker_;
    std::unique_ptr<TaskCardCommand> taskCard_;
    std::unique_ptr<RoomSpeaker> speaker_;
    std::unique_ptr<KeywordTranslationCommand> translation_;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<CommandLineWords> commandLineWords_;
    std::unique_ptr<ViewCommands> viewCommands_;
    std::unique_ptr<ReplayCommands> replayCommands_;
};
