#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>

#include "commands/commands.h"
#include "commands/learnercommands.h"
#include "commands/mainmenus.h"
#include "commands/replaycommands.h"
#include "learnerkeysfixture.h"
#include "mainwindowfixture.h"
#include "run/recordedrun.h"
#include "views/runview.h"
#include "world/pathtrail.h"
#include "world/roomdata.h"

using namespace command;

namespace {

class ReplayTest : public LearnerKeysTest {
  protected:
    void Command(int id) {
        window->OnCommand(id);
        Settle();
    }

    const RoomReplay& Replay() { return window->Replays().Replay(); }
    std::size_t Recorded() { return window->LastRun().Rooms().LastPosition(); }

    // Runs `line` in step mode: the room before each operation, and after the last one.
    std::vector<RoomData> StepThrough(const QString& line) {
        std::vector<RoomData> rooms;
        Command(kSpeedStep);
        Type(line);
        RunSession& session = window->Session();
        for (;;) {
            const std::size_t done = rooms.size();
            EXPECT_TRUE(WaitUntil([&] {
                return !session.Active() || (session.StepWaiting() && Recorded() == done);
            }));
            if (!session.Active()) {
                break;
            }
            Settle();
            rooms.push_back(TakeSnapshot(World()));
            session.StepOnce();
        }
        EXPECT_TRUE(WaitForRunEnd());
        rooms.push_back(TakeSnapshot(World()));
        return rooms;
    }

    // The keys to the room view, in the main window (the run view may have taken them).
    void FocusRoom() {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->Client().RoomView().setFocus();
        Settle();
    }

    // The position labels show the room's Robik and counter.
    void ExpectLabelsOf(const RoomData& room) {
        EXPECT_EQ(Label(1075), QStringLiteral("X: %1").arg(room.robotX + 1));
        EXPECT_EQ(Label(1076), QStringLiteral("Y: %1").arg(room.robotY + 1));
        EXPECT_EQ(Label(1077), QStringLiteral("Számláló: %1").arg(room.counter));
    }

    CRunView& RunView() {
        if (!window->Learner().RunViewOpen()) {
            Command(kRunView);
        }
        return *window->Learner().RunView();
    }

    template <typename T>
    T* InRunView(const char* name) {
        return RunView().findChild<T*>(QString::fromLatin1(name));
    }

