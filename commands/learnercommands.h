#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "commands/roomviewcontrol.h"
#include "commands/runcontrol.h"

class CMainMenus;
class CommandRouter;
class PictureCommands;
class CRunView;
class QWidget;

// The learner's commands of the main window: going back to the room before the last run, the
// speed choices with step mode, the run view that follows a run word by word, the picture of the
// room, and the remembered zoom (a step, or the room fitted to the window).
class LearnerCommands : public QObject {
    Q_OBJECT
  public:
    struct Parts {
        QWidget* window;
        RoomViewControl& roomView;
        RunControl& session;
        CMainMenus& menus;
        // Carries out a command as every other way of reaching it does.
        std::function<void(int)> onCommand;
        // The position labels are to be rewritten.
        std::function<void()> refreshPositions;
        // The run view was shown, or hidden by the learner.
        std::function<void(CRunView& view)> runViewShown = {};
        std::function<void()> runViewHidden = {};
    };

    explicit LearnerCommands(Parts parts);
    ~LearnerCommands() override;

    // The room before the run, the speeds, the run view and the picture commands.
    void Register(CommandRouter& router);

    // The run started (true) or ended (false).
    void RunShown(bool running);

    // The run view, made when it is first opened; nullptr before.
    CRunView* RunView() const { return runView_; }
    bool RunViewOpen() const;
    // Shows the run view, made when it is first wanted, leaving the keys where they are: the
    // learner goes on in the window the command came from.
    void OpenRunView();

    // The radio marks follow SlowDown and step mode, wherever they were changed.
    void ShowSpeedMarks();

  private:
    void ChooseSpeed(int command);
    void ToggleRunView();
    // activate false leaves the keys in the window they are in.
    void SetRunViewOpen(bool open, bool activate = true);

    Parts parts_;
    // As the store held them at the start: only what this window changed is written back.
    int startZoom_ = 100;
    bool startFitted_ = false;
    bool startRunViewOpen_ = false;
    CRunView* runView_ = nullptr;
    std::unique_ptr<PictureCommands> pictures_;
};
