/*
 * Builds the main window, joins its parts by references and callbacks, and runs the closing
 * procedure. Construction makes the parts, then registers their commands, then applies the
 * settings and opens the start document. From then on a command id travels through OnCommand and
 * the replay's Route to the router, which looks up the registered handler. Mode changes from the
 * frames, the room view and the run session meet in SetMode, and messages to the window arrive in
 * event(). Callbacks read the members when they are called, because several name parts that are
 * made further down; the order of steps in CreateWindow therefore matters.
 */
#include "window/maindlg.h"

#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/accessibletext.h"
#include "base/appsettings.h"
#include "base/fileerrortext.h"
#include "base/resources.h"
#include "base/settingsstore.h"
#include "commands/commandkeys.h"
#include "commands/commands.h"
#include "commands/helpcommands.h"
#include "commands/importcommands.h"
#include "commands/keywordtranslationcommand.h"
#include "commands/learnercommands.h"
#include "commands/mainmenus.h"
#include "commands/programcommands.h"
#include "commands/replaycommands.h"
#include "commands/roomcommands.h"
#include "commands/settingscommand.h"
#include "commands/taskcardcommand.h"
#include "commands/taskcommands.h"
#include "commands/taskmakercommands.h"
#include "commands/toolbar.h"
#include "commands/viewcommands.h"
#include "editor/editordlg.h"
#include "lang/keywords.h"
#include "prompts/prompts.h"
#include "run/recordedrun.h"
#include "run/runstate.h"
#include "run/windowmessage.h"
#include "views/importchoicedlg.h"
#include "views/roomwordsdlg.h"
#include "views/taskwindow.h"
#include "window/clientarea.h"
#include "window/commandbar.h"
#include "window/commandlinewords.h"
#include "window/doitcommand.h"
#include "window/mainlayout.h"
#include "window/positionbar.h"
#include "window/recorder.h"
#include "window/replaykeys.h"
#include "window/roomspeaker.h"
#include "window/roomview.h"
#include "window/runsession.h"
#include "window/screenfit.h"
#include "window/startdocument.h"
#include "window/stopkeys.h"
#include "window/windowcycle.h"
#include "world/graphics.h"
#include "world/roomwords.h"

using namespace command;

namespace {

// The same number as kNewProgramName, but this one is looked up with DialogText and the other with
// String, so the two can change independently.
constexpr int kMainDialog = 102;
// The document name of a program not yet saved.
constexpr int kNewProgramName = 102;
constexpr int kWindowIcon = 145;
// The floor grid's axis letters.
constexpr int kGridAxisX = 695;
constexpr int kGridAxisY = 696;

}  // namespace

// Delegates, so that both constructors go through the same three steps.
CMainDlg::CMainDlg(QWidget* parent) : CMainDlg(DocumentFromCommandLine(), parent) {}

// The router's test captures this and reads session_ at each call. It is built before session_ in
// member order, and the null check covers the time until CreateWindow makes the session.
CMainDlg::CMainDlg(const QString& documentPath, QWidget* parent)
    : QDialog(parent),
      document_(resources().String(kNewProgramName)),
      router_([this] { return session_ != nullptr && session_->Active(); }) {
    // The order is fixed: RegisterCommands dereferences the parts that CreateWindow makes, and
    // Initialize loads files and sets menu ticks through them.
    CreateWindow();
    RegisterCommands();
    Initialize(documentPath);
}

CMainDlg::~CMainDlg() {
    // The run is stopped before any member is destroyed, because its hooks call the command bar,
    // the learner and replay commands and the speaker. reject() stops it too; this call covers a
    // window destroyed without passing through there.
    session_->StopAndWait();
    SettingsStore store;
    commandBar_->SaveHistory(store);
    store.Flush();
    // The world must not tell a window that is being destroyed of counter changes, so the host set
    // in Initialize is taken back.
    roomView_->Graphics().SetHost(nullptr);
}

