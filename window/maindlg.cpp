#include "window/maindlg.h"

#include <QComboBox>
#include <QFileInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "base/appsettings.h"
#include "base/fileerrortext.h"
#include "base/resources.h"
#include "base/settingsstore.h"
#include "commands/commands.h"
#include "commands/helpcommands.h"
#include "commands/importcommands.h"
#include "commands/learnercommands.h"
#include "commands/mainmenus.h"
#include "commands/programcommands.h"
#include "commands/roomcommands.h"
#include "commands/settingscommand.h"
#include "commands/taskcommands.h"
#include "commands/toolbar.h"
#include "editor/editordlg.h"
#include "lang/keywords.h"
#include "prompts/prompts.h"
#include "run/runstate.h"
#include "run/windowmessage.h"
#include "views/importchoicedlg.h"
#include "window/clientarea.h"
#include "window/commandbar.h"
#include "window/mainlayout.h"
#include "window/positionbar.h"
#include "window/roomview.h"
#include "window/runsession.h"
#include "window/screenfit.h"
#include "window/startdocument.h"
#include "window/stopkeys.h"
#include "world/graphics.h"

using namespace command;

CMainDlg::CMainDlg(QWidget* parent) : CMainDlg(DocumentFromCommandLine(), parent) {}

CMainDlg::CMainDlg(const QString& documentPath, QWidget* parent)
    : QDialog(parent), document_(resources().String(102)) {
    CreateWindow();
    Initialize(documentPath);
}

CMainDlg::~CMainDlg() {
    session_->StopAndWait();
    SettingsStore store;
    commandBar_->SaveHistory(store);
    store.Flush();
    roomView_->Graphics().SetHost(nullptr);
}

