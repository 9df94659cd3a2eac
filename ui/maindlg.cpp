/*
 * Runs the main window: it lays out the room, command line and labels, carries out commands from
 * the menus, tool bar and typed shortcuts, and starts a worker thread for each run. The worker's
 * requests arrive through channel_ and are answered in the window's own thread by
 * HandleHostMessage, so the room and the widgets are changed from there. A run is asked to stop by
 * clearing runState().running, but it counts as active until its thread has finished and worker_
 * is dropped. While worker_ is set, commands that would touch the program, the command text, the
 * keyword table or the room are refused.
 */
#include "ui/maindlg.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include "base/appsettings.h"
#include "base/resources.h"
#include "base/settingsstore.h"
#include "base/textcodec.h"
#include "lang/host.h"
#include "lang/keywords.h"
#include "lang/runerrors.h"
#include "ui/aboutdlg.h"
#include "ui/helpwindow.h"
#include "run/hostrequest.h"
#include "ui/mainlayout.h"
#include "ui/menus/contextmenus.h"
#include "ui/menus/mainmenus.h"
#include "ui/menus/programcommands.h"
#include "ui/menus/toolbar.h"
#include "ui/prompts/prompts.h"
#include "ui/roomview.h"
#include "ui/runerrordlg.h"
#include "run/runworker.h"
#include "run/windowmessage.h"
#include "world/files/roomfile.h"
#include "world/graphics.h"

namespace {

constexpr int kDialog = 102;
// The longest stretch of requests served before the window goes back to its event loop, so it
// paints and the stop button is honoured while a run goes at full speed.
constexpr auto kServeSlice = std::chrono::milliseconds(10);

// The numbers passed to OnCommand. 1000 is also the id under which the button's caption is read
// from the dialog's resources.
enum Command : int {
    kCmdDoIt = 1000,
    kCmdLoadRoom = 32786,
    kCmdSaveRoom = 32788,
    kCmdLoadProgram = 32789,
    kCmdSaveProgram = 32790,
    kCmdSaveProgramAs = 32791,
    kCmdNewProgram = 32792,
    kCmdEditProgram = 32793,
    kCmdAbout = 32795,
    kCmdSettings = 32796,
    kCmdAppendProgram = 32797,
    kCmdExit = 32798,
    kCmdClearRoom = 32799,
    kCmdDefaultSizes = 32800,
    kCmdShowPositions = 32801,
    kCmdResetCounter = 32802,
    kCmdImport = 32805,
    kCmdExport = 32806,
    kCmdImportProject = 32807,
    kCmdHelp = 32808,
    kCmdHelpTopics = 32809,
};

// Works on a copy, so the format can be used again. "X: %d" with 3 gives "X: 3", and a format
// without the mark comes back unchanged.
QString WithNumber(const QString& format, int value) {
    QString text = format;
    return text.replace(QStringLiteral("%d"), QString::number(value));
}

// The labels keep their fixed pixel sizes; a text wider than its label is drawn in a smaller
// font instead of being cut, so a large counter stays readable.
void SetFittingText(QLabel& label, const QString& text, const QFont& normal) {
    QFont font = normal;
    // Each call starts from the normal size, so a shorter text gets its full size back. For a font
    // set in pixels pointSizeF() is -1, and the loop below is then skipped.
    qreal size = normal.pointSizeF();
    // From 9 points it tries 8.5, 8 and so on down to 6, where it stops even if the text is still
    // too wide.
    while (size > 6 && QFontMetrics(font).horizontalAdvance(text) > label.width()) {
        size -= 0.5;
        font.setPointSizeF(size);
    }
    label.setFont(font);
    label.setText(text);
}

// The first argument that is not an option (a test runner's or the platform's).
QString DocumentFromCommandLine() {
    const QStringList arguments = QCoreApplication::arguments();
    // Argument 0 is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(u'-')) {
            return arguments[i];
        }
    }
    return QString();
}

}  // namespace

CMainDlg::CMainDlg(QWidget* parent) : CMainDlg(DocumentFromCommandLine(), parent) {}

CMainDlg::CMainDlg(const QString& documentPath, QWidget* parent)
    : QDialog(parent),
      document_(resources().String(102)),
      channel_(this),
      clock_(MakeSystemClock()) {
    // CreateWindow must come first: Initialize lays out the widgets it makes and may load a room
    // into the world behind roomView_.
    CreateWindow();
    Initialize(documentPath);
}