void CMainDlg::CreateWindow() {
    setObjectName(QStringLiteral("mainWindow"));
    const QString caption = resources().DialogText(kMainDialog, 0);
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Robik 3D for Win32") : caption);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setMinimumSize(kMinimumWidth, kMinimumHeight);

    // Shared by the menus, the keys, the toolbar and other parts. OnCommand dereferences
    // replayCommands_, which is made near the end of this method, so no part may send a command
    // while it is being built.
    const auto onCommand = [this](int id) { OnCommand(id); };
    menus_ = std::make_unique<CMainMenus>(this, onCommand);
    programCommands_ = std::make_unique<ProgramCommands>(document_, this);
    AddCommandKeys(*this, onCommand);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus_->MenuBar());
    // Handed out before the session exists, so it looks up session_ at each call. It has no null
    // check: it may be called only after the session is made below.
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
    // The toolbar starts at y = 5, so this lies 3 pixels below its lower edge: a toolbar 30 high
    // ends at 35 and gives 38. Both the client area and StartSize work from this value.
    const int toolbarBottom = toolBar_->height() + 8;

    // The button sends kDoIt through OnCommand like a menu entry, so the replay's routing applies
    // to it as well.
    commandBar_ = std::make_unique<CommandBar>(client_, [this] { OnCommand(kDoIt); });
    positions_ = std::make_unique<PositionBar>(client_);
    client_->Attach(roomView_, commandBar_.get(), positions_.get(), toolbarBottom);
    // Tab goes from the room view to the button and then to the command line, whatever order the
    // widgets were created in.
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
    // These hooks are given by position, without names, so their order must follow the order of
    // the fields in ImportCommands::Hooks.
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
    lastRun_ = std::make_unique<RecordedRun>();
    // Several hooks use parts that are made further down. showRunning and stepWaiting do so
    // unchecked and rely on no run starting before CreateWindow has finished.
    session_ = std::make_unique<RunSession>(
        this, graphics, document_.Text(),
        RunSession::Hooks{
            .setMode = [this](int mode) { SetMode(mode); },
            .showRunning =
                [this](bool running) {
                    commandBar_->ShowRunning(running);
                    learner_->RunShown(running);
                    replayCommands_->RunShown(running);
                    // The refreshPositions hook below also reaches the speaker's Tell, so the
                    // speaker has to know whether a run is going.
                    speaker_->SetQuiet(running);
                },
            .repaint = [this] { roomView_->InvalidateDirty(); },
            .refreshPositions = [this] { RefreshPositions(); },
            .openEditorAt = [this](int offset) { programCommands_->OnEdit(offset); },
            .showHelp = [this](const QString& anchor) { helpCommands_->OnHelpAt(anchor); },
            .roomWanted =
                [this] {
                    // The replay commands are made last of the command parts; the check covers a
                    // call that comes before that.
                    if (replayCommands_ != nullptr) {
                        replayCommands_->Leave();
                    }
                },
            .stepWaiting = [this](bool waiting) { replayCommands_->StepWaiting(waiting); }});
    // The session gets a bare pointer. lastRun_ is declared before session_ in the class and is
    // therefore destroyed after it; swapping the two members would leave the session with a
    // dangling pointer.
    session_->SetRecording(lastRun_.get());
    stopKeys_ = std::make_unique<StopKeys>(this, *session_);
    doIt_ = std::make_unique<DoItCommand>(*commandBar_, *session_, onCommand);
    // The learner and the replay commands need each other: the learner reports its run view to the
    // replay, and the replay opens that view through the learner. The learner is made first, so
    // its two run view hooks check for a missing replay.
    learner_ = std::make_unique<LearnerCommands>(
        LearnerCommands::Parts{.window = this,
                               .roomView = *roomView_,
                               .session = *session_,
                               .menus = *menus_,
                               .onCommand = onCommand,
                               .refreshPositions = [this] { RefreshPositions(); },
                               .runViewShown =
                                   [this](CRunView& view) {
                                       if (replayCommands_ != nullptr) {
                                           replayCommands_->RunViewShown(view);
                                       }
                                   },
                               .runViewHidden =
                                   [this] {
                                       if (replayCommands_ != nullptr) {
                                           replayCommands_->RunViewClosed();
                                       }
                                   }});
    // Set before the speaker exists, which is one reason why RefreshPositions tests speaker_ for
    // null.
    roomView_->SetRoomReplaced([this] { RefreshPositions(); });
    speaker_ = std::make_unique<RoomSpeaker>(*roomView_, LoadRoomWordsTexts(resources()),
                                             resources().String(kRoomKeysString));
    roomView_->SetDirectChange([this] { speaker_->Tell(); });
    new WindowCycle(*this);
    taskCommands_ = std::make_unique<TaskCommands>(
        this, *roomView_,
        TaskCommands::Hooks{.programText = [this] { return document_.Text(); },
                            .programName = [this] { return document_.DocumentName(); },
                            .keywords = [] { return keywordTable(); },
                            // The room belongs to a run while it goes.
                            .loadRoom =
                                [this](const RoomData& room) {
                                    // During a run the request is dropped without a message.
                                    // Otherwise the replay is left first, so that PutRoom replaces
                                    // the real room and not a state shown by the replay.
                                    if (!session_->Active()) {
                                        replayCommands_->Leave();
                                        roomCommands_->PutRoom(room);
                                    }
                                },
                            .viewRotation = [this] { return roomView_->Rotation(); }});
    // The floor grid's letters and the tooltip of its cells.
    roomView_->Graphics().SetGridAxisNames(resources().String(kGridAxisX),
                                           resources().String(kGridAxisY));
    roomView_->SetCellTipTexts(LoadCellTipTexts(resources()));
    viewCommands_ = std::make_unique<ViewCommands>(ViewCommands::Parts{
        .roomView = *roomView_, .menus = *menus_, .turned = [this](int quarterTurns) {
            // Without a task window the turn is not passed on; the viewRotation hook above gives
            // the task commands the current rotation whenever they ask.
            if (TaskWindow* tasks = taskCommands_->Window()) {
                tasks->SetViewRotation(quarterTurns);
            }
        }});
    taskMaker_ = std::make_unique<TaskMakerCommands>(
        this, graphics, *taskCommands_,
        TaskMakerCommands::Hooks{.programText = [this] { return document_.Text(); },
                                 .programName = [this] { return document_.DocumentName(); }});
    taskCard_ = std::make_unique<TaskCardCommand>(this, *taskCommands_);
    // Made after the learner, the session, the menus and the last run, because it takes references
    // to them or calls them through its hooks.
    replayCommands_ =
        std::make_unique<ReplayCommands>(ReplayCommands::Parts{.roomView = *roomView_,
                                                               .session = *session_,
                                                               .menus = *menus_,
                                                               .run = *lastRun_,
                                                               .showRunView =
                                                                   [this] {
                                                                       // The view is opened before it is asked for, so the
                                                                       // replay gets the view as it stands after opening.
                                                                       learner_->OpenRunView();
                                                                       return learner_->RunView();
                                                                   },
                                                               .roomShown =
                                                                   [this] {
                                                                       roomView_->InvalidateDirty();
                                                                       RefreshPositions();
                                                                   }});
    new ReplayKeys(*roomView_,
                   [this](const QKeyEvent& key) { return replayCommands_->RoomKey(key); });

    // Help while writing: the program's keywords in another language, direct moves recorded
    // into the command line, and the command line's completions.
    translation_ = std::make_unique<KeywordTranslationCommand>(KeywordTranslationCommand::Parts{
        .window = this,
        .document = document_,
        .keywords = []() -> const KeywordTable& { return keywordTable(); },
        .languageFolder = [] { return ModuleDir() + u'/' + appSettings().DirToRLDFiles + u'/'; }});
    // The spellings come from a function and not from a fixed list, because the settings command
    // can load another keyword table while the window is open.
    recorder_ = std::make_unique<Recorder>(*commandBar_->Line(),
                                           [] { return ShownSpellings(keywordTable()); });
    // A move is recorded by its keyword number with an empty word; the direct keys in event() do
    // the opposite, with keyword -1 and the word filled in.
    roomView_->SetDirectMove(
        [this](int keyword) { recorder_->Record({.keyword = keyword, .word = QString()}); });
    commandLineWords_ = std::make_unique<CommandLineWords>();
    // The program text and the keyword table are read anew for each completion, so edits and a
    // change of keyword language take effect at once.
    commandBar_->SetCompletionSource([this](QStringView prefix) {
        return commandLineWords_->Candidates(prefix, document_.Text(), keywordTable());
    });

    // Room for the scene with the frames, captions, menu bar and command line around it; the
    // whole frame stays on the screen, and a scene too big for it is cut with its floor in view.
    const QSize clientSize =
        StartSize(QSize(graphics.GetSceneWidth(), graphics.GetSceneHeight()), toolbarBottom,
                  client_->LineHeight(), commandBar_->Line()->sizeHint().height());
    // StartSize covers the client area alone. The menu bar lies above it in the same layout, so
    // its height is added here.
    new ScreenFit(*this, clientSize + QSize(0, menus_->MenuBar()->sizeHint().height()));
    // The layout is applied now instead of when the window is first shown: Initialize reads the
    // client area's width and height to place the command bar and the frames, and needs the real
    // ones.
    this->layout()->activate();
}