    // A fresh room of the same state, painted by a component that never showed a trail.
    QImage PlainPicture() {
        CSceneGraphics plain{appSettings()};
        EXPECT_EQ(plain.Init(), 0);
        EXPECT_TRUE(RestoreSnapshot(plain, TakeSnapshot(World())));
        return plain.SceneImage();
    }
};

struct ReplayCase {
    const char* name;
    const char* program;
    const char* line;
    // The word of each operation, as the run view marks it.
    std::vector<const char*> words;
};

class ReplayRuns : public ReplayTest, public testing::WithParamInterface<ReplayCase> {};

// Shift+F7 down to the start and F7 back to the end show at each position the room the run had
// there, Robik and counter in the labels, and the word that made it in the run view.
TEST_P(ReplayRuns, EachPositionShowsTheRoomTheRunHadThere) {
    const ReplayCase& c = GetParam();
    Open();
    Key(Qt::Key_Home);  // a brick to climb, in front of Robik
    if (*c.program != '\0') {
        SetProgram(c.program);
    }
    const std::vector<RoomData> rooms = StepThrough(QString::fromLatin1(c.line));
    const std::size_t last = rooms.size() - 1;
    ASSERT_EQ(last, c.words.size());
    ASSERT_EQ(Recorded(), last);
    CRunView& view = RunView();
    auto* slider = InRunView<QSlider>("timeline");
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->isEnabled());
    const auto expectAt = [&](std::size_t p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(Replay().IsOpen());
        EXPECT_EQ(Replay().Position(), p);
        EXPECT_EQ(TakeSnapshot(World()), rooms[p]);
        ExpectLabelsOf(rooms[p]);
        EXPECT_EQ(view.HighlightedWord(), p == 0 ? QString() : QString::fromLatin1(c.words[p - 1]));
        EXPECT_EQ(slider->value(), static_cast<int>(p));
    };
    for (std::size_t p = last; p-- > 0;) {
        Key(Qt::Key_F7, Qt::ShiftModifier);
        expectAt(p);
    }
    Key(Qt::Key_F7, Qt::ShiftModifier);  // nothing before the start
    expectAt(0);
    // Step mode is still on: F7 goes forward in the timeline instead.
    for (std::size_t p = 1; p <= last; ++p) {
        Key(Qt::Key_F7);
        expectAt(p);
    }
    Key(Qt::Key_F7);
    expectAt(last);
    EXPECT_FALSE(window->Session().Active());
    Command(kReplayLeave);
    EXPECT_FALSE(Replay().IsOpen());
    EXPECT_EQ(TakeSnapshot(World()), rooms.back());
    EXPECT_EQ(view.HighlightedWord(), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReplayRuns,
    testing::Values(ReplayCase{"turnsAndBricks",
                               "",
                               "LEFT PUT RIGHT RIGHT STEP GET PUT",
                               {"LEFT", "PUT", "RIGHT", "RIGHT", "STEP", "GET", "PUT"}},
                    ReplayCase{"marksCountNothing",
                               "",
                               "REPEAT 2 TIMES STEP CHECK *REPEAT RIGHT STEP UNCHECK",
                               {"STEP", "CHECK", "STEP", "CHECK", "RIGHT", "STEP", "UNCHECK"}},
                    ReplayCase{"wordsOfTheProgram",
                               "PROCEDURE GO BEGIN WHILE IS FREE DO STEP *WHILE END",
                               "GO RIGHT GO",
                               {"STEP", "STEP", "STEP", "STEP", "STEP", "STEP", "STEP", "RIGHT",
                                "STEP", "STEP", "STEP", "STEP", "STEP", "STEP", "STEP"}}),
    [](const testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

// While a step-mode run waits, its room can be looked back on; F7 at the end lets the next
// operation go, and stopping the run hands the room back before the waiting one is made.
TEST_F(ReplayTest, AWaitingStepModeRunCanBeReplayedAndGoesOnFromItsOwnRoom) {
    Open();
    Command(kSpeedStep);
    Type(QStringLiteral("REPEAT 5 TIMES STEP *REPEAT"));
    RunSession& session = window->Session();
    for (std::size_t done = 0; done < 2; ++done) {
        ASSERT_TRUE(WaitUntil([&] { return session.StepWaiting() && Recorded() == done; }));
        session.StepOnce();
    }
    ASSERT_TRUE(WaitUntil([&] { return session.StepWaiting() && Recorded() == 2; }));
    Settle();
    const RoomData waiting = TakeSnapshot(World());
    Key(Qt::Key_F7, Qt::ShiftModifier);
    ASSERT_TRUE(Replay().IsOpen());
    EXPECT_EQ(World().robotX, 1);
    EXPECT_TRUE(InRunView<QSlider>("timeline")->isEnabled());
    // The room is the run's: the shown one cannot be kept.
    Command(kReplayKeep);
    EXPECT_TRUE(Replay().IsOpen());
    EXPECT_FALSE(InRunView<QPushButton>("keepButton")->isEnabled());
    Key(Qt::Key_F7);
    EXPECT_EQ(Replay().Position(), 2u);
    EXPECT_EQ(TakeSnapshot(World()), waiting);
    Key(Qt::Key_F7);
    ASSERT_TRUE(WaitUntil([&] { return session.StepWaiting() && Recorded() == 3; }));
    Settle();
    EXPECT_FALSE(Replay().IsOpen());
    EXPECT_EQ(World().robotX, 3);
    EXPECT_EQ(World().counter, 3);

    Key(Qt::Key_F7, Qt::ShiftModifier);
    Key(Qt::Key_F7, Qt::ShiftModifier);
    ASSERT_EQ(World().robotX, 1);
    session.RequestStop();
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_FALSE(Replay().IsOpen());
    // The waiting step was made, as every request after a stop is, from the run's own room.
    EXPECT_EQ(World().robotX, 4);
    EXPECT_EQ(World().counter, 4);
}

// While Robik goes, the timeline is refused: no key, command or slider moves the room.
TEST_F(ReplayTest, TheTimelineIsRefusedWhileARunGoes) {
    Open();
    MoveToTheMiddle();
    RunLine(QStringLiteral("LEFT"));
    RunView();
    auto* slider = InRunView<QSlider>("timeline");
    auto* note = InRunView<QLabel>("timelineNote");
    Type(QStringLiteral("WHILE IS FREE DO LEFT *WHILE"));
    ASSERT_TRUE(WaitUntil([this] { return World().counter > 100; }));
    Key(Qt::Key_F7, Qt::ShiftModifier);
    Command(kReplayBack);
    Command(kReplayToStart);
    slider->setValue(0);
    Settle();
    EXPECT_FALSE(Replay().IsOpen());
    EXPECT_EQ(World().robotX, 1);
    EXPECT_EQ(World().robotY, 1);
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_EQ(note->text(), resources().String(666));
    window->Session().RequestStop();
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_TRUE(slider->isEnabled());
    Key(Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_TRUE(Replay().IsOpen());
}

TEST_F(ReplayTest, AKeptStateIsOneUndoStep) {
    Open();
    const std::vector<RoomData> rooms = StepThrough(QStringLiteral("STEP STEP RIGHT STEP"));
    Key(Qt::Key_F7, Qt::ShiftModifier);
    Key(Qt::Key_F7, Qt::ShiftModifier);
    Command(kReplayKeep);
    EXPECT_FALSE(Replay().IsOpen());
    EXPECT_EQ(TakeSnapshot(World()), rooms[2]);
    ExpectLabelsOf(rooms[2]);
    FocusRoom();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TakeSnapshot(World()), rooms.back());
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(TakeSnapshot(World()), rooms[2]);
}

// The run view's slider and buttons drive the same timeline.
TEST_F(ReplayTest, TheRunViewsSliderMovesTheRoomAndItsButtonsEndTheReplay) {
    Open();
    const std::vector<RoomData> rooms = StepThrough(QStringLiteral("STEP LEFT STEP PUT"));
    auto* slider = InRunView<QSlider>("timeline");
    auto* place = InRunView<QLabel>("timelinePlace");
    auto* keep = InRunView<QPushButton>("keepButton");
    auto* leave = InRunView<QPushButton>("leaveButton");
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 4);
    EXPECT_FALSE(leave->isEnabled());
    slider->setValue(1);
    Settle();
    EXPECT_EQ(TakeSnapshot(World()), rooms[1]);
    EXPECT_EQ(place->text(), resources().String(661).arg(1).arg(4));
    EXPECT_TRUE(keep->isEnabled());
    leave->click();
    Settle();
    EXPECT_FALSE(Replay().IsOpen());
    EXPECT_EQ(TakeSnapshot(World()), rooms.back());
    EXPECT_EQ(slider->value(), 4);
    slider->setValue(3);
    Settle();
    keep->click();
    Settle();
    EXPECT_EQ(TakeSnapshot(World()), rooms[3]);
    // The slider takes the keys of the timeline in the run view.
    RunView().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&RunView()));
    slider->setFocus();
    Settle();
    Key(Qt::Key_Home);
    EXPECT_EQ(TakeSnapshot(World()), rooms[0]);
    Key(Qt::Key_Right);
    EXPECT_EQ(TakeSnapshot(World()), rooms[1]);
    Key(Qt::Key_End);
    EXPECT_EQ(TakeSnapshot(World()), rooms[4]);
    Key(Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(TakeSnapshot(World()), rooms[3]);
    EXPECT_EQ(slider->value(), 3);
    // Closing the run view ends the replay too.
    slider->setValue(0);
    Settle();
    Command(kRunView);
    EXPECT_FALSE(Replay().IsOpen());
    EXPECT_EQ(TakeSnapshot(World()), rooms[3]);
}

// While the timeline is open the room view's arrows, Home and End move through the run and
// the keys that would change the room are refused; Escape leaves.
TEST_F(ReplayTest, RoomViewKeysMoveThroughTheRunWhileItIsOpen) {
    Open();
    const std::vector<RoomData> rooms = StepThrough(QStringLiteral("STEP STEP STEP RIGHT"));
    FocusRoom();
    Key(Qt::Key_F7, Qt::ShiftModifier);
    FocusRoom();
    Key(Qt::Key_Left);
    EXPECT_EQ(Replay().Position(), 2u);
    Key(Qt::Key_Home);
    EXPECT_EQ(Replay().Position(), 0u);
    for (Qt::Key refused : {Qt::Key_Up, Qt::Key_Insert, Qt::Key_PageUp, Qt::Key_PageDown}) {
        Key(refused);
        EXPECT_EQ(TakeSnapshot(World()), rooms[0]) << refused;
    }
    Key(Qt::Key_Right);
    EXPECT_EQ(TakeSnapshot(World()), rooms[1]);
    Key(Qt::Key_End);
    EXPECT_EQ(Replay().Position(), 4u);
    Key(Qt::Key_Left);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Replay().IsOpen());
    EXPECT_EQ(TakeSnapshot(World()), rooms.back());
    // Closed, the keys are direct control again.
    Key(Qt::Key_Home);
    EXPECT_EQ(World().GetBricks(World().FrontX(), World().FrontY()), 1);
}