void CMainDlg::CreateWindow() {
    setObjectName(QStringLiteral("mainWindow"));
    const QString caption = resources().DialogText(102, 0);
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Robik 3D for Win32") : caption);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setMinimumSize(kMinimumWidth, kMinimumHeight);

    const auto onCommand = [this](int id) { OnCommand(id); };
    menus_ = std::make_unique<CMainMenus>(this, onCommand);
    programCommands_ = std::make_unique<ProgramCommands>(document_, this);
    // F1 opens the help, as in every desktop program; the room view has no use for the key.
    auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
    connect(helpKey, &QShortcut::activated, this, [this] { OnCommand(kHelp); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus_->MenuBar());
    const auto runActive = [this] { return session_->Active(); };
    client_ = new ClientArea(this, {.runActive = runActive,
                                    .framePressed = [this](int mode) { SetMode(mode); },
                                    .onCommand = onCommand});
    layout->addWidget(client_);

    // The room view and its world come first: every later step may paint.
    roomView_ = new CRoomView(this, client_, runActive);
    CGraphics& graphics = roomView_->Graphics();
    graphics.Init();
    toolBar_ = new CMainToolBar(client_, onCommand);
    toolBar_->setGeometry(QRect(QPoint(4, 5), toolBar_->MaximumSize()));
    const int toolbarBottom = toolBar_->height() + 8;

    commandBar_ = std::make_unique<CommandBar>(client_, [this] { OnCommand(kDoIt); });
    positions_ = std::make_unique<PositionBar>(client_);
    client_->Attach(roomView_, commandBar_.get(), positions_.get(), toolbarBottom);
    setTabOrder(roomView_, commandBar_->DoItButton());
    setTabOrder(commandBar_->DoItButton(), commandBar_->Line());

    const auto repaint = [this] {
        client_->update();
        roomView_->update();
    };
    // An imported room: nothing before it can come back.
    const auto replaced = [this, repaint] {
        roomView_->History().Clear();
        repaint();
    };
    roomCommands_ = std::make_unique<RoomCommands>(graphics, roomView_->History(), this, repaint);
    importCommands_ = std::make_unique<ImportCommands>(
        graphics, document_, this,
        ImportCommands::Hooks{replaced, [this] { roomCommands_->RememberCells(); },
                              [this] { return AskImportChoice(this); },
                              [this] { OnCommand(kNewProgram); }});
    helpCommands_ = std::make_unique<HelpCommands>(this, graphics);
    settingsCommand_ = std::make_unique<SettingsCommand>(
        graphics, roomView_->History(), this,
        SettingsCommand::Hooks{.roomRebuilt = [this] { roomCommands_->RememberCells(); },
                               .repaint = repaint,
                               .loadKeywordTable = [this] { LoadKeywordTable(); }});
    session_ = std::make_unique<RunSession>(
        this, graphics, document_.Text(),
        RunSession::Hooks{
            .setMode = [this](int mode) { SetMode(mode); },
            .showRunning =
                [this](bool running) {
                    commandBar_->ShowRunning(running);
                    learner_->RunShown(running);
                },
            .repaint = [this] { roomView_->InvalidateDirty(); },
            .refreshPositions = [this] { RefreshPositions(); },
            .setEditPosition = [this](int offset) { editPosition_ = offset; },
            .editAfterRun = [this] { OnCommand(kEditProgram); },
            .showHelp = [this](const QString& anchor) { helpCommands_->OnHelpAt(anchor); }});
    stopKeys_ = std::make_unique<StopKeys>(this, *session_);
    learner_ = std::make_unique<LearnerCommands>(
        LearnerCommands::Parts{.window = this,
                               .roomView = *roomView_,
                               .session = *session_,
                               .menus = *menus_,
                               .onCommand = onCommand,
                               .refreshPositions = [this] { RefreshPositions(); }});
    roomView_->SetRoomReplaced([this] { RefreshPositions(); });
    taskCommands_ = std::make_unique<TaskCommands>(
        this, *roomView_,
        TaskCommands::Hooks{.programText = [this] { return document_.Text(); },
                            .programName = [this] { return document_.DocumentName(); },
                            .keywords = [] { return keywordTable(); },
                            // The room belongs to a run while it goes.
                            .loadRoom =
                                [this](const RoomData& room) {
                                    if (!session_->Active()) {
                                        roomCommands_->PutRoom(room);
                                    }
                                }});

    // Room for the scene with the frames, captions, menu bar and command line around it; the
    // whole frame stays on the screen, and a scene too big for it is cut with its floor in view.
    const QSize clientSize =
        StartSize(QSize(graphics.GetSceneWidth(), graphics.GetSceneHeight()), toolbarBottom,
                  client_->LineHeight(), commandBar_->Line()->sizeHint().height());
    new ScreenFit(*this, clientSize + QSize(0, menus_->MenuBar()->sizeHint().height()));
    this->layout()->activate();
}

void CMainDlg::Initialize(const QString& documentPath) {
    // 1.
    setWindowIcon(resources().Icon(145));
    // 2.
    client_->SetFrameColours(palette().color(QPalette::Button));
    // 3.
    client_->PlaceCommandBar(client_->width(), client_->height());
    SetMode(kModeDirect);
    client_->Layout(client_->width(), client_->height());
    ShowPositions(appSettings().ShowPositionBar != 0);
    client_->update();
    // 4.
    commandBar_->LoadHistory(SettingsStore(), appSettings().MaxListCount);
    // 5. The document starts new and empty.
    editPosition_ = 0;
    // 6.
    LoadKeywordTable();
    // 7.
    OpenDocument(documentPath);
    // 8.
    roomView_->Graphics().SetHost(this);
    roomView_->Graphics().counter = 0;
    RefreshPositions();
}

void CMainDlg::OpenDocument(const QString& path) {
    switch (StartDocumentKind(path)) {
        case StartDocument::Room:
            roomCommands_->LoadRoom(path);
            break;
        case StartDocument::Program:
            LoadProgramFile(path, QFileInfo(path).fileName());
            break;
        case StartDocument::None:
            break;
    }
}

void CMainDlg::LoadKeywordTable() {
    const AppSettings& settings = appSettings();
    LoadKeywordTableFrom(ModuleDir(), settings.DirToRLDFiles, settings.RLDFile);
}

bool CMainDlg::LoadProgramFile(const QString& path, const QString& name) {
    const FileResult<void> result = document_.LoadProgramFile(path, name);
    if (!result) {
        prompts().Message(this, FileErrorText(result.error()), FileErrorCaption(result.error()),
                          Prompts::Icon::Error, Prompts::Buttons::Ok);
    }
    return static_cast<bool>(result);
}

void CMainDlg::SetMode(int mode) {
    if (mode == mode_) {
        return;
    }
    mode_ = mode;
    // Any other mode is only stored.
    if (mode == kModeDirect || mode == kModeCommandLine || mode == kModeRunning) {
        // While running, the Do-it button stays enabled as the stop button.
        commandBar_->SetEnabled(mode == kModeCommandLine, mode != kModeDirect);
        toolBar_->setEnabled(mode != kModeRunning);
        menus_->EnableTopLevel(mode != kModeRunning);
        if (mode == kModeDirect) {
            roomView_->setFocus(Qt::OtherFocusReason);
        } else if (mode == kModeCommandLine) {
            commandBar_->Line()->setFocus(Qt::OtherFocusReason);
        }
    }
    client_->ShowMode(mode);
    roomView_->update();
}

bool CMainDlg::event(QEvent* event) {
    switch (static_cast<int>(event->type())) {
        case WM_SET_MODE:
            // The room view's requests; the worker's own mode changes come through the channel.
            if (!session_->Active()) {
                SetMode(static_cast<CWindowMessage*>(event)->wparam);
            }
            return true;
        case WM_DIRECT_KEY:
            session_->StartKeyCommand(static_cast<CWindowMessage*>(event)->wparam);
            return true;
        case WM_COUNTER_CHANGED:
            RefreshPositions();
            return true;
        default:
            return QDialog::event(event);
    }
}

void CMainDlg::DoIt() {
    // 1. A run that is still winding down counts as active: the button is its stop button.
    if (session_->Running() || session_->Active()) {
        session_->RequestStop();
        return;
    }
    // 2., 3.
    const QString text = commandBar_->TakeLine(appSettings().MaxListCount);
    // 4.
    session_->SetCommandLine(text);
    // 5. A ">" line carries out its command at once, as if chosen from the menu.
    if (text.startsWith(u'>')) {
        if (const std::optional<int> command = ShortcutCommand(text)) {
            OnCommand(*command);
        }
    } else if (!text.isEmpty()) {
        session_->StartRun(kModeCommandLine);
    }
}

void CMainDlg::ShowPositions(bool show) {
    positions_->ShowPositions(show);
    menus_->SetChecked(kShowPositions, show);
}

void CMainDlg::RefreshPositions() {
    positions_->RefreshPositions(roomView_->Graphics());
}

void CMainDlg::OnCommand(int id) {
    if (!IsCommandAvailable(id, session_->Active())) {
        return;
    }
    switch (id) {
        case kDoIt:
            DoIt();
            break;
        case kLoadRoom:
            roomCommands_->OnLoad();
            break;
        case kSaveRoom:
            roomCommands_->OnSave();
            break;
        case kAbout:
            helpCommands_->OnAbout(kVersionText, kVersionDate);
            break;
        case kExit:
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            break;
        case kClearRoom:
            roomCommands_->OnClear();
            break;
        case kDefaultSizes:
            roomCommands_->OnDefaultSizes();
            break;
        case kImport:
            importCommands_->OnImportRoom();
            break;
        case kExport:
            importCommands_->OnExportRoom();
            break;
        case kImportProject:
            importCommands_->OnImportProject();
            break;
        case kShowPositions:
            ShowPositions(1 - appSettings().ShowPositionBar != 0);
            break;
        case kResetCounter:
            roomView_->Graphics().counter = 0;
            RefreshPositions();
            break;
        case kLoadProgram:
            programCommands_->OnLoad();
            break;
        case kAppendProgram:
            programCommands_->OnLoadAppend();
            break;
        case kSaveProgram:
            programCommands_->OnSave();
            break;
        case kSaveProgramAs:
            programCommands_->OnSaveAs();
            break;
        case kNewProgram:
            programCommands_->OnNew();
            break;
        case kEditProgram:
            RunProgramEditor(this, document_, keywordTable(), resources(), prompts(),
                             editPosition_);
            // Only the opening asked for by a run error starts at the error.
            editPosition_ = 0;
            break;
        case kSettings:
            settingsCommand_->OnSettings();
            break;
        case kHelp:
        case kHelpTopics:
            helpCommands_->OnHelp(id == kHelpTopics);
            break;
        case kOpenTask:
            taskCommands_->OnOpenTask();
            break;
        case kCheckTask:
            taskCommands_->OnCheckTask();
            break;
        default:
            learner_->OnCommand(id);
            break;
    }
}

void CMainDlg::reject() {
    // A run reads the program in place and the room is served on this thread; saving only reads
    // them, so the run may go on until the learner has decided.
    if (!programCommands_->MaySaveBeforeClose() || !roomCommands_->MaySaveBeforeClose()) {
        return;
    }
    session_->StopAndWait();
    taskCommands_->Close();
    helpCommands_->Close();
    QDialog::reject();
}