// Fills the router. Commands that act on the window itself get their handlers here; the other
// parts add their own. All parts must exist by now, since each is dereferenced unchecked.
void CMainDlg::RegisterCommands() {
    doIt_->Register(router_);
    // The close is queued, so the command's handler has returned to the event loop before the
    // window starts to close. QDialog then calls reject(), where the save questions can still keep
    // the window open.
    router_.Register(
        kExit, [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); });
    // The subtraction binds before the comparison: a stored 1 gives 0 and hides the labels, a
    // stored 0 gives 1 and shows them.
    router_.Register(kShowPositions,
                     [this] { ShowPositions(1 - appSettings().ShowPositionBar != 0); });
    // The label is rewritten only in RefreshPositions, hence the call after the counter is set.
    router_.Register(kResetCounter, [this] {
        roomView_->Graphics().counter = 0;
        RefreshPositions();
    });
    // Only the opening asked for by a run error starts at the error.
    router_.Register(kEditProgram, [this] { programCommands_->OnEdit(0); });
    // Uses the speaker's texts, so the dialog and the spoken words describe the room in the same
    // wording.
    router_.Register(kTellRoom, [this] {
        CRoomWordsDlg words(DescribeRoom(roomView_->Graphics(), speaker_->Texts()), this);
        prompts().ExecDialog(words);
    });
    translation_->Register(router_);
    menus_->MakeCheckable(kRecording);
    // The tick is set from the recorder's state after the switch, not from the expected one, so
    // the menu shows what the recorder really does.
    router_.Register(kRecording, [this] {
        recorder_->SetOn(!recorder_->On());
        menus_->SetChecked(kRecording, recorder_->On());
    });
    programCommands_->Register(router_);
    roomCommands_->Register(router_);
    importCommands_->Register(router_);
    helpCommands_->Register(router_, kVersionText, kVersionDate);
    settingsCommand_->Register(router_);
    learner_->Register(router_);
    taskCommands_->Register(router_);
    taskMaker_->Register(router_);
    taskCard_->Register(router_);
    replayCommands_->Register(router_);
    viewCommands_->Register(router_);
}

