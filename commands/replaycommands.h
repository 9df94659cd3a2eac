#pragma once

#include <QObject>
#include <cstddef>
#include <functional>

#include "commands/roomviewcontrol.h"
#include "commands/runcontrol.h"
#include "world/roomreplay.h"

class CMainMenus;
class CommandRouter;
class CRunView;
class QKeyEvent;
class RecordedRun;

// The replay of the last run and the trail of Robik's path: the timeline in the run view and
// its commands move the room through the recorded run; leaving puts the room back, keeping the
// shown state makes it the room as one undo step. Anything else that wants the room leaves the
// timeline first, so the room a command or a run meets is always the real one.
class ReplayCommands : public QObject {
    Q_OBJECT
  public:
    struct Parts {
        RoomViewControl& roomView;
        RunControl& session;
        CMainMenus& menus;
        RecordedRun& run;
        // Opens the run view and returns it.
        std::function<CRunView*()> showRunView;
        // The room view and the position labels are to show the room as it is now.
        std::function<void()> roomShown;
    };

    explicit ReplayCommands(Parts parts);
    ~ReplayCommands() override;

    void Register(CommandRouter& router);

    // The command to carry out for `id`: while the timeline is open the step key goes forward in
    // it, and a command that wants the room closes the timeline first.
    int Route(int id);
    // A key of the room view: true when it was the timeline's (or refused while it is open).
    bool RoomKey(const QKeyEvent& key);
    // The room is wanted for something else: the timeline closes and the room comes back.
    void Leave();

    // The run started (true) or ended (false); a step began or stopped waiting.
    void RunShown(bool running);
    void StepWaiting(bool waiting);
    // The run view was shown (it shows the timeline too) or closed (the replay ends).
    void RunViewShown(CRunView& view);
    void RunViewClosed();

    const RoomReplay& Replay() const { return replay_; }
    bool TrailShown() const { return trailShown_; }

  private:
    // No run goes on, or it waits in step mode.
    bool MayReplay() const;
    void Back();
    void Forward();
    void MoveTo(std::size_t position);
    void Keep();
    void ToggleTrail();
    // After the timeline moved or closed: the room, the labels, the run view.
    void Shown(bool opened);
    void ShowTimeline();

    Parts parts_;
    RoomReplay replay_;
    CRunView* connectedView_ = nullptr;
    // Between the run's start and its end: the room is the run's, unless a step waits.
    bool runGoing_ = false;
    bool trailShown_ = false;
    bool startTrailShown_ = false;
};
