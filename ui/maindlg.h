#pragma once

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QRect>
#include <memory>
#include <string>

#include "lang/document/programdocument.h"
#include "run/runchannel.h"
#include "run/runclock.h"
#include "run/runstate.h"
#include "ui/commandhistory.h"

class CGraphics;
class CHelpWindow;
class CMainMenus;
class CMainToolBar;
class ProgramCommands;
class QMenu;
class CRoomView;
class CRunWorker;
class QComboBox;
class QLabel;
class QPainter;
class QPushButton;

// The main window of Robik3D: the room view with the one CGraphics, the command line with its
// history and the Do-it button, the position labels and the two mode frames. It serves the run
// worker's requests, and it is the one place where the user interface meets the world, the
// interpreter and the program document.
class CMainDlg : public QDialog, private HostMessageHandler {
    Q_OBJECT
  public:
    // The document to open is the first argument of the command line, if any.
    explicit CMainDlg(QWidget* parent = nullptr);
    // documentPath empty: no document to open.
    explicit CMainDlg(const QString& documentPath, QWidget* parent = nullptr);
    ~CMainDlg() override;

    void ShowPositions(bool show);
    // Reads a room file with its messages and questions and puts it into the world.
    void LoadRoom(const QString& path);
    // Appends the file's bytes to the program; reports a file that cannot be read.
    bool LoadProgramFile(const QString& path, const QString& name);
    void RunShortcut(const QString& text);
    void EnableMenuBar(bool enable);
    void Layout(int width, int height);
    void SetMode(int mode);
    int LineHeight() const;
    void DrawModeFrame(QPainter& painter, const QRect& rect, const QString& text, bool active);
    void PlaceCommandBar(int width, int height);
    void LoadKeywordTable();

    // The one dispatcher of the window's commands (menu, toolbar, accelerators, shortcuts).
    void OnCommand(int id);
    void DoIt();
    void StartRun(int modeAfterRun);
    void RefreshPositions();
    // The close procedure: the save question, then the run is stopped and the window closes.
    void reject() override;

    // What tests and the benchmark look at.
    int Mode() const { return mode_; }
    int FastMode() const { return fastMode_; }
    bool RunActive() const { return worker_ != nullptr; }
    CRoomView& RoomView() { return *roomView_; }
    CGraphics& Graphics();
    QComboBox* CommandLine() const { return commandLine_; }
    QPushButton* DoItButton() const { return doItButton_; }
    QLabel* PositionLabel(int id) const;
    QWidget* Client() const { return client_; }
    QRect CommandFrame() const { return commandFrame_; }
    QRect DirectFrame() const { return directFrame_; }
    const std::string& CommandText() const { return commandText_; }
    const CommandHistory& History() const { return history_; }
    ProgramDocument& Document() { return document_; }
    CHelpWindow* HelpWindow() const { return helpWindow_.get(); }
    CMainMenus& Menus() { return *menus_; }
    CMainToolBar* ToolBar() const { return toolBar_; }
    // The context menu on show, if any.
    QMenu* ContextMenu() const { return contextMenu_.get(); }
    void SetRunClock(std::unique_ptr<RunClock> clock) { clock_ = std::move(clock); }

    // The window's version texts, shown by the About box.
    static inline const QString kVersionDate = QStringLiteral("2004 apr. 12");
    static inline const QString kVersionText = QStringLiteral("1.0.1.15/first");

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateWindow();
    void Initialize(const QString& documentPath);
    void OpenDocument(const QString& path);
    int HandleHostMessage(const HostMessage& message, bool& keepServing) override;
    int HandleRunError(int code, std::intptr_t position);
    void OnDirectKey(int key);
    void OnWorkerFinished();
    // Stops a run and waits for its worker, serving its requests meanwhile.
    void StopAndWaitForWorker();
    void PaintClient(QPainter& painter);
    void OnClientMousePress(const QPoint& point);
    void SyncHistoryToCombo();
    std::string EncodeCommand(const QString& text) const;
    void ClearRoom();
    void DefaultSizes();
    void ShowAbout();
    void ShowHelp(bool topicFinder);
    void LoadRoomCommand();
    void SaveRoomCommand();
    // The context menu rules for a right click at a point of the client area.
    bool ShowContextMenu(const QPoint& clientPoint, const QPoint& globalPoint);

    int fastMode_ = 0;
    std::string commandText_;
    CMainToolBar* toolBar_ = nullptr;
    QColor lightColour_;
    QColor darkColour_;
    CRoomView* roomView_ = nullptr;
    QRect commandFrame_;
    QRect directFrame_;
    ProgramDocument document_;
    int toolbarBottom_ = 0;
    int mode_ = -1;
    QPushButton* doItButton_ = nullptr;
    QComboBox* commandLine_ = nullptr;
    QLabel* labelX_ = nullptr;
    QLabel* labelY_ = nullptr;
    QLabel* labelCounter_ = nullptr;

    QWidget* client_ = nullptr;
    std::unique_ptr<CMainMenus> menus_;
    std::unique_ptr<ProgramCommands> programCommands_;
    std::unique_ptr<QMenu> contextMenu_;
    CommandHistory history_;
    RunChannel channel_;
    std::unique_ptr<CRunWorker> worker_;
    std::unique_ptr<RunClock> clock_;
    std::unique_ptr<CHelpWindow> helpWindow_;
    // The editor command the error dialog asked for, carried out once the run has ended.
    bool editAfterRun_ = false;
    // The window closes: the run's last requests are served without delays or dialogs.
    bool closing_ = false;
    int shownX_ = -1;
    int shownY_ = -1;
    int shownCounter_ = -1;
};