// Brings the finished parts into their starting state. The world's host is set after the document
// is opened, so loading a room sends the window no counter messages.
void CMainDlg::Initialize(const QString& documentPath) {
    setWindowIcon(resources().Icon(kWindowIcon));
    client_->SetFrameColours(palette().color(QPalette::Button));
    client_->PlaceCommandBar(client_->width(), client_->height());
    // mode_ starts at -1, so this first call is not taken for a repeat and sets the enabled parts
    // and the focus.
    SetMode(kModeDirect);
    client_->Layout(client_->width(), client_->height());
    // Any stored value but 0 shows the labels. ShowPositions writes back 1 or 0, which matters
    // because PositionBar::PopupAt compares the setting with exactly 1.
    ShowPositions(appSettings().ShowPositionBar != 0);
    client_->update();
    commandBar_->LoadHistory(SettingsStore(), appSettings().MaxListCount);
    LoadKeywordTable();
    OpenDocument(documentPath);
    // The world tells the window of counter changes only once the start is over.
    roomView_->Graphics().SetHost(this);
    // Whatever the opened document did to the counter, the window starts with zero.
    roomView_->Graphics().counter = 0;
    RefreshPositions();
}

// A path that is neither a room nor a program opens nothing, which also covers a start without a
// document.
void CMainDlg::OpenDocument(const QString& path) {
    const StartDocument kind = StartDocumentKind(path);
    if (kind == StartDocument::Room) {
        roomCommands_->LoadRoom(path);
    } else if (kind == StartDocument::Program) {
        // The program is named by the last part of its path: "/home/ann/walk.txt" gives
        // "walk.txt".
        LoadProgramFile(path, QFileInfo(path).fileName());
    }
}