CMainDlg::~CMainDlg() {
    // Set before the wait, so that a run error met while the run winds down opens no dialog and
    // the remaining steps are not delayed. The wait itself still serves requests that use the room
    // and the widgets, so it has to come before anything is taken apart.
    closing_ = true;
    StopAndWaitForWorker();
    SettingsStore store;
    history_.Save(store);
    store.Flush();
    // From here on the world must not send notices to a window that is going away.
    Graphics().SetHost(nullptr);
    // Cleared only if it still points here, so that another window's entry is left alone.
    if (runState().hostWindow == this) {
        runState().hostWindow = nullptr;
    }
}

// The world is reached through the room view, so this may be called only after CreateWindow has
// made roomView_.
CGraphics& CMainDlg::Graphics() {
    return roomView_->Graphics();
}

QLabel* CMainDlg::PositionLabel(int id) const {
    switch (id) {
        case 1075:
            return labelX_;
        case 1076:
            return labelY_;
        case 1077:
            return labelCounter_;
        default:
            return nullptr;
    }
}

void CMainDlg::CreateWindow() {
    const ResourceSource& res = resources();
    setObjectName(QStringLiteral("mainWindow"));
    const QString caption = res.DialogText(kDialog, 0);
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Robik 3D for Win32") : caption);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setMinimumSize(kMinimumWidth, kMinimumHeight);

    // Menus and tool bar share this one callback, so a command behaves the same from both and
    // meets the same check against an active run.
    const auto onCommand = [this](int id) { OnCommand(id); };
    menus_ = std::make_unique<CMainMenus>(this, onCommand);
    programCommands_ = std::make_unique<ProgramCommands>(document_, this);
    // F1 opens the help, as in every desktop program; the room view has no use for the key.
    auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
    connect(helpKey, &QShortcut::activated, this, [this] { OnCommand(kCmdHelp); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus_->MenuBar());
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    layout->addWidget(client_);

    // The room view and its world come first: every later step may paint.
    roomView_ = new CRoomView(this, client_, [this] { return RunActive(); });
    Graphics().Init();
    toolBar_ = new CMainToolBar(client_, onCommand);
    toolBar_->setGeometry(QRect(QPoint(4, 5), toolBar_->MaximumSize()));
    // A button offers what its menu item offers: commands still to come stay grey on both.
    for (QAction* button : toolBar_->actions()) {
        if (const QAction* item = menus_->Action(button->data().toInt())) {
            button->setEnabled(item->isEnabled());
        }
    }
    // The tool bar starts at y 5, so a height of 30 gives 38, three pixels below its end at 35.
    // PaintClient draws the lower separator there, and the layout gets the value as the bottom of
    // the tool bar area.
    toolbarBottom_ = toolBar_->height() + 8;

    doItButton_ = new QPushButton(res.DialogText(kDialog, 1000), client_);
    doItButton_->setObjectName(QStringLiteral("doIt"));
    // Being the default button, it is also pressed by Enter, so a typed command can be started
    // from the keyboard.
    doItButton_->setDefault(true);
    connect(doItButton_, &QPushButton::clicked, this, [this] { OnCommand(kCmdDoIt); });

    commandLine_ = new QComboBox(client_);
    commandLine_->setObjectName(QStringLiteral("commandLine"));
    commandLine_->setEditable(true);
    // The list is filled from history_ alone by SyncHistoryToCombo. The box must therefore not
    // insert entries by itself, and without a completer it leaves the typed text as it is.
    commandLine_->setInsertPolicy(QComboBox::NoInsert);
    commandLine_->setCompleter(nullptr);
    commandLine_->setMaxVisibleItems(16);

    auto makeLabel = [&](int id) {
        auto* label = new QLabel(res.DialogText(kDialog, id), client_);
        label->setObjectName(QStringLiteral("label%1").arg(id));
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    labelX_ = makeLabel(1075);
    labelY_ = makeLabel(1076);
    labelCounter_ = makeLabel(1077);

    setTabOrder(roomView_, doItButton_);
    setTabOrder(doItButton_, commandLine_);

    // Installed on the application and not just on client_, because eventFilter also has to see
    // keys and mouse presses meant for child widgets.
    qApp->installEventFilter(this);

    // Room for the default room's scene with the frames, captions and command line around it.
    const int lineHeight = LineHeight();
    const int comboHeight = commandLine_->sizeHint().height();
    QSize size(std::max(kMinimumWidth, Graphics().GetSceneWidth() + 40),
               std::max(kMinimumHeight, Graphics().GetSceneHeight() + toolbarBottom_ +
                                            2 * lineHeight + comboHeight + 60));
    // A big room's scene is cut rather than the window pushed off the screen.
    if (const QScreen* display = screen()) {
        // The minimum size is applied last, so it wins even on a screen smaller than that.
        size = size.boundedTo(display->availableGeometry().size()).expandedTo(minimumSize());
    }
    resize(size);
    // Gives client_ its final size now, before the window is shown. Initialize reads that width
    // and height straight away.
    this->layout()->activate();
}

void CMainDlg::Initialize(const QString& documentPath) {
    const ResourceSource& res = resources();
    // 1.
    setWindowIcon(res.Icon(145));
    // 2.
    const QColor buttonFace = palette().color(QPalette::Button);
    darkColour_ = DarkColour(buttonFace);
    lightColour_ = LightColour(buttonFace);
    // 3.
    PlaceCommandBar(client_->width(), client_->height());
    SetMode(kModeDirect);
    Layout(client_->width(), client_->height());
    // Also ticks or clears the menu item, so menu and labels agree from the start.
    ShowPositions(appSettings().ShowPositionBar != 0);
    client_->update();
    // 4.
    history_.Load(SettingsStore(), appSettings().MaxListCount);
    SyncHistoryToCombo();
    // 5. The document starts new and empty.
    EditPosition() = 0;
    // 6.
    LoadKeywordTable();
    // 7.
    OpenDocument(documentPath);
    // 8.
    runState().hostWindow = this;
    Graphics().SetHost(this);
    // The counter is cleared after the document has been opened, so it starts at 0 whatever a
    // loaded room left in it.
    Graphics().counter = 0;
    RefreshPositions();
}

void CMainDlg::OpenDocument(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    // The extension is looked for in the file's own name, so a dot in a folder name does not
    // make a file without one a document.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) {
        return;
    }
    // The dot is part of the comparison: "House.RRM" gives ".RRM", which matches in any case and
    // is loaded as a room. A name with another ending, such as "walk.txt", is loaded as a program.
    if (name.mid(dot).compare(QStringLiteral(".rrm"), Qt::CaseInsensitive) == 0) {
        LoadRoom(path);
    } else {
        LoadProgramFile(path, name);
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

void CMainDlg::LoadRoom(const QString& path) {
    const ResourceSource& res = resources();
    // The file is read into a separate RoomData first. The world is touched only by ApplyRoom, so
    // a read error or a refused question leaves the present room as it was.
    const FileResult<RoomData> result = LoadRoomFile(path);
    if (!result) {
        prompts().Message(this, FileErrorText(result.error()), FileErrorCaption(result.error()),
                          Prompts::Icon::Error, Prompts::Buttons::Ok);
        return;
    }
    // The question is asked only when the sizes in the file differ from the settings; otherwise
    // the room is applied without a word.
    if (SizesDiffer(*result, appSettings()) &&
        prompts().Message(this, res.String(157), res.String(156), Prompts::Icon::Warning,
                          Prompts::Buttons::YesNo) != Prompts::Answer::Yes) {
        return;
    }
    ApplyRoom(Graphics(), *result);
    client_->update();
    roomView_->update();
}

void CMainDlg::PlaceCommandBar(int width, int height) {
    if (commandLine_ == nullptr || doItButton_ == nullptr) {
        return;
    }
    const MainLayout layout =
        ComputeLayout(width, height, commandLine_->height(), LineHeight(), toolbarBottom_);
    commandLine_->setGeometry(layout.commandLine);
    doItButton_->setGeometry(layout.doItButton);
}

// Height of one caption line, taken from the client area's font once that exists. The frame
// captions, the layout and the initial window size all use it, so they must keep using the same
// value.
int CMainDlg::LineHeight() const {
    const QFontMetrics metrics(client_ != nullptr ? client_->font() : font());
    return metrics.height() + metrics.leading();
}

void CMainDlg::Layout(int width, int height) {
    if (commandLine_ == nullptr) {
        return;
    }
    const MainLayout layout =
        ComputeLayout(width, height, commandLine_->height(), LineHeight(), toolbarBottom_);
    // The two frames are kept because PaintClient draws them and OnClientMousePress tests clicks
    // against them. Taking both from one layout keeps the picture and the clickable area the same.
    commandFrame_ = layout.commandFrame;
    directFrame_ = layout.directFrame;
    PlaceCommandBar(width, height);
    roomView_->setGeometry(layout.roomView);
    roomView_->show();
    client_->update();
    roomView_->update();
    labelX_->setGeometry(layout.labelX);
    labelY_->setGeometry(layout.labelY);
    labelCounter_->setGeometry(layout.labelCounter);
}

void CMainDlg::SetMode(int mode) {
    // Setting the same mode again does nothing, so the focus is not pulled away from where the
    // user has put it.
    if (mode == mode_) {
        return;
    }
    mode_ = mode;
    switch (mode) {
        case kModeDirect:
            commandLine_->setEnabled(false);
            doItButton_->setEnabled(false);
            if (toolBar_ != nullptr) {
                toolBar_->setEnabled(true);
            }
            EnableMenuBar(true);
            // Direct mode works by single keys, so the room view must have the focus to receive
            // them.
            roomView_->setFocus(Qt::OtherFocusReason);
            break;
        case kModeCommandLine:
            commandLine_->setEnabled(true);
            doItButton_->setEnabled(true);
            if (toolBar_ != nullptr) {
                toolBar_->setEnabled(true);
            }
            EnableMenuBar(true);
            // Has to follow setEnabled(true) above, because a disabled widget does not take the
            // focus.
            commandLine_->setFocus(Qt::OtherFocusReason);
            break;
        case kModeRunning:
            commandLine_->setEnabled(false);
            // During a run the button stays enabled while the command line, tool bar and menu bar
            // are not, because it then serves as the stop button.
            doItButton_->setEnabled(true);
            if (toolBar_ != nullptr) {
                toolBar_->setEnabled(false);
            }
            EnableMenuBar(false);
            break;
        default:
            break;
    }
    client_->update();
    roomView_->update();
}

void CMainDlg::EnableMenuBar(bool enable) {
    if (menus_ != nullptr) {
        menus_->EnableTopLevel(enable);
    }
}

// Keeps three things in step: the labels, the stored setting and the tick in the menu.
// ShowContextMenu reads the setting to decide whether the labels can be clicked, so the labels
// should not be shown or hidden any other way.
void CMainDlg::ShowPositions(bool show) {
    if (labelX_ == nullptr) {
        return;
    }
    labelX_->setVisible(show);
    labelY_->setVisible(show);
    labelCounter_->setVisible(show);
    appSettings().ShowPositionBar = show ? 1 : 0;
    menus_->SetChecked(kCmdShowPositions, show);
}

void CMainDlg::RefreshPositions() {
    const CGraphics& graphics = Graphics();
    const ResourceSource& res = resources();
    // A fast run posts one notification per operation: only changed values are rewritten.
    if (graphics.robotX + 1 != shownX_) {
        // The world counts squares from 0 and the labels from 1, so robotX 0 is shown as 1. The
        // shown values are stored with the 1 already added.
        shownX_ = graphics.robotX + 1;
        SetFittingText(*labelX_, WithNumber(res.String(162), shownX_), client_->font());
    }
    if (graphics.robotY + 1 != shownY_) {
        shownY_ = graphics.robotY + 1;
        SetFittingText(*labelY_, WithNumber(res.String(163), shownY_), client_->font());
    }
    if (graphics.counter != shownCounter_) {
        shownCounter_ = graphics.counter;
        SetFittingText(*labelCounter_, WithNumber(res.String(164), shownCounter_), client_->font());
    }
}

void CMainDlg::DrawModeFrame(QPainter& painter, const QRect& rect, const QString& text,
                             bool active) {
    const QColor colour = active ? darkColour_ : lightColour_;
    const int lineHeight = LineHeight();
    painter.save();
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    // An outline drawn with a one pixel pen covers one pixel more than its rectangle each way. For
    // a frame 100 wide the rectangle is made 99, so the line stays inside.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), lineHeight), colour);
    painter.setPen(Qt::white);
    // Drawing text at a point places its baseline there, so the ascent is added to bring the
    // caption down into the strip.
    painter.drawText(QPoint(rect.left() + 5, rect.top() + painter.fontMetrics().ascent()), text);
    painter.restore();
}

void CMainDlg::PaintClient(QPainter& painter) {
    const ResourceSource& res = resources();
    painter.setFont(client_->font());
    DrawModeFrame(painter, commandFrame_, res.String(114), mode_ == kModeCommandLine);
    DrawModeFrame(painter, directFrame_, res.String(113), mode_ == kModeDirect);
    const int width = client_->width();
    // A dark line with a light one right below it looks like a groove; one is drawn at the top of
    // the client area and one under the tool bar.
    for (const int y : {0, toolbarBottom_}) {
        painter.fillRect(QRect(0, y, width, 1), palette().color(QPalette::Dark));
        painter.fillRect(QRect(0, y + 1, width, 1), palette().color(QPalette::Light));
    }
}

void CMainDlg::OnClientMousePress(const QPoint& point) {
    // A stopped run still carries out its last requests: the window stays in Running mode.
    if (RunActive()) {
        return;
    }
    // The point is in client coordinates, like the frames. A press outside both frames leaves the
    // mode alone.
    if (commandFrame_.contains(point)) {
        SetMode(kModeCommandLine);
    }
    if (directFrame_.contains(point)) {
        SetMode(kModeDirect);
    }
}

bool CMainDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_) {
        switch (event->type()) {
            case QEvent::Paint: {
                QPainter painter(client_);
                PaintClient(painter);
                // The event ends here, so client_ does no painting of its own. Painting on it from
                // outside is allowed only because its paint event is being handled at this moment.
                return true;
            }
            case QEvent::Resize:
                Layout(client_->width(), client_->height());
                // Not consumed: client_ still has to handle its own resize.
                return false;
            case QEvent::ContextMenu: {
                auto* menuEvent = static_cast<QContextMenuEvent*>(event);
                return ShowContextMenu(menuEvent->pos(), menuEvent->globalPos());
            }
            default:
                break;
        }
    }
    // A press anywhere in the client area picks the mode by its frame, also on the disabled
    // command line and button, which never see the click themselves.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // A filter on the application also sees objects that are not widgets, for which the cast
        // gives null. The press is only looked at, never consumed, so the widget under the mouse
        // still gets it.
        if (mouse->button() == Qt::LeftButton && widget != nullptr &&
            (widget == client_ || client_->isAncestorOf(widget))) {
            OnClientMousePress(client_->mapFromGlobal(mouse->globalPosition().toPoint()));
        }
    }
    // Escape during a run stops Robik rather than closing the window and the room built so far;
    // the close box and Alt+F4 still close.
    if (event->type() == QEvent::KeyPress && RunActive()) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
            widget != nullptr && widget->window() == this) {
            // This only asks the run to stop. The thread may go on for a while, and
            // OnWorkerFinished clears it away later.
            runState().running.store(0);
            return true;
        }
    }
    // The stop key: the space bar released with Alt held, anywhere in this window.
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (key->key() == Qt::Key_Space && key->modifiers().testFlag(Qt::AltModifier) &&
            widget != nullptr && widget->window() == this && runState().running.load() == 1) {
            runState().running.store(0);
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool CMainDlg::event(QEvent* event) {
    switch (static_cast<int>(event->type())) {
        case WM_HOST_REQUEST:
            // A stretch of requests posts no counter notice per operation: the labels could not
            // be painted before it ends anyway, so they are rewritten once at its end.
            Graphics().SetHost(nullptr);
            channel_.Serve(*this, kServeSlice);
            // Put back before the event ends, so that changes made outside a run are reported
            // again.
            Graphics().SetHost(this);
            RefreshPositions();
            return true;
        case WM_SET_MODE:
            // The room view's requests; the worker's own mode changes come through the channel.
            if (!RunActive()) {
                SetMode(static_cast<CWindowMessage*>(event)->wparam);
            }
            return true;
        case WM_DIRECT_KEY:
            OnDirectKey(static_cast<CWindowMessage*>(event)->wparam);
            return true;
        case WM_COUNTER_CHANGED:
            RefreshPositions();
            return true;
        default:
            return QDialog::event(event);
    }
}

void CMainDlg::SyncHistoryToCombo() {
    // Clearing and refilling the box also changes its edit text, so what the user has typed is
    // saved here and put back at the end.
    const QString edit = commandLine_->currentText();
    commandLine_->clear();
    commandLine_->addItems(history_.Entries());
    commandLine_->setEditText(edit);
}

std::string CMainDlg::EncodeCommand(const QString& text) const {
    // Typed names meet the program's own: a program in the old single-byte code page gets the
    // command line in that code page too.
    const std::string& program = document_.Text();
    // An empty program has no code page to follow, so the command is then encoded as UTF-8.
    const TextEncoding encoding =
        program.empty() ? TextEncoding::Utf8 : DecodeForWidget(program).encoding;
    return EncodeAs(text, encoding);
}

// One button both starts and stops. With a run active it only clears the flag; otherwise it stores
// the text in the history, empties the line and then either carries out a shortcut or starts a
// run.
void CMainDlg::DoIt() {
    // 1. A run that is still winding down counts as active: the button is its stop button.
    if (runState().running.load() == 1 || worker_ != nullptr) {
        runState().running.store(0);
        return;
    }
    // 2.
    const QString text = commandLine_->currentText();
    // 3.
    if (!text.isEmpty()) {
        history_.Add(text, appSettings().MaxListCount);
        SyncHistoryToCombo();
        commandLine_->clearEditText();
    }
    // 4.
    commandText_ = EncodeCommand(text);
    // 5.
    if (text.isEmpty()) {
        return;
    }
    // Text starting with '>' is a shortcut for a window command and is carried out here without a
    // worker. One that ShortcutCommand does not know is dropped silently.
    if (text.startsWith(u'>')) {
        RunShortcut(text);
    } else {
        StartRun(kModeCommandLine);
    }
}

void CMainDlg::RunShortcut(const QString& text) {
    if (const std::optional<int> command = ShortcutCommand(text)) {
        OnCommand(*command);
    }
}

void CMainDlg::StartRun(int modeAfterRun) {
    RunState& state = runState();
    // The run gets addresses, not copies. Neither the program nor commandText_ may change while
    // worker_ is set, which is why OnCommand and OnDirectKey check it.
    state.programText = &document_.Text();
    state.commandText = &commandText_;
    state.hostWindow = this;
    state.modeAfterRun = modeAfterRun;
    // Raised before the thread starts, so the run cannot begin with the stop flag still at 0.
    state.running.store(1);
    worker_ = std::make_unique<CRunWorker>(channel_);
    // The signal comes from the worker's thread. Queued, the slot runs later from this window's
    // event loop, where worker_ may be destroyed.
    connect(worker_.get(), &QThread::finished, this, &CMainDlg::OnWorkerFinished,
            Qt::QueuedConnection);
    worker_->start();
    // start() returns nothing, so failure shows only in the thread's state. isFinished() is
    // checked too because a very short run may already be over.
    if (!worker_->isRunning() && !worker_->isFinished()) {
        // No thread could be made: the run never began, so the window must not wait for it.
        state.running.store(0);
        worker_.reset();
        prompts().Message(this, RunErrorMessage(kErrorOutOfMemory, keywordTable()),
                          resources().String(153), Prompts::Icon::Error, Prompts::Buttons::Ok);
    }
}

void CMainDlg::OnDirectKey(int key) {
    if (runState().running.load() == 1 || worker_ != nullptr) {
        return;
    }
    // The key becomes a small command text of its own: 65 gives "_A_". It then runs the same way
    // as a typed command, but comes back to direct mode.
    commandText_ = std::string{'_', static_cast<char>(key), '_'};
    StartRun(kModeDirect);
}

void CMainDlg::OnWorkerFinished() {
    // This notice is queued, so it may arrive after StopAndWaitForWorker has already dropped the
    // worker, or when a newer one is running. In both cases there is nothing to do.
    if (worker_ == nullptr || !worker_->isFinished()) {
        return;
    }
    worker_->wait();
    worker_.reset();
    if (editAfterRun_) {
        editAfterRun_ = false;
        OnCommand(kCmdEditProgram);
    }
}

// Ends the run and returns only when its thread is gone. The worker may be waiting for an answer
// from this very thread, so a plain wait could block both for good. Requests are therefore served
// in the loop, with waits of one millisecond when none is pending.
void CMainDlg::StopAndWaitForWorker() {
    if (worker_ == nullptr) {
        return;
    }
    const bool wasClosing = closing_;
    // While this is set, HandleRunError shows no dialog and HandleHostMessage skips the delays, so
    // the run winds down quickly. The former value is restored at the end.
    closing_ = true;
    runState().running.store(0);
    while (!worker_->isFinished()) {
        if (!channel_.ServePending(*this)) {
            worker_->wait(QDeadlineTimer(1));
        }
    }
    worker_->wait();
    worker_.reset();
    closing_ = wasClosing;
}

// Answers one request of the run. The return value is the answer, and setting keepServing to false
// ends the present stretch, so that the window gets back to its event loop before the next
// request.
int CMainDlg::HandleHostMessage(const HostMessage& message, bool& keepServing) {
    if (message.message == WM_SET_MODE) {
        SetMode(message.code);
        // Ends the stretch, so the new mode's frames and enabled controls can be painted.
        keepServing = false;
        return 0;
    }
    const ResourceSource& res = resources();
    switch (message.code) {
        case kHostRunStarted:
            doItButton_->setText(res.String(129));
            doItButton_->setFocus(Qt::OtherFocusReason);
            // Each run starts at 0, whatever the previous one left here.
            fastMode_ = 0;
            keepServing = false;
            return 1;
        case kHostRunEnded:
            doItButton_->setText(res.String(112));
            Graphics().DrawingOn();
            keepServing = false;
            return 1;
        default:
            break;
    }
    // Errors are picked out before PerformHostRequest, because they may open a dialog instead of
    // changing the room.
    if (IsRunError(message.code)) {
        keepServing = false;
        return HandleRunError(message.code, message.parameter);
    }
    const std::optional<HostOutcome> outcome = PerformHostRequest(
        Graphics(), message.code, fastMode_, runState().running.load(), appSettings());
    // A request without an outcome is answered with 1 and causes neither a repaint nor a delay.
    if (!outcome) {
        return 1;
    }
    if (outcome->repaint) {
        roomView_->InvalidateDirty();
    }
    // While the window closes, the run's remaining requests are not slowed.
    if (outcome->delayMs > 0 && !closing_) {
        // The sleep holds up the window's own thread. The stretch ends right after it, so the step
        // just made is painted and a stop key is noticed before the next one.
        clock_->Sleep(outcome->delayMs);
        keepServing = false;
    }
    return outcome->answer;
}

int CMainDlg::HandleRunError(int code, std::intptr_t position) {
    // The run is over whatever the user chooses in the dialog, so the flag is cleared first.
    runState().running.store(0);
    EditPosition() = 0;
    if (closing_) {
        return 0;  // the window is closing: nobody is left to read the message
    }
    // The labels are rewritten only when a stretch of requests ends, and this one goes on
    // under the dialog: the learner must see where Robik stopped.
    RefreshPositions();
    CRunErrorDlg dialog(this, RunErrorMessage(code, keywordTable()),
                        reinterpret_cast<const char*>(position), document_.Text(), commandText_);
    // The dialog is modal and the answer is returned only after it closes. The message's parameter
    // is a character pointer carried as an integer, which is cast back for the dialog above.
    if (prompts().ExecDialog(dialog) == CRunErrorDlg::kEditorResult) {
        EditPosition() = dialog.Offset();
        editAfterRun_ = true;
    }
    return 0;
}

// Closing the window by its close box, by Escape or by the exit command ends up here, as QDialog
// turns a close into a reject. If the question about saving is answered against closing, the
// window stays and an active run goes on undisturbed.
void CMainDlg::reject() {
    // A run reads the program in place; saving only reads it too, so the run may go on until
    // the learner has decided.
    if (!programCommands_->MaySaveBeforeClose()) {
        return;
    }
    // The worker must be gone before the dialog closes, since it still works on this window's
    // document, room and channel.
    StopAndWaitForWorker();
    if (helpWindow_ != nullptr) {
        helpWindow_->close();
    }
    QDialog::reject();
}

// Takes the same position twice: in client coordinates to find what was clicked, and in screen
// coordinates to place the menu. False means that no menu was shown, and the event then goes on to
// client_.
bool CMainDlg::ShowContextMenu(const QPoint& clientPoint, const QPoint& globalPoint) {
    // 1.
    if (RunActive()) {
        return false;
    }
    // 2.-4. The room view wins over the labels.
    int popup = -1;
    // Hidden labels keep their geometry, so without this check a click on their empty place would
    // still open a menu.
    if (appSettings().ShowPositionBar == 1) {
        if (labelX_->geometry().contains(clientPoint) ||
            labelY_->geometry().contains(clientPoint)) {
            popup = kPositionsPopup;
        } else if (labelCounter_->geometry().contains(clientPoint)) {
            popup = kCounterPopup;
        }
    }
    if (roomView_->geometry().contains(clientPoint)) {
        popup = kGraphicsPopup;
    }
    // 5.
    if (popup < 0) {
        return false;
    }
    // popup() below returns at once, so the menu is held in a member to outlive this call.
    contextMenu_ = BuildContextPopup(popup, this, [this](int id) {
        // Carried out after the menu has closed, as a command posted to the window.
        QMetaObject::invokeMethod(
            this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
    });
    if (contextMenu_ == nullptr) {
        return false;
    }
    contextMenu_->popup(globalPoint);
    return true;
}

bool CMainDlg::IsCommandAllowedDuringRun(int id) const {
    // The run reads the program text, the command text and the keyword table in place, and the
    // room belongs to the run: only commands that touch none of them are carried out.
    switch (id) {
        // Allowed because DoIt only stops the run while one is active.
        case kCmdDoIt:
        case kCmdAbout:
        case kCmdExit:
        case kCmdShowPositions:
        case kCmdResetCounter:
        case kCmdHelp:
        case kCmdHelpTopics:
            return true;
        default:
            return false;
    }
}

// Menus, tool bar, context menus, the help key, the button and typed shortcuts all pass through
// here. The check looks at worker_ and not at the running flag, so commands are also refused while
// a stopped run is still winding down.
void CMainDlg::OnCommand(int id) {
    if (worker_ != nullptr && !IsCommandAllowedDuringRun(id)) {
        return;
    }
    switch (id) {
        case kCmdDoIt:
            DoIt();
            break;
        case kCmdLoadRoom:
            LoadRoomCommand();
            break;
        case kCmdSaveRoom:
            SaveRoomCommand();
            break;
        case kCmdAbout:
            ShowAbout();
            break;
        case kCmdExit:
            // Queued, so that the menu or button that sent the command has returned before the
            // window closes.
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            break;
        case kCmdClearRoom:
            ClearRoom();
            break;
        case kCmdDefaultSizes:
            DefaultSizes();
            break;
        case kCmdShowPositions:
            // Turns 1 into 0 and 0 into 1. ShowPositions then brings the labels and the menu tick
            // into line with it.
            appSettings().ShowPositionBar = 1 - appSettings().ShowPositionBar;
            ShowPositions(appSettings().ShowPositionBar != 0);
            break;
        case kCmdResetCounter:
            Graphics().counter = 0;
            RefreshPositions();
            break;
        case kCmdLoadProgram:
            programCommands_->OnLoad();
            break;
        case kCmdAppendProgram:
            programCommands_->OnLoadAppend();
            break;
        case kCmdSaveProgram:
            programCommands_->OnSave();
            break;
        case kCmdSaveProgramAs:
            programCommands_->OnSaveAs();
            break;
        case kCmdNewProgram:
            programCommands_->OnNew();
            break;
        case kCmdHelp:
            ShowHelp(false);
            break;
        case kCmdHelpTopics:
            ShowHelp(true);
            break;
        default:
            break;
    }
}

// Starts the room afresh without changing the sizes in the settings, unlike DefaultSizes.
void CMainDlg::ClearRoom() {
    Graphics().Init();
    roomView_->update();
}

// Writes the sizes 8, 8 and 16 to the settings before the world is set up again. It then puts the
// robot on square 0, 0, which the labels count as 1 and 1, with direction 0.
void CMainDlg::DefaultSizes() {
    AppSettings& settings = appSettings();
    settings.MaxX = 8;
    settings.MaxY = 8;
    settings.MaxZ = 16;
    CGraphics& graphics = Graphics();
    graphics.Init();
    graphics.robotX = 0;
    graphics.robotY = 0;
    graphics.direction = 0;
    graphics.RedrawAll();
    roomView_->update();
}

void CMainDlg::LoadRoomCommand() {
    Prompts::FileDialog options;
    options.filter = resources().String(127);
    // The same ending that OpenDocument takes as the sign of a room file, so a room saved under it
    // can also be opened from the command line.
    options.defaultExtension = QStringLiteral("rrm");
    options.mustExist = true;
    if (const std::optional<QString> path = prompts().OpenFile(this, options)) {
        LoadRoom(*path);
    }
}

void CMainDlg::SaveRoomCommand() {
    const ResourceSource& res = resources();
    Prompts::FileDialog options;
    options.filter = res.String(127);
    options.defaultExtension = QStringLiteral("rrm");
    options.initialName = res.String(128);
    // Replacing an existing file is confirmed in the file dialog, so SaveRoomFile is called below
    // without a further question.
    options.promptOverwrite = true;
    const std::optional<QString> path = prompts().SaveFile(this, options);
    // No path means that the dialog was cancelled, and nothing is written.
    if (!path) {
        return;
    }
    const FileResult<void> result = SaveRoomFile(Graphics(), *path);
    if (!result) {
        prompts().Message(this, FileErrorText(result.error()), FileErrorCaption(result.error()),
                          Prompts::Icon::Error, Prompts::Buttons::Ok);
    }
}

void CMainDlg::ShowAbout() {
    const QString program = QStringLiteral("Robik 3D for Win32 (") + kVersionText + u')';
    CAboutDlg about(this, ComponentVersion(Graphics()), program, kVersionDate);
    prompts().ExecDialog(about);
}

void CMainDlg::ShowHelp(bool topicFinder) {
    // The window is made on first use and then kept, so the path is settled once. A path from
    // HelpFilePath() goes first; if that is empty, the file named by string 180 is taken from the
    // program's own folder.
    if (helpWindow_ == nullptr) {
        const QString path = HelpFilePath().isEmpty() ? QCoreApplication::applicationDirPath() +
                                                            u'/' + resources().String(180)
                                                      : HelpFilePath();
        // A child of the main window, which runs modally: other windows would get no input.
        helpWindow_ = std::make_unique<CHelpWindow>(path, this);
    }
    if (topicFinder) {
        helpWindow_->ShowTopicFinder();
    } else {
        helpWindow_->ShowContents();
    }
}
