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
#include "world/roomhistory.h"

using namespace command;

namespace {

const QString kSection = QStringLiteral("Learner");
const QString kRunViewKey = QStringLiteral("RunViewOpen");
const QString kZoomKey = QStringLiteral("RoomZoom");

}  // namespace

LearnerCommands::LearnerCommands(Parts parts)
    : parts_(std::move(parts)),
      pictures_(std::make_unique<PictureCommands>(parts_.roomView.Graphics(), parts_.window)) {
    parts_.roomView.SetZoom(SettingsStore().ReadInt(kSection, kZoomKey, 100));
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
    if (SettingsStore().ReadInt(kSection, kRunViewKey, 0) != 0) {
        QMetaObject::invokeMethod(
            this, [this] { SetRunViewOpen(true); }, Qt::QueuedConnection);
    }
}

LearnerCommands::~LearnerCommands() {
    // A store that never knew the key stays without it until the view has been opened.
    SettingsStore store;
    if (RunViewOpen() || store.ReadInt(kSection, kRunViewKey, -1) != -1) {
        store.WriteInt(kSection, kRunViewKey, RunViewOpen() ? 1 : 0);
    }
    const int zoom = parts_.roomView.Zoom();
    if (zoom != 100 || store.ReadInt(kSection, kZoomKey, -1) != -1) {
        store.WriteInt(kSection, kZoomKey, zoom);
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
    pictures_->Register(router, [this] { return parts_.roomView.Zoom() / 100.0; });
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

void LearnerCommands::ToggleRunView() {
    SetRunViewOpen(!RunViewOpen());
}

void LearnerCommands::SetRunViewOpen(bool open) {
    if (open && runView_ == nullptr) {
        runView_ = new CRunView(
            parts_.window,
            {.chooseSpeed =
                 [this](int choice) {
                     parts_.onCommand(kSpeedCommands.at(static_cast<std::size_t>(choice)));
                 },
             .step = [this] { parts_.onCommand(kSpeedStep); },
             .closed = [this] { parts_.session.SetFollower(nullptr); }});
    }
    if (runView_ == nullptr) {
        return;
    }
    if (open) {
        ShowSpeedMarks();
        if (parts_.session.Active()) {
            runView_->StartRun(parts_.session.ProgramText(), parts_.session.CommandText());
        }
        runView_->show();
        runView_->raise();
        // Closed, the view costs a run nothing: nobody is told the words.
        parts_.session.SetFollower(
            [view = runView_](const char* word, bool immediate) { view->Follow(word, immediate); });
    } else {
        parts_.session.SetFollower(nullptr);
        runView_->hide();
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

void LearnerCommands::RoomReplaced() {
    parts_.roomView.History().Clear();
}