// Reads the folder and file from the settings at each call, so the settings command can call it
// again after a change.
void CMainDlg::LoadKeywordTable() {
    const AppSettings& settings = appSettings();
    LoadKeywordTableFrom(ModuleDir(), settings.DirToRLDFiles, settings.RLDFile);
}

bool CMainDlg::LoadProgramFile(const QString& path, const QString& name) {
    return programCommands_->LoadFile(path, name);
}

// Command line mode enables both the line and the button, running mode the button alone, direct
// mode neither. The toolbar and the top-level menus are off only while running. A repeated mode
// returns at once and leaves the focus where it is.
void CMainDlg::SetMode(int mode) {
    if (mode == mode_) {
        return;
    }
    // Stored before any widget changes, so code that reacts to the new focus or enabled state
    // already sees the new mode, and a nested call for the same mode ends above.
    mode_ = mode;
    // Any other mode is only stored.
    if (mode == kModeDirect || mode == kModeCommandLine || mode == kModeRunning) {
        // While running, the Do-it button stays enabled as the stop button.
        commandBar_->SetEnabled(mode == kModeCommandLine, mode != kModeDirect);
        toolBar_->setEnabled(mode != kModeRunning);
        menus_->EnableTopLevel(mode != kModeRunning);
        // The focus moves after the enabling, because Qt gives no keyboard focus to a disabled
        // widget. Running mode moves no focus here.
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
    // Compared as int, because the window's own message numbers are not among the enumerators of
    // QEvent::Type.
    switch (static_cast<int>(event->type())) {
        case WM_SET_MODE:
            // The room view's requests; the worker's own mode changes come through the channel.
            if (!session_->Active()) {
                SetMode(static_cast<CWindowMessage*>(event)->wparam);
            }
            // A request dropped during a run also counts as handled and does not go on to QDialog.
            return true;
        case WM_DIRECT_KEY:
            // A direct key has no keyword number, so -1 is recorded with the character between
            // underscores: wparam 65 gives "_A_".
            recorder_->Record({.keyword = -1,
                               .word = QStringLiteral("_%1_").arg(
                                   QChar(static_cast<CWindowMessage*>(event)->wparam))});
            session_->StartKeyCommand(static_cast<CWindowMessage*>(event)->wparam);
            return true;
        case WM_COUNTER_CHANGED:
            RefreshPositions();
            return true;
        default:
            return QDialog::event(event);
    }
}

// Keeps three things in step: the labels, the stored setting, which PositionBar writes, and the
// tick in the menu.
void CMainDlg::ShowPositions(bool show) {
    positions_->ShowPositions(show);
    menus_->SetChecked(kShowPositions, show);
}

void CMainDlg::RefreshPositions() {
    positions_->RefreshPositions(roomView_->Graphics());
    // Callbacks that end here are handed out in CreateWindow before the speaker is made.
    if (speaker_ != nullptr) {
        speaker_->Tell();
    }
}

void CMainDlg::OnCommand(int id) {
    // Route sees the id first, and the id it returns is the one dispatched, so the replay can put
    // another command in place of the one asked for.
    router_.Dispatch(replayCommands_->Route(id));
}

// QDialog comes here when the window is closed and for its own Escape key. Returning without
// calling the base method keeps the window open.
void CMainDlg::reject() {
    // The room asked about is the real one, not a state of the replay.
    replayCommands_->Leave();
    // A run reads the program in place and the room is served on this thread; saving only reads
    // them, so the run may go on until the learner has decided.
    if (!programCommands_->MaySaveBeforeClose() || !roomCommands_->MaySaveBeforeClose()) {
        // A refusal at the program's question skips the room's question. The run goes on, but the
        // replay has already been left.
        return;
    }
    // The run ends before the windows close, so its hooks find the parts they call still in use.
    session_->StopAndWait();
    taskCommands_->Close();
    helpCommands_->Close();
    QDialog::reject();
}
