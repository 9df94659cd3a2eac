#include "commands/replaycommands.h"

#include <QKeyEvent>
#include <QMenuBar>

#include "base/settingsstore.h"
#include "commands/commandrouter.h"
#include "commands/commands.h"
#include "commands/mainmenus.h"
#include "run/recordedrun.h"
#include "views/runview.h"
#include "world/scenegraphics.h"

using namespace command;

namespace {

const QString kSection = QStringLiteral("Learner");
const QString kTrailKey = QStringLiteral("ShowTrail");

// Commands that only look at the room, or at the run: the timeline stays open for them.
bool KeepsTheTimeline(int id) {
    switch (id) {
        case kReplayBack:
        case kReplayForward:
        case kReplayToStart:
        case kReplayToEnd:
        case kReplayKeep:
        case kReplayLeave:
        case kShowTrail:
        case kShowPositions:
        case kTellRoom:
        case kFitRoom:
        case kTurnViewLeft:
        case kTurnViewRight:
        case kFloorGrid:
        case kSavePicturePng:
        case kSavePictureSvg:
        case kPrintPicture:
        case kSpeedInstant:
        case kSpeedFast:
        case kSpeedMedium:
        case kSpeedSlow:
        case kHelp:
        case kHelpTopics:
        case kAbout:
            return true;
        default:
            return false;
    }
}

}  // namespace

ReplayCommands::ReplayCommands(Parts parts)
    : parts_(std::move(parts)),
      replay_(parts_.roomView.Graphics(), parts_.roomView.History(), parts_.run.Rooms()) {
    startTrailShown_ = SettingsStore().ReadInt(kSection, kTrailKey, 0) != 0;
    trailShown_ = startTrailShown_;
    parts_.menus.MakeCheckable(kShowTrail);
    parts_.menus.SetChecked(kShowTrail, trailShown_);
    if (trailShown_) {
        parts_.roomView.Graphics().ShowTrail(&parts_.run.Rooms().Trail());
    }
    ShowTimeline();
}

ReplayCommands::~ReplayCommands() {
    if (trailShown_ != startTrailShown_) {
        // Only once the learner changed it does the store hear of the choice.
        SettingsStore store;
        store.WriteInt(kSection, kTrailKey, trailShown_ ? 1 : 0);
        store.Flush();
    }
    parts_.roomView.Graphics().ShowTrail(nullptr);
}

void ReplayCommands::Register(CommandRouter& router) {
    router.Register(kReplayBack, [this] { Back(); });
    router.Register(kReplayForward, [this] { Forward(); });
    router.Register(kReplayToStart, [this] { MoveTo(replay_.First()); });
    router.Register(kReplayToEnd, [this] { MoveTo(replay_.Last()); });
    router.Register(kReplayKeep, [this] { Keep(); });
    router.Register(kReplayLeave, [this] { Leave(); });
    router.Register(kShowTrail, [this] { ToggleTrail(); });
}

int ReplayCommands::Route(int id) {
    if (!replay_.IsOpen()) {
        return id;
    }
    if (id == kSpeedStep) {
        return kReplayForward;
    }
    if (!KeepsTheTimeline(id)) {
        Leave();
    }
    return id;
}

bool ReplayCommands::RoomKey(const QKeyEvent& key) {
    if (!replay_.IsOpen()) {
        return false;
    }
    const int code = key.key();
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool letter = code >= Qt::Key_A && code <= Qt::Key_Z;
    if ((modifiers & (Qt::AltModifier | Qt::MetaModifier)) != 0) {
        return false;  // the window's: menus and the stop key
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        // Undo and redo act on the room as it is now; the zoom keys leave the room alone.
        if (code == Qt::Key_Z || code == Qt::Key_Y) {
            Leave();
        }
        return false;
    }
    if (letter) {
        Leave();  // a letter's own command runs on the room as it is now
        return false;
    }
    if (modifiers != Qt::NoModifier) {
        return false;
    }
    const bool keypad = key.modifiers().testFlag(Qt::KeypadModifier);
    auto is = [&](Qt::Key main, Qt::Key pad) { return code == main || (keypad && code == pad); };
    if (is(Qt::Key_Left, Qt::Key_4)) {
        Back();
    } else if (is(Qt::Key_Right, Qt::Key_6)) {
        Forward();
    } else if (is(Qt::Key_Home, Qt::Key_7)) {
        MoveTo(replay_.First());
    } else if (is(Qt::Key_End, Qt::Key_1)) {
        MoveTo(replay_.Last());
    } else if (code == Qt::Key_Escape) {
        Leave();
    } else if (!is(Qt::Key_Up, Qt::Key_8) && !is(Qt::Key_PageUp, Qt::Key_9) &&
               !is(Qt::Key_PageDown, Qt::Key_3) && !is(Qt::Key_Insert, Qt::Key_5) &&
               code != Qt::Key_Clear) {
        return false;
    }
    // The keys that would change the room are refused: it shows the past.
    return true;
}