// Whatever wants the room meets the real one: the timeline closes first.
TEST_F(ReplayTest, RunsUndoAndRoomCommandsCloseTheTimelineFirst) {
    Open();
    SetProgram("PROCEDURE _A_ BEGIN STEP END");
    StepThrough(QStringLiteral("STEP STEP"));
    Command(kSpeedInstant);
    // The start of the last run, where Robik stood at robotX.
    const auto toStart = [this](int robotX) {
        Command(kReplayToStart);
        ASSERT_TRUE(Replay().IsOpen());
        ASSERT_EQ(World().robotX, robotX);
    };

    toStart(0);
    RunLine(QStringLiteral("STEP"));
    EXPECT_EQ(World().robotX, 3);

    toStart(2);
    FocusRoom();
    Key(Qt::Key_A);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(World().robotX, 4);

    toStart(3);
    FocusRoom();
    Key(Qt::Key_Z, Qt::ControlModifier);  // takes back the letter's run
    EXPECT_FALSE(Replay().IsOpen());
    EXPECT_EQ(World().robotX, 3);

    toStart(3);
    Command(kClearRoom);
    EXPECT_FALSE(Replay().IsOpen());
    FocusRoom();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(World().robotX, 3);
}

TEST_F(ReplayTest, ATimelineNeedsARunOfTheRoomsSizes) {
    Open();
    Key(Qt::Key_F7, Qt::ShiftModifier);
    Command(kReplayToStart);
    EXPECT_FALSE(Replay().IsOpen());
    EXPECT_EQ(InRunView<QLabel>("timelineNote")->text(), resources().String(664));
    RunLine(QStringLiteral("STEP"));
    appSettings().MaxX = 9;
    World().Init();
    Key(Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_FALSE(Replay().IsOpen());
}

// Off, the picture is the room's own, pixel for pixel; on, the walked cells carry the trail, in
// the view and in the pictures; the choice is stored only once it was changed.
TEST_F(ReplayTest, RobiksPathIsOffAtFirstAndRememberedOnceChanged) {
    Open();
    QAction* item = window->Menus().Action(kShowTrail);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChecked());
    RunLine(QStringLiteral("STEP RIGHT STEP STEP"));
    ASSERT_FALSE(window->LastRun().Rooms().Trail().IsEmpty());
    EXPECT_EQ(World().SceneImage(), PlainPicture());
    Command(kShowTrail);
    EXPECT_TRUE(item->isChecked());
    EXPECT_NE(World().SceneImage(), PlainPicture());
    Command(kShowTrail);
    EXPECT_EQ(World().SceneImage(), PlainPicture());
    window.reset();
    const auto stored = [] {
        return SettingsStore().ReadInt(QStringLiteral("Learner"), QStringLiteral("ShowTrail"), -1);
    };
    EXPECT_EQ(stored(), -1);

    Open();
    Command(kShowTrail);
    window.reset();
    EXPECT_EQ(stored(), 1);
    Open();
    EXPECT_TRUE(window->Menus().Action(kShowTrail)->isChecked());
    RunLine(QStringLiteral("STEP STEP"));
    EXPECT_NE(World().SceneImage(), PlainPicture());
    // A new run starts a new trail: the old one's cells are no longer painted.
    RunLine(QStringLiteral("LEFT"));
    EXPECT_EQ(World().SceneImage(), PlainPicture());
}

}  // namespace
