#include "commands/learnercommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "base/appsettings.h"
#include "base/settingsstore.h"
#include "commands/commandrouter.h"
#include "commands/mainmenus.h"
#include "commands/picturecommands.h"
#include "commands/speedchoices.h"
#include "views/runview.h"
#include "views/toolplacement.h"
#include "world/roomhistory.h"
#include "world/scenegraphics.h"

using namespace command;

namespace {

const QString kSection = QStringLiteral("Learner");
const QString kRunViewKey = QStringLiteral("RunViewOpen");
const QString kZoomKey = QStringLiteral("RoomZoom");
const QString kZoomFitKey = QStringLiteral("RoomZoomFit");

}  // namespace

LearnerCommands::LearnerCommands(Parts parts)
    : parts_(std::move(parts)),
      pictures_(std::make_unique<PictureCommands>(parts_.roomView.Graphics(), parts_.window)) {
    {
        const SettingsStore store;
        startZoom_ = store.ReadInt(kSection, kZoomKey, 0);
        startFitted_ = store.ReadInt(kSection, kZoomFitKey, 0) != 0;
        startRunViewOpen_ = store.ReadInt(kSection, kRunViewKey, 0) != 0;
    }
    // Until a zoom was chosen the view shows the room as it is, or fitted when it is too big.
    if (startZoom_ > 0) {
        parts_.roomView.SetZoom(startZoom_);
    }
    startZoom_ = parts_.roomView.Zoom();
    if (startFitted_) {
        parts_.roomView.FitToView();
    }
    for (const int command : kSpeedCommands) {
        parts_.menus.MakeCheckable(command);
    }
    if (QAction* first = parts_.menus.Action(kSpeedInstant)) {
        // The Speeds page may have changed SlowDown since the marks were set.
        if (auto* speedMenu = qobject_cast<QMenu*>(first->parent())) {
            connect(speedMenu, &QMenu::aboutToShow, this, &LearnerCommands::ShowSpeedMarks);
        }
    }
    ShowSpeedMarks();
    if (startRunViewOpen_) {
        QMetaObject::invokeMethod(
            this, [this] { SetRunViewOpen(true); }, Qt::QueuedConnection);
    }
}

LearnerCommands::~LearnerCommands() {
    // Another window may have changed the keys since this one started; a store that never knew
    // them stays without them until they change.
    SettingsStore store;
    if (RunViewOpen() != startRunViewOpen_) {
        store.WriteInt(kSection, kRunViewKey, RunViewOpen() ? 1 : 0);
    }
    if (parts_.roomView.Zoom() != startZoom_) {
        store.WriteInt(kSection, kZoomKey, parts_.roomView.Zoom());
    }
    if (parts_.roomView.Fitted() != startFitted_) {
        store.WriteInt(kSection, kZoomFitKey, parts_.roomView.Fitted() ? 1 : 0);
    }
    store.Flush();
    parts_.session.SetFollower(nullptr);
}

void LearnerCommands::Register(CommandRouter& router) {
    for (const int command : kSpeedCommands) {
        router.Register(command, [this, command] { ChooseSpeed(command); });
    }
    router.Register(kRoomBeforeRun, [this] {
        if (parts_.roomView.BackToBeforeRun()) {
            parts_.refreshPositions();
        }
    });
    router.Register(kRunView, [this] { ToggleRunView(); });
    // A fitted room follows the window's size, not a choice of the picture's: its picture has
    // the scene's own size.
    pictures_->Register(
        router, [this] { return parts_.roomView.Fitted() ? 1.0 : parts_.roomView.Zoom() / 100.0; });
}

void LearnerCommands::ChooseSpeed(int id) {
    const SpeedChoice& choice = *FindSpeedChoice(id);
    RunControl& session = parts_.session;
    if (choice.step) {
        // In step mode the key lets the next operation go; otherwise it starts step mode.
        if (session.StepMode() && session.Active()) {
            session.StepOnce();
        } else {
            session.SetStepMode(true);
        }
    } else {
        appSettings().SlowDown = choice.slowDown;
        session.SetStepMode(false);
    }
    ShowSpeedMarks();
}

void LearnerCommands::ShowSpeedMarks() {
    const std::optional<int> inForce =
        SpeedChoiceInForce(appSettings().SlowDown, parts_.session.StepMode());
    for (std::size_t i = 0; i < kSpeedCommands.size(); ++i) {
        parts_.menus.SetChecked(kSpeedCommands[i], inForce == static_cast<int>(i));
    }
    if (runView_ != nullptr) {
        runView_->ShowSpeed(inForce);
    }
}

bool LearnerCommands::RunViewOpen() const {
    return runView_ != nullptr && runView_->isVisible();
}

void LearnerCommands::OpenRunView() {
    if (!RunViewOpen()) {
        SetRunViewOpen(true, false);
    }
}

void LearnerCommands::ToggleRunView() {
    SetRunViewOpen(!RunViewOpen());
}

void LearnerCommands::SetRunViewOpen(bool open, bool activate) {
    if (open && runView_ == nullptr) {
        runView_ = new CRunView(parts_.window, {.chooseSpeed =
                                                    [this](int choice) {
                                                        parts_.onCommand(kSpeedCommands.at(
                                                            static_cast<std::size_t>(choice)));
                                                    },
                                                .step = [this] { parts_.onCommand(kSpeedStep); },
                                                .closed =
                                                    [this] {
                                                        parts_.session.SetFollower(nullptr);
                                                        if (parts_.runViewHidden) {
                                                            parts_.runViewHidden();
                                                        }
                                                    }});
        // The window's F6 and F7 also serve while the view has the focus: a key of the view's
        // own would make them ambiguous, and neither would fire.
        new ToolPlacement(*runView_, *parts_.window, parts_.roomView.View());
    }
    if (runView_ == nullptr) {
        return;
    }
    if (open) {
        ShowSpeedMarks();
        if (parts_.session.Active()) {
            runView_->StartRun(parts_.session.ProgramText(), parts_.session.CommandText());
            // A step that already waits is not told again: the view shows it at once.
            if (const char* waiting = parts_.session.WaitingWord()) {
                runView_->Follow(waiting, true);
            }
        }
        runView_->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
        runView_->show();
        runView_->raise();
        // Closed, the view costs a run nothing: nobody is told the words.
        parts_.session.SetFollower(
            [view = runView_](const char* word, bool immediate) { view->Follow(word, immediate); });
        if (parts_.runViewShown) {
            parts_.runViewShown(*runView_);
        }
    } else {
        parts_.session.SetFollower(nullptr);
        runView_->hide();
        if (parts_.runViewHidden) {
            parts_.runViewHidden();
        }
    }
}

void LearnerCommands::RunShown(bool running) {
    CGraphics& graphics = parts_.roomView.Graphics();
    if (running) {
        parts_.roomView.History().RunStarted(graphics);
        if (RunViewOpen()) {
            runView_->StartRun(parts_.session.ProgramText(), parts_.session.CommandText());
        }
    } else {
        parts_.roomView.History().RunEnded(graphics);
        if (runView_ != nullptr) {
            runView_->EndRun();
        }
    }
}