bool ReplayCommands::MayReplay() const {
    return !runGoing_ || parts_.session.StepWaiting();
}

void ReplayCommands::Back() {
    if (!MayReplay()) {
        return;
    }
    const bool wasOpen = replay_.IsOpen();
    if (replay_.Back()) {
        Shown(!wasOpen);
    }
}

void ReplayCommands::Forward() {
    if (!MayReplay()) {
        return;
    }
    // Past the end of what was recorded, a run waiting in step mode makes its next operation.
    if (parts_.session.StepWaiting() &&
        (!replay_.IsOpen() || replay_.Position() >= replay_.Last())) {
        Leave();
        parts_.session.StepOnce();
        return;
    }
    if (replay_.IsOpen() && replay_.Forward()) {
        Shown(false);
    }
}

void ReplayCommands::MoveTo(std::size_t position) {
    if (!MayReplay()) {
        ShowTimeline();
        return;
    }
    const bool wasOpen = replay_.IsOpen();
    if (replay_.MoveTo(position)) {
        Shown(!wasOpen);
    } else {
        ShowTimeline();
    }
}

void ReplayCommands::Keep() {
    // The room of a run that waits is the run's: it goes back to it.
    if (runGoing_ || !replay_.Keep()) {
        return;
    }
    Shown(false);
}

void ReplayCommands::Leave() {
    if (!replay_.IsOpen()) {
        return;
    }
    replay_.Leave();
    Shown(false);
}

void ReplayCommands::Shown(bool opened) {
    parts_.roomShown();
    // The timeline and the words are in the run view: opening the timeline opens it.
    CRunView* view = opened && parts_.showRunView ? parts_.showRunView() : connectedView_;
    if (view != nullptr) {
        if (replay_.IsOpen()) {
            if (opened) {
                view->ShowReplay(parts_.run.ProgramText(), parts_.run.CommandText());
            }
            view->MarkReplayWord(parts_.run.WordAt(replay_.Position()));
        } else {
            view->EndReplay();
            if (runGoing_) {
                // Back to the run that waits, with its word marked again.
                view->StartRun(parts_.session.ProgramText(), parts_.session.CommandText());
                if (const char* waiting = parts_.session.WaitingWord()) {
                    view->Follow(waiting, true);
                }
            }
        }
    }
    ShowTimeline();
}

void ReplayCommands::ShowTimeline() {
    // The menu items stay enabled, grey being the mark of a command still to come: one that
    // cannot act now does nothing.
    if (connectedView_ == nullptr) {
        return;
    }
    const bool may = MayReplay();
    CRunView::Timeline timeline;
    timeline.enabled = replay_.CanOpen() && may;
    timeline.runGoing = !may;
    timeline.first = static_cast<int>(replay_.First());
    timeline.last = static_cast<int>(replay_.Last());
    timeline.position = static_cast<int>(replay_.Position());
    timeline.open = replay_.IsOpen();
    timeline.canKeep = !runGoing_;
    connectedView_->ShowTimeline(timeline);
}

void ReplayCommands::RunShown(bool running) {
    runGoing_ = running;
    if (running && trailShown_) {
        // The new run's trail starts empty: the last one's goes from the picture.
        parts_.roomView.Graphics().ShowTrail(&parts_.run.Rooms().Trail());
        parts_.roomShown();
    }
    ShowTimeline();
}

void ReplayCommands::StepWaiting(bool /*waiting*/) {
    ShowTimeline();
}

void ReplayCommands::RunViewShown(CRunView& view) {
    if (connectedView_ != &view) {
        connectedView_ = &view;
        connect(&view, &CRunView::timelineMoved, this,
                [this](int position) { MoveTo(static_cast<std::size_t>(position)); });
        connect(&view, &CRunView::keepAsked, this, [this] { Keep(); });
        connect(&view, &CRunView::leaveAsked, this, [this] { Leave(); });
        connect(&view, &QObject::destroyed, this, [this] { connectedView_ = nullptr; });
    }
    ShowTimeline();
}

void ReplayCommands::RunViewClosed() {
    Leave();
}

void ReplayCommands::ToggleTrail() {
    trailShown_ = !trailShown_;
    parts_.menus.SetChecked(kShowTrail, trailShown_);
    parts_.roomView.Graphics().ShowTrail(trailShown_ ? &parts_.run.Rooms().Trail() : nullptr);
    parts_.roomShown();
}
