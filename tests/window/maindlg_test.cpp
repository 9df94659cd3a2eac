/*
 * Drives a whole main window with simulated keys, clicks, typed lines and command numbers, then
 * compares the world, the labels, the mode, the history and the recorded prompts with expected
 * values. A test opens the window first, unless a setting or a scripted answer has to be in place
 * before the window is built. With SlowDown above zero a run asks for waits, and the onSleep hook,
 * entered at those waits, lets a test look at the run or disturb it midway. The shared script
 * object plays the learner: it answers dialogs and prompts and records them, so answers must be
 * set before the action that asks.
 */
#include <QContextMenuEvent>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <sys/stat.h>
#include <utility>

#include "base/appsettings.h"
#include "base/resources.h"
#include "commands/commands.h"
#include "commands/contextmenus.h"
#include "editor/editordlg.h"
#include "editor/programedit.h"
#include "mainwindowfixture.h"
#include "run/runstate.h"
#include "views/runerrordlg.h"

namespace {

// ---- Direct control -------------------------------------------------------------------------

struct KeyPress {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// The expected values are the state after all keys. Robik starts at (0, 0) with direction 0, which
// faces growing x, so the cell ahead is (1, 0) until he moves or turns. The rows are filled by
// position, so a new field in the middle would shift the values of all of them.
struct DirectCase {
    const char* name;
    std::vector<KeyPress> keys;
    int robotX;
    int direction;
    int counter;
    int bricksAhead;  // at (1, 0)
    int wallsAhead;   // at (1, 0)
    int markHere;     // at (0, 0)
};

class DirectControl : public MainWindowTest, public testing::WithParamInterface<DirectCase> {};

// Feeds the keys to the focused room view and checks world and labels together, since a key must
// change both. The mode and the session are checked last: direct control must neither leave direct
// mode nor start a run.
TEST_P(DirectControl, KeysChangeTheWorldAndTheLabels) {
    const DirectCase& c = GetParam();
    Open();
    ASSERT_EQ(window->Mode(), kModeDirect);
    ASSERT_EQ(Focus(), &window->Client().RoomView());
    for (const KeyPress& press : c.keys) {
        Key(press.key, press.modifiers);
    }
    EXPECT_EQ(World().robotX, c.robotX);
    EXPECT_EQ(World().direction, c.direction);
    EXPECT_EQ(World().counter, c.counter);
    EXPECT_EQ(World().GetBricks(1, 0), c.bricksAhead);
    EXPECT_EQ(World().GetWalls(1, 0), c.wallsAhead);
    EXPECT_EQ(World().GetMark(0, 0), c.markHere);
    // The world counts cells from 0 and the labels from 1, so robotX 0 shows as "X: 1". No case
    // moves Robik along y, which is why the next label is a constant.
    EXPECT_EQ(Label(1075), QStringLiteral("X: %1").arg(c.robotX + 1));
    EXPECT_EQ(Label(1076), QStringLiteral("Y: 1"));
    EXPECT_EQ(Label(1077), QStringLiteral("Számláló: %1").arg(c.counter));
    EXPECT_EQ(window->Mode(), kModeDirect);
    EXPECT_FALSE(window->Session().Active());
}

const Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

// The rows pair the arrow and editing keys with their keypad digits. Direction wraps within 0 to
// 3, so a left turn from 0 gives 3. Turns, bricks and steps add to the counter, even a step that a
// wall stops; walls and marks do not. The mark key toggles, so pressing it twice leaves 0. An 8
// without the keypad modifier is a letter-row digit and does nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, DirectControl,
    testing::Values(
        DirectCase{"Up", {{Qt::Key_Up}}, 1, 0, 1, 0, 0, 0},
        DirectCase{"Keypad8", {{Qt::Key_8, kPad}}, 1, 0, 1, 0, 0, 0},
        DirectCase{"Left", {{Qt::Key_Left}}, 0, 3, 1, 0, 0, 0},
        DirectCase{"Keypad4", {{Qt::Key_4, kPad}}, 0, 3, 1, 0, 0, 0},
        DirectCase{"Right", {{Qt::Key_Right}}, 0, 1, 1, 0, 0, 0},
        DirectCase{"Keypad6", {{Qt::Key_6, kPad}}, 0, 1, 1, 0, 0, 0},
        DirectCase{"Home", {{Qt::Key_Home}}, 0, 0, 1, 1, 0, 0},
        DirectCase{"Keypad7ThenEnd", {{Qt::Key_7, kPad}, {Qt::Key_End}}, 0, 0, 2, 0, 0, 0},
        DirectCase{"HomeThenKeypad1", {{Qt::Key_Home}, {Qt::Key_1, kPad}}, 0, 0, 2, 0, 0, 0},
        DirectCase{"PageUpBuildsAWallWithoutCounting", {{Qt::Key_PageUp}}, 0, 0, 0, 0, 1, 0},
        DirectCase{
            "Keypad9ThenPageDown", {{Qt::Key_9, kPad}, {Qt::Key_PageDown}}, 0, 0, 0, 0, 0, 0},
        DirectCase{"WallStopsTheStep", {{Qt::Key_PageUp}, {Qt::Key_Up}}, 0, 0, 1, 0, 1, 0},
        DirectCase{"PageUpThenKeypad3", {{Qt::Key_PageUp}, {Qt::Key_3, kPad}}, 0, 0, 0, 0, 0, 0},
        DirectCase{"Insert", {{Qt::Key_Insert}}, 0, 0, 0, 0, 0, 1},
        DirectCase{"Keypad5Twice", {{Qt::Key_5, kPad}, {Qt::Key_5, kPad}}, 0, 0, 0, 0, 0, 0},
        DirectCase{"Clear", {{Qt::Key_Clear}}, 0, 0, 0, 0, 0, 1},
        DirectCase{"DownDoesNothing", {{Qt::Key_Down}, {Qt::Key_2, kPad}}, 0, 0, 0, 0, 0, 0},
        DirectCase{"DigitsAndEscapeDoNothing", {{Qt::Key_8}, {Qt::Key_Escape}}, 0, 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The regions of the paint events a widget receives while it is watched.
class PaintWatch : public QObject {
  public:
    // Watches for as long as the object lives, so the scope it is declared in decides which paint
    // events count. The widget is held by reference and must outlive the watch.
    explicit PaintWatch(QWidget& widget) : widget_(widget) { widget_.installEventFilter(this); }
    ~PaintWatch() override { widget_.removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // The cast relies on the type check above. Regions are united, so several small paint
            // events add up to one region.
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        // Returning false lets the event go on to the widget; returning true would swallow it and
        // leave the view unpainted.
        return false;
    }
    QRegion painted;

  private:
    QWidget& widget_;
};

class DirectRepaint : public MainWindowTest, public testing::WithParamInterface<Qt::Key> {};

// Compares two pictures of the view pixel by pixel and demands that a changed pixel lies in a
// region that was repainted, while some part of the view was left alone. This catches both a dirty
// area that is too small and one that covers everything.
TEST_P(DirectRepaint, PaintsEveryChangedPixelAndNotTheWholeView) {
    Open();
    CRoomView& view = window->Client().RoomView();
    // The new room marked its whole scene changed; the view has painted it all since.
    World().TakeDirtyRect();
    const QImage before = view.grab().toImage();
    QRegion painted;
    {
        // The watch has to end before the second grab, because grab() makes the widget paint
        // itself completely. Seen by the filter, that event would fill the region and make the
        // checks on it meaningless.
        const PaintWatch watch(view);
        Key(GetParam());
        painted = watch.painted;
    }
    const QImage after = view.grab().toImage();
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_FALSE((QRegion(view.rect()) - painted).isEmpty()) << "the whole view was repainted";
    // Image pixels are used directly as widget coordinates, which fits a device pixel ratio of 1.
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                ++changed;
                ASSERT_TRUE(painted.contains(QPoint(x, y))) << x << ", " << y;
            }
        }
    }
    // Without this the loop would pass for a key that changed nothing on the screen.
    EXPECT_GT(changed, 0);
}

INSTANTIATE_TEST_SUITE_P(Actions, DirectRepaint,
                         testing::Values(Qt::Key_Up, Qt::Key_Left, Qt::Key_Home, Qt::Key_PageUp,
                                         Qt::Key_Insert));

// Sends Escape with the focus in three places, the room view, the command line and the button,
// because each may treat the key differently on its way to the window.
TEST_F(MainWindowTest, EscapeNeverClosesTheWindow) {
    Open();
    Key(Qt::Key_Escape);  // the room view
    EXPECT_TRUE(window->isVisible());
    Key(Qt::Key_Tab);
    ASSERT_EQ(window->Mode(), kModeCommandLine);
    Key(Qt::Key_Escape);  // the command line
    EXPECT_TRUE(window->isVisible());
    window->Bar().DoItButton()->setFocus();
    Key(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(script.messages.empty());
    // The close box still closes.
    window->close();
    EXPECT_FALSE(window->isVisible());
}

// ---- Modes ----------------------------------------------------------------------------------

TEST_F(MainWindowTest, OpensInDirectModeWithTheCommandBarDisabled) {
    Open();
    EXPECT_EQ(window->Mode(), kModeDirect);
    EXPECT_FALSE(window->Bar().Line()->isEnabled());
    EXPECT_FALSE(window->Bar().DoItButton()->isEnabled());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Robik 3D for Win32"));
    EXPECT_EQ(window->Bar().DoItButton()->text(), QStringLiteral("Csináld!"));
    EXPECT_GE(window->width(), 600);
    EXPECT_EQ(window->minimumSize(), QSize(600, 440));
}

// Goes back and forth between the modes so that each click has a mode to change; a click into the
// mode already active would prove nothing.
TEST_F(MainWindowTest, TabAndClicksSwitchTheMode) {
    Open();
    Key(Qt::Key_Tab);
    EXPECT_EQ(window->Mode(), kModeCommandLine);
    EXPECT_TRUE(window->Bar().Line()->isEnabled());
    // The focus may sit on the combo box itself or on the line edit inside it, so both are
    // accepted.
    EXPECT_TRUE(window->Bar().Line()->isAncestorOf(Focus()) || Focus() == window->Bar().Line());

    // A click into the room view reaches the window as a click inside the direct frame.
    ClickAt(window->Client().RoomView().geometry().center());
    EXPECT_EQ(window->Mode(), kModeDirect);
    EXPECT_EQ(Focus(), &window->Client().RoomView());

    // The disabled command line still takes the learner to command-line mode.
    ClickAt(window->Bar().Line()->geometry().center());
    EXPECT_EQ(window->Mode(), kModeCommandLine);

    ClickAt(window->Client().DirectFrame().topLeft() + QPoint(10, 3));
    EXPECT_EQ(window->Mode(), kModeDirect);
    ClickAt(window->Bar().DoItButton()->geometry().center());
    EXPECT_EQ(window->Mode(), kModeCommandLine);
}

// The application's palette for the length of a test.
class ScopedPalette {
  public:
    // The old palette is saved in the initializer list, before the body replaces it. The
    // destructor puts it back even when a failed ASSERT leaves the test early, so later tests keep
    // their colours.
    explicit ScopedPalette(const QPalette& palette) : saved_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~ScopedPalette() { QApplication::setPalette(saved_); }

  private:
    QPalette saved_;
};

TEST_F(MainWindowTest, TheFramesShowTheActiveMode) {
    QPalette palette = QApplication::palette();
    // A fixed button colour makes the expected shades independent of the desktop's theme.
    palette.setColor(QPalette::Button, QColor(200, 160, 80));
    const ScopedPalette fixed(palette);
    Open();
    // Takes a fresh picture of the client at each call, so the same lambda shows the colours
    // before and after the click. It samples two rows below the frame's top edge, halfway across.
    auto captionColour = [this](const QRect& frame) {
        return window->Client().grab().toImage().pixelColor(frame.center().x(), frame.top() + 2);
    };
    // 5/8 and 5/6 of the button face, cut to whole numbers.
    const QColor dark(125, 100, 50);
    // For the button face (200, 160, 80), 5/6 gives 166.67, 133.33 and 66.67, and the fractions
    // are dropped. The dark shade divides evenly: 200 * 5 / 8 = 125. Rounding instead of cutting
    // would give 167 and 67 here.
    const QColor light(166, 133, 66);
    EXPECT_EQ(captionColour(window->Client().DirectFrame()), dark);
    EXPECT_EQ(captionColour(window->Client().CommandFrame()), light);
    ClickCommandFrame();
    EXPECT_EQ(captionColour(window->Client().DirectFrame()), light);
    EXPECT_EQ(captionColour(window->Client().CommandFrame()), dark);
}

// ---- Position labels ------------------------------------------------------------------------

class PositionLabels : public testing::Test {
  protected:
    // Places the three labels side by side in the order X, Y, counter. The popup test picks its
    // points from these rectangles.
    PositionLabels() {
        labels.Place(QRect(0, 8, 45, 16), QRect(50, 8, 45, 16), QRect(100, 8, 95, 16));
    }

    // The order of the members matters: the settings must exist before world reads appSettings(),
    // and parent before labels takes its address. Destruction runs the other way round.
    ScopedAppSettings settings;
    QWidget parent;
    PositionBar labels{&parent};
    CGraphics world{appSettings()};
};

// The large counter is too wide for its label in the normal font, so the label must choose a
// smaller one. Setting the counter back to 3 then checks that the normal font returns and the
// small one does not stick.
TEST_F(PositionLabels, CountFromOneAndFitALargeCounter) {
    world.robotX = 19;
    world.counter = 1234567;
    labels.RefreshPositions(world);
    EXPECT_EQ(labels.Label(1075)->text(), QStringLiteral("X: 20"));
    EXPECT_EQ(labels.Label(1076)->text(), QStringLiteral("Y: 1"));
    const QLabel* counter = labels.Label(1077);
    EXPECT_EQ(counter->text(), QString::fromUtf8("Számláló: 1234567"));
    // Measured with the label's own current font, because that font is what the refresh adapts.
    EXPECT_LE(QFontMetrics(counter->font()).horizontalAdvance(counter->text()), counter->width());
    world.counter = 3;
    labels.RefreshPositions(world);
    EXPECT_EQ(counter->font(), parent.font());
}

// (60, 10) lies in the Y label, which spans x 50 to 94, and (150, 10) in the counter label, which
// spans 100 to 194. (150, 40) is below all three and gives -1. Once the labels are hidden, a point
// that hit before must give -1 too, though the rectangles have not moved.
TEST_F(PositionLabels, OfferTheirPopupsOnlyWhileShown) {
    labels.ShowPositions(true);
    EXPECT_EQ(labels.PopupAt(QPoint(60, 10)), kPositionsPopup);
    EXPECT_EQ(labels.PopupAt(QPoint(150, 10)), kCounterPopup);
    EXPECT_EQ(labels.PopupAt(QPoint(150, 40)), -1);
    labels.ShowPositions(false);
    EXPECT_EQ(appSettings().ShowPositionBar, 0);
    EXPECT_EQ(labels.PopupAt(QPoint(150, 10)), -1);
}

TEST_F(MainWindowTest, LayoutFollowsTheWindowSize) {
    Open();
    window->resize(900, 700);
    Settle();
    const QWidget* client = &window->Client();
    const int height = client->height();
    const int comboHeight = window->Bar().Line()->height();
    // The 95 taken from the width is the left margin of 15, a gap of 5, the button's 60 and the
    // right margin of 15. The line therefore ends at width - 80 and the button starts at width -
    // 75.
    EXPECT_EQ(window->Bar().Line()->geometry(),
              QRect(15, height - comboHeight - 15, client->width() - 95, comboHeight));
    EXPECT_EQ(window->Bar().DoItButton()->geometry(),
              QRect(client->width() - 75, height - comboHeight - 15, 60, comboHeight));
    EXPECT_EQ(window->Positions().Label(1077)->geometry(), QRect(client->width() - 100, 8, 95, 16));
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge. The
    // command frame ends 5 above the client's bottom, and the direct frame ends 5 above the
    // command frame.
    EXPECT_EQ(window->Client().CommandFrame().bottom() + 1, height - 5);
    EXPECT_EQ(window->Client().DirectFrame().bottom() + 1,
              window->Client().CommandFrame().top() - 5);
    EXPECT_EQ(window->Client().RoomView().x(), 6);
    // The room view leaves one pixel free on either side for the frame's border.
    EXPECT_EQ(window->Client().RoomView().width(), window->Client().DirectFrame().width() - 2);
}

// ---- Command line and runs ------------------------------------------------------------------

TEST_F(MainWindowTest, ATypedLineRunsOnTheWorkerAndChangesTheWorld) {
    Open();
    // From (0, 0) facing 0, the four rounds go to (1, 0), then against the edge of the room, back
    // to (0, 0) and on to (0, 1). The blocked second step still counts, so four steps and four
    // turns make 8, and Robik ends at x 0, y 1.
    RunLine(QStringLiteral("REPEAT 4 TIMES STEP LEFT *REPEAT"));
    EXPECT_EQ(World().counter, 8);
    EXPECT_EQ(World().robotX, 0);
    EXPECT_EQ(World().robotY, 1);
    EXPECT_EQ(Label(1077), QStringLiteral("Számláló: 8"));
    EXPECT_EQ(Label(1076), QStringLiteral("Y: 2"));
    EXPECT_EQ(window->Mode(), kModeCommandLine);
    EXPECT_EQ(window->Bar().DoItButton()->text(), QStringLiteral("Csináld!"));
    EXPECT_TRUE(window->Bar().Line()->currentText().isEmpty());
    EXPECT_EQ(window->Bar().History().Entries(),
              QStringList{QStringLiteral("REPEAT 4 TIMES STEP LEFT *REPEAT")});
    EXPECT_EQ(script.dialogsRun, 0);
    EXPECT_TRUE(World().IsDrawingOn());
}

TEST_F(MainWindowTest, TheWindowIsInRunningModeDuringARun) {
    Open();
    // The initial values are the opposite of what is expected, so the test fails if the hook is
    // not entered during the run.
    struct Seen {
        int mode = -1;
        bool lineEnabled = true;
        bool buttonEnabled = false;
        QString buttonText;
    } seen;
    // A run with SlowDown 0 asks for no waits, and the hook would have no chance to look at the
    // window.
    appSettings().SlowDown = 5;
    onSleep = [&](int) {
        seen = {window->Mode(), window->Bar().Line()->isEnabled(),
                window->Bar().DoItButton()->isEnabled(), window->Bar().DoItButton()->text()};
    };
    RunLine(QStringLiteral("STEP"));
    EXPECT_EQ(seen.mode, kModeRunning);
    EXPECT_FALSE(seen.lineEnabled);
    EXPECT_TRUE(seen.buttonEnabled);
    EXPECT_EQ(seen.buttonText, QStringLiteral("Állj!"));
}

// Return goes to the inner line edit, where a learner's key would arrive. The empty command text
// shows that no run was even prepared, not just that none is active now.
TEST_F(MainWindowTest, AnEmptyLineStartsNothing) {
    Open();
    ClickCommandFrame();
    QTest::keyClick(window->Bar().Line()->lineEdit(), Qt::Key_Return);
    Settle();
    EXPECT_FALSE(window->Session().Active());
    EXPECT_TRUE(window->Bar().History().Entries().isEmpty());
    EXPECT_TRUE(window->Session().CommandText().empty());
}

// A pasted line longer than a line edit's usual limit runs whole, not cut inside a word.
TEST_F(MainWindowTest, ALongPastedLineRunsWhole) {
    Open();
    ClickCommandFrame();
    QLineEdit* edit = window->Bar().Line()->lineEdit();
    // The line is 100,000 characters, above the 32,767 a QLineEdit takes by default. Cut there, it
    // would hold 6,553 whole words and then "LE", which is no command and would bring up an error
    // dialog. Run whole, it counts 20,000 turns.
    const QString line = QStringLiteral("LEFT ").repeated(20000);
    edit->insert(line);
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(script.dialogsRun, 0);
    EXPECT_EQ(World().counter, 20000);
    ASSERT_EQ(window->Bar().History().Entries().size(), 1);
    // Compared inside EXPECT_TRUE, so that a failure does not print two strings of 100,000
    // characters.
    EXPECT_TRUE(window->Bar().History().Entries().front() == line);
}

// The procedure is defined as TWICE and called as "twice", so this also checks that names match
// whatever their case.
TEST_F(MainWindowTest, TheProgramsCommandsRunFromTheCommandLine) {
    Open();
    SetProgram("PROCEDURE TWICE BEGIN STEP STEP END\r\n");
    RunLine(QStringLiteral("twice"));
    EXPECT_EQ(World().robotX, 2);
    EXPECT_EQ(script.dialogsRun, 0);
}

enum class StopWay { DoItButton, AltSpace, Escape };

struct StopCase {
    const char* name;
    StopWay way;
};

class StopRequest : public MainWindowTest, public testing::WithParamInterface<StopCase> {};

// Stops an endless-looking loop at its tenth wait by each of the three ways. The tenth step is
// already done when the stop is asked for, and the loop does not begin its eleventh round, so the
// counter stands at exactly 10. Steps against the edge of the room count too, so the room's width
// plays no part.
TEST_P(StopRequest, EndsTheRunEarlyWithoutAnError) {
    Open();
    appSettings().SlowDown = 1;  // the counting clock marks each step without waiting
    onSleep = [this](int count) {
        // Other waits pass by untouched, so the stop is requested once.
        if (count != 10) {
            return;
        }
        switch (GetParam().way) {
            case StopWay::DoItButton:
                // The same button starts a line when idle and stops the run while one is active.
                QTest::mouseClick(window->Bar().DoItButton(), Qt::LeftButton);
                break;
            case StopWay::AltSpace:
                // Just the release is sent, with Alt held: the stop must not depend on having seen
                // the press.
                QTest::keyRelease(Focus(), Qt::Key_Space, Qt::AltModifier);
                break;
            case StopWay::Escape:
                QTest::keyClick(Focus(), Qt::Key_Escape);
                break;
        }
    };
    RunLine(QStringLiteral("REPEAT 1000 TIMES STEP *REPEAT"));
    EXPECT_EQ(World().counter, 10);
    EXPECT_EQ(script.dialogsRun, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Mode(), kModeCommandLine);
    EXPECT_EQ(window->Bar().DoItButton()->text(), QStringLiteral("Csináld!"));
    // The stop changed neither the history nor the command text.
    EXPECT_EQ(window->Bar().History().Entries().size(), 1);
    EXPECT_EQ(window->Session().CommandText(), "REPEAT 1000 TIMES STEP *REPEAT");
}

INSTANTIATE_TEST_SUITE_P(Ways, StopRequest,
                         testing::Values(StopCase{"DoItButton", StopWay::DoItButton},
                                         StopCase{"AltSpace", StopWay::AltSpace},
                                         StopCase{"Escape", StopWay::Escape}),
                         [](const auto& info) { return std::string(info.param.name); });

// A requested wait with the world as it stood then, which tells the request it followed: a step
// has moved Robik on, FAST and SLOW have switched the fast mode.
struct Wait {
    int ms;
    int robotX;
    int fastMode;
    // Needed to compare the vectors of waits as a whole.
    bool operator==(const Wait&) const = default;
};

// GoogleTest finds this by argument lookup because it stands in the namespace of Wait. It makes a
// failed comparison readable instead of a dump of bytes.
void PrintTo(const Wait& wait, std::ostream* out) {
    *out << "{" << wait.ms << " ms at x " << wait.robotX << ", fast " << wait.fastMode << "}";
}

struct DelayCase {
    const char* name;
    // The wait in milliseconds; 0 turns off all waits, whatever the two switches below say.
    int slowDown;
    // Nonzero makes actions wait even while fast mode is on.
    int speedInFastMode;
    // Nonzero makes the words FAST and SLOW wait themselves, apart from the actions around them.
    int speedForSlowFast;
    const char* line;
    std::vector<Wait> waits;
};

class RunDelays : public MainWindowTest, public testing::WithParamInterface<DelayCase> {};

// Records what a run asks for instead of measuring time. Comparing whole vectors checks the number
// of waits, their order and their length at once.
TEST_P(RunDelays, AreRequestedAsTheSpeedSettingsSay) {
    const DelayCase& c = GetParam();
    Open();
    appSettings().SlowDown = c.slowDown;
    appSettings().SpeedInFastMode = c.speedInFastMode;
    appSettings().SpeedForSlowFast = c.speedForSlowFast;
    std::vector<Wait> waits;
    onSleep = [&](int count) {
        // The hook gets the number of waits so far, counted from 1, so the newest one is at count
        // - 1.
        waits.push_back({sleeps[static_cast<std::size_t>(count - 1)], World().robotX,
                         window->Session().FastMode()});
    };
    RunLine(QString::fromLatin1(c.line));
    EXPECT_EQ(waits, c.waits);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RunDelays,
    testing::Values(
        // The first STEP, FAST, the STEP in fast mode without a wait, SLOW, the last STEP.
        DelayCase{"SlowStepsAndSwitchesWait",
                  300,
                  0,
                  1,
                  "STEP FAST STEP SLOW STEP",
                  {{300, 1, 0}, {300, 1, 1}, {300, 2, 0}, {300, 3, 0}}},
        DelayCase{"NoSlowDownNoWaits", 0, 1, 1, "STEP FAST STEP SLOW STEP", {}},
        // Both steps wait; FAST itself does not.
        DelayCase{
            "FastModeWaitsWhenAsked", 100, 1, 0, "STEP FAST STEP", {{100, 1, 0}, {100, 2, 1}}},
        DelayCase{"ConditionsDoNotWait", 50, 0, 0, "IF IS FREE THEN STEP *IF", {{50, 1, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Fast mode must keep drawing off for the run and give it back at the end, or the room view would
// stay frozen. The session's fast mode itself remains 1 after the run.
TEST_F(MainWindowTest, FastModeDrawsNothingUntilTheRunEnds) {
    Open();
    appSettings().SlowDown = 1;
    std::vector<bool> drawing;
    onSleep = [&](int) { drawing.push_back(World().IsDrawingOn()); };
    // Makes the two fast steps wait, which gives the hook its two looks at the drawing state.
    appSettings().SpeedInFastMode = 1;
    RunLine(QStringLiteral("FAST STEP STEP"));
    EXPECT_EQ(drawing, (std::vector<bool>{false, false}));
    EXPECT_TRUE(World().IsDrawingOn());
    EXPECT_EQ(window->Session().FastMode(), 1);
    EXPECT_EQ(World().robotX, 2);
}

// ---- Run errors -----------------------------------------------------------------------------

struct ShownError {
    QString message;
    QString place;
    QString text;
    // The cursor's position in the text the dialog shows.
    int caret = -1;
    // The place handed on to the editor, counted in the program's bytes. It is 0 for an error in
    // the command line, which has no place in the program.
    int offset = -1;
    QString counterLabel;  // as the learner sees it beside the dialog
};

class RunErrors : public MainWindowTest {
  protected:
    // Installs a handler for the dialogs of the coming run, so it must be called before the line
    // is run. It notes what the error dialog shows and closes it with the given result;
    // kEditorResult then leads to a second dialog, the editor, which passes through the same
    // handler.
    void Answer(int result) {
        script.dialog = [this, result](QDialog& dialog) {
            // The editor has to be sorted out first, because the cast to the error dialog below is
            // by reference and throws std::bad_cast for a dialog of another class.
            if (auto* editor = dynamic_cast<CEditorDlg*>(&dialog)) {
                // The editor the error button leads to, closed at once.
                const QTextCursor caret = editor->Editor()->textCursor();
                editorCarets.emplace_back(caret.blockNumber(), caret.positionInBlock());
                return 0;
            }
            auto& error = dynamic_cast<CRunErrorDlg&>(dialog);
            auto* text = error.findChild<QPlainTextEdit*>(QStringLiteral("text"));
            shown.push_back({error.findChild<QLabel*>(QStringLiteral("message"))->text(),
                             error.findChild<QLabel*>(QStringLiteral("place"))->text(),
                             text->toPlainText(), text->textCursor().position(), error.Offset(),
                             window->Positions().Label(1077)->text()});
            // The fields are read while the dialog is still up, so the counter label shows what
            // the learner would see beside it, not what a later refresh made of it.
            return result;
        };
    }
    std::vector<ShownError> shown;
    // Each editor that opened: its caret's line and column.
    std::vector<std::pair<int, int>> editorCarets;
};

// The first STEP is carried out before FOO is met, so the counter is 1 when the dialog appears.
// The caret is at 5, where FOO begins in the line.
TEST_F(RunErrors, AnUndefinedWordInTheCommandLineShowsTheLine) {
    Open();
    Answer(QDialog::Accepted);
    RunLine(QStringLiteral("STEP FOO STEP"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, QStringLiteral("Ez a parancs nincs definiálva!"));
    EXPECT_EQ(shown[0].place, QStringLiteral("Parancssor."));
    EXPECT_EQ(shown[0].text, QStringLiteral("STEP FOO STEP"));
    EXPECT_EQ(shown[0].caret, 5);
    EXPECT_EQ(shown[0].offset, 0);
    EXPECT_EQ(shown[0].counterLabel, QStringLiteral("Számláló: 1"));
    EXPECT_EQ(World().counter, 1);
    EXPECT_TRUE(editorCarets.empty());
    EXPECT_EQ(window->Mode(), kModeCommandLine);
}

TEST_F(RunErrors, AnErrorInTheProgramShowsTheProgramAndHandsTheOffsetToTheEditor) {
    Open();
    // BAR is at byte 28: 14 for the first line, 7 for the second, each with its line end of two
    // bytes, and 7 within the third. The editor must turn this into block 2, column 7, both
    // counted from 0, although a line end is one position there.
    const QByteArray program = "PROCEDURE GO\r\nBEGIN\r\n  STEP BAR\r\nEND\r\n";
    SetProgram(program);
    Answer(CRunErrorDlg::kEditorResult);
    RunLine(QStringLiteral("GO"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].place, QStringLiteral("Program."));
    EXPECT_EQ(shown[0].offset, program.indexOf("BAR"));
    // The editor the button led to has opened there.
    ASSERT_TRUE(WaitUntil([this] { return !editorCarets.empty(); }));
    EXPECT_EQ(editorCarets, (std::vector<std::pair<int, int>>{{2, 7}}));
}

TEST_F(RunErrors, TheEditorButtonForACommandLineErrorLeadsToTheProgramsStart) {
    Open();
    SetProgram("PROCEDURE GO BEGIN STEP END\r\n");
    Answer(CRunErrorDlg::kEditorResult);
    RunLine(QStringLiteral("GO NOPE"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].place, QStringLiteral("Parancssor."));
    ASSERT_TRUE(WaitUntil([this] { return !editorCarets.empty(); }));
    EXPECT_EQ(editorCarets, (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(RunErrors, AMissingIsNamesTheCurrentSpellings) {
    Open();
    Answer(QDialog::Accepted);
    RunLine(QStringLiteral("IF FREE THEN STEP *IF"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message,
              QStringLiteral("Hiányzó szó! Itt egy \"IS\" vagy egy \"ISNOT\" hiányzik!"));
}

// The line itself is correct and would count 1. A counter of 0 shows that the doubled name is
// found before anything is carried out.
TEST_F(RunErrors, AnErrorInTheDefinitionsStopsTheCommandLineBeforeItRuns) {
    Open();
    SetProgram("PROCEDURE A BEGIN STEP END PROCEDURE A BEGIN LEFT END");
    Answer(QDialog::Accepted);
    RunLine(QStringLiteral("STEP"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, QStringLiteral("Többszörösen definiált név!"));
    EXPECT_EQ(World().counter, 0);
}

TEST_F(RunErrors, ClashingKeywordSpellingsStopEveryRunAtTheStartOfTheCommandLine) {
    Open();
    keywordTable()[kRight] = "left";  // two keywords spelt alike, as a language file may do
    Answer(QDialog::Accepted);
    // Run twice to show that the clash is reported again and not just the first time the keywords
    // are used. Neither line contains one of the clashing words.
    for (int run = 0; run < 2; ++run) {
        RunLine(QStringLiteral("STEP STEP"));
    }
    ASSERT_EQ(shown.size(), 2u);
    for (const ShownError& error : shown) {
        EXPECT_EQ(error.message, QStringLiteral("Többszörösen definiált név!"));
        EXPECT_EQ(error.place, QStringLiteral("Parancssor."));
        EXPECT_EQ(error.caret, 0);
    }
    EXPECT_EQ(World().counter, 0);
}

// A does not move, so the cell ahead stays free and the recursion has no end of its own. It has to
// be stopped by the depth limit and reported as an ordinary error, which takes longer than other
// runs and needs the longer time limit.
TEST_F(RunErrors, EndlessRecursionEndsWithTheDepthErrorOnTheRunsOwnStack) {
    Open();
    SetProgram("PROCEDURE A BEGIN IF IS FREE THEN A *IF END");
    Answer(QDialog::Accepted);
    RunLine(QStringLiteral("A"), kLongRunMs);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message,
              QStringLiteral("Túl komplikált! Valószínűleg végtelen rekurzió történt!"));
    EXPECT_EQ(shown[0].place, QStringLiteral("Program."));
}

// A letter key in direct mode runs the line made of that letter between underscores. No procedure
// of that name exists, so the error dialog shows "_Q_", and the window must go back to direct
// mode, where the run came from, not to the command line.
TEST_F(RunErrors, AnUndefinedLetterKeyCommandReturnsToDirectMode) {
    Open();
    Answer(QDialog::Accepted);
    Key(Qt::Key_Q);
    ASSERT_TRUE(WaitForRunEnd());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("_Q_"));
    EXPECT_EQ(shown[0].place, QStringLiteral("Parancssor."));
    EXPECT_EQ(shown[0].caret, 0);
    EXPECT_EQ(window->Mode(), kModeDirect);
}

// The key gives "_A_" in capitals with or without Shift, and the procedure written _r_ is still
// found. Two steps put Robik at x 2, shown as "X: 3". The history stays empty because the learner
// typed no line.
TEST_F(MainWindowTest, LetterKeysRunTheirUnderscoreCommands) {
    Open();
    SetProgram("PROCEDURE _A_ BEGIN STEP STEP END\r\nPROCEDURE _r_ BEGIN RIGHT END\r\n");
    Key(Qt::Key_A);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(World().robotX, 2);
    EXPECT_EQ(window->Session().CommandText(), "_A_");
    Key(Qt::Key_R, Qt::ShiftModifier);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(World().direction, 1);
    EXPECT_EQ(window->Mode(), kModeDirect);
    EXPECT_EQ(Focus(), &window->Client().RoomView());
    EXPECT_EQ(Label(1075), QStringLiteral("X: 3"));
    EXPECT_EQ(script.dialogsRun, 0);
    EXPECT_TRUE(window->Bar().History().Entries().isEmpty());
}

TEST_F(MainWindowTest, ALetterWithCtrlOrAltIsNoLetterCommand) {
    Open();
    // Each of these procedures would move Robik if its key were taken for a letter command, so
    // robotX 0 at the end speaks for all the combinations.
    SetProgram(
        "PROCEDURE _E_ BEGIN STEP END\r\nPROCEDURE _Q_ BEGIN STEP END\r\n"
        "PROCEDURE _A_ BEGIN STEP END\r\n");
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Ctrl+E opens the editor and runs nothing; the others belong to nothing.
    std::vector<std::string> opened;
    script.dialog = [&](QDialog& dialog) {
        // The class name is noted to show at the end that one dialog opened, and that it was the
        // editor.
        opened.push_back(dialog.metaObject()->className());
        return QDialog::Rejected;
    };
    for (const Case& c :
         {Case{Qt::Key_E, Qt::ControlModifier}, Case{Qt::Key_Q, Qt::ControlModifier},
          Case{Qt::Key_Q, Qt::AltModifier}, Case{Qt::Key_A, Qt::ControlModifier | Qt::AltModifier},
          Case{Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier}}) {
        SCOPED_TRACE(c.key);
        Key(c.key, c.modifiers);
        EXPECT_FALSE(window->Session().Active());
        EXPECT_TRUE(window->Session().CommandText().empty());
    }
    EXPECT_EQ(World().robotX, 0);
    EXPECT_EQ(opened, std::vector<std::string>{"CEditorDlg"});
    EXPECT_EQ(window->Mode(), kModeDirect);
}

// The keys arrive at the third of four turns. Had they been obeyed, the counter would pass 4,
// Robik would have moved or a brick would lie ahead. counterAtKey proves that they were sent in
// the middle of the run.
TEST_F(MainWindowTest, KeysAreIgnoredWhileARunIsActive) {
    Open();
    appSettings().SlowDown = 1;
    int counterAtKey = -1;
    onSleep = [&](int count) {
        if (count == 3) {
            counterAtKey = World().counter;
            QTest::keyClick(&window->Client().RoomView(), Qt::Key_Up);
            QTest::keyClick(&window->Client().RoomView(), Qt::Key_Home);
        }
    };
    RunLine(QStringLiteral("LEFT LEFT LEFT LEFT"));
    EXPECT_EQ(counterAtKey, 3);
    EXPECT_EQ(World().counter, 4);
    EXPECT_EQ(World().robotX, 0);
    EXPECT_EQ(World().GetBricks(1, 0), 0);
}

// A stop takes effect in a loop, but a straight sequence is carried out to its end: the request
// comes at the second wait, and all four turns are still counted. Until then the window must stay
// in running mode, so a click into the room must not switch to direct mode and no popup may open.
TEST_F(MainWindowTest, AStoppedRunStaysInRunningModeUntilItsLastRequest) {
    Open();
    appSettings().SlowDown = 1;
    struct Seen {
        int mode = -1;
        bool menu = false;
    };
    std::vector<Seen> seen;
    onSleep = [&](int count) {
        if (count == 2) {
            QTest::mouseClick(window->Bar().DoItButton(), Qt::LeftButton);
        } else if (count == 3) {
            // A straight sequence goes on after the stop: the learner clicks and presses keys.
            ClickAt(window->Client().RoomView().geometry().center());
            QTest::keyClick(&window->Client().RoomView(), Qt::Key_Home);
            QContextMenuEvent menu(QContextMenuEvent::Mouse,
                                   window->Client().RoomView().geometry().center(),
                                   window->Client().mapToGlobal(QPoint(0, 0)));
            // Sent straight to the client because a simulated right click does not produce a
            // context menu event by itself on each platform.
            QCoreApplication::sendEvent(&window->Client(), &menu);
            seen.push_back({window->Mode(), window->Client().ContextMenu() != nullptr &&
                                                window->Client().ContextMenu()->isVisible()});
        }
    };
    RunLine(QStringLiteral("LEFT LEFT LEFT LEFT"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].mode, kModeRunning);
    EXPECT_FALSE(seen[0].menu);
    EXPECT_EQ(World().counter, 4);
    EXPECT_EQ(window->Mode(), kModeCommandLine);
}

// ---- History and shortcuts ------------------------------------------------------------------

QStringList ComboItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        items << combo->itemText(i);
    }
    return items;
}

// With room for three entries, "step" replaces "STEP" and moves to the front, since case does not
// matter. RIGHT gives RIGHT, step, LEFT; the last line then pushes out LEFT, the oldest. "LEFT
// RIGHT" is a command of its own and replaces neither of its words.
TEST_F(MainWindowTest, TheHistoryKeepsOneEntryPerCommandAndItsLimit) {
    appSettings().MaxListCount = 3;
    Open();
    for (const char* line : {"STEP", "LEFT", "step", "RIGHT", "LEFT RIGHT"}) {
        RunLine(QString::fromLatin1(line));
    }
    const QStringList expected{"LEFT RIGHT", "RIGHT", "step"};
    EXPECT_EQ(window->Bar().History().Entries(), expected);
    EXPECT_EQ(ComboItems(window->Bar().Line()), expected);

    // Written when the window is destroyed, read when the next one opens.
    window.reset();
    Open();
    EXPECT_EQ(ComboItems(window->Bar().Line()), expected);
}

// A line beginning with ">" is a shortcut and starts no run. An unknown letter and a bare ">" do
// nothing but still enter the history; ">   C" clears the room, so spaces after the sign are
// skipped. The history keeps the lines as typed.
TEST_F(MainWindowTest, ShortcutLinesCarryOutTheirCommandAndEnterTheHistory) {
    Open();
    Key(Qt::Key_Home);
    ASSERT_EQ(World().GetBricks(1, 0), 1);
    Type(QStringLiteral(">x"));
    Settle();
    EXPECT_EQ(World().GetBricks(1, 0), 1);
    Type(QStringLiteral(">"));
    Settle();
    Type(QStringLiteral(">   C"));
    Settle();
    EXPECT_EQ(World().GetBricks(1, 0), 0);
    EXPECT_FALSE(window->Session().Active());
    EXPECT_EQ(window->Bar().History().Entries(), (QStringList{">   C", ">", ">x"}));
    EXPECT_EQ(script.dialogsRun, 0);
}

// ---- Room commands and start-up documents ---------------------------------------------------

const QByteArray kRoom =
    "[ROOM]\r\nFileVersion=1\r\nWidth=8\r\nDepth=8\r\nHeight=10\r\nRobikPosX=3\r\n"
    "RobikPosY=2\r\nRobikDir=1\r\nYLine0=0,2,1,0\r\n";

// Positions in the file count from 0, so RobikPosX=3 is shown as "X: 4". The 2 and the 1 in YLine0
// come back as the bricks and the mark of cell (0, 0).
TEST_F(MainWindowTest, ARoomNamedOnTheCommandLineOpensWhateverTheCaseOfItsExtension) {
    const QString path = WriteFile("room.RRM", kRoom);
    Open(path);
    EXPECT_EQ(World().robotX, 3);
    EXPECT_EQ(World().robotY, 2);
    EXPECT_EQ(World().direction, 1);
    EXPECT_EQ(World().GetBricks(0, 0), 2);
    EXPECT_EQ(World().GetMark(0, 0), 1);
    EXPECT_EQ(Label(1075), QStringLiteral("X: 4"));
    EXPECT_EQ(window->Document().documentState(), 0);
    EXPECT_TRUE(script.messages.empty());
}

// The extension decides: a name with a dot that is no room file is loaded as a program, while one
// without a dot is passed over silently and leaves the new, empty program.
TEST_F(MainWindowTest, OtherDocumentsOpenAsProgramsAndNamesWithoutADotNotAtAll) {
    const QByteArray program = "PROCEDURE X BEGIN STEP END";
    {
        Open(WriteFile("notes.txt", program));
        EXPECT_EQ(window->Document().documentState(), 3);
        EXPECT_EQ(window->Document().Text(), program.toStdString());
        EXPECT_EQ(window->Document().DocumentName(), QStringLiteral("notes.txt"));
    }
    {
        Open(WriteFile("noextension", program));
        EXPECT_EQ(window->Document().documentState(), 0);
        EXPECT_TRUE(window->Document().Text().empty());
        EXPECT_EQ(window->Document().DocumentName(), QStringLiteral("Új program.rpr"));
    }
    EXPECT_TRUE(script.messages.empty());
}

// A pipe or an endless device is refused at once, as a missing file is: the window opens.
TEST_F(MainWindowTest, AProgramThatCannotBeReadIsReportedAndTheWindowOpensEmpty) {
    const QString pipe = folder.filePath("pipe.rpr");
    // Nothing writes to this pipe, so an ordinary blocking open would hang the test here.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = folder.filePath("zero.rpr");
    // The link gives the endless device a program's file name, so the refusal cannot come from the
    // extension.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString& path : {folder.filePath("missing.rpr"), pipe, zero}) {
        script.messages.clear();
        Open(path);
        ASSERT_EQ(script.messages.size(), 1u) << path.toStdString();
        EXPECT_EQ(script.messages[0].caption, QStringLiteral("Hiba a megnyitásnál!"));
        EXPECT_FALSE(script.messages[0].text.isEmpty());
        EXPECT_EQ(script.messages[0].icon, Prompts::Icon::Error);
        EXPECT_EQ(window->Document().documentState(), 0);
    }
}

struct RoomMessageCase {
    const char* name;
    QByteArray content;  // empty: the file does not exist
    QString caption;
};

class RoomLoadMessages : public MainWindowTest,
                         public testing::WithParamInterface<RoomMessageCase> {};

// The files carry values that differ from the start, such as RobikPosX=3. Robik still at 0 and
// MaxX still at 8 show that a refused file is not applied in part.
TEST_P(RoomLoadMessages, LeaveTheRoomUnchanged) {
    const RoomMessageCase& c = GetParam();
    const QString path =
        c.content.isEmpty() ? folder.filePath("missing.rrm") : WriteFile("bad.rrm", c.content);
    Open(path);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].caption, c.caption);
    EXPECT_EQ(World().robotX, 0);
    EXPECT_EQ(appSettings().MaxX, 8);
}

// The last case scripts no answer to the question about new sizes, and the room must then stay as
// it is.
INSTANTIATE_TEST_SUITE_P(
    Files, RoomLoadMessages,
    testing::Values(RoomMessageCase{"CannotOpen", {}, QStringLiteral("Hiba a megnyitásnál!")},
                    RoomMessageCase{"NoVersion", "[ROOM]\r\nWidth=8\r\nRobikPosX=3\r\n",
                                    QStringLiteral("Nem megfelelő fájl!")},
                    RoomMessageCase{"WidthOutOfRange", "[ROOM]\r\nFileVersion=1\r\nWidth=21\r\n",
                                    QStringLiteral("Nem megfelelő fájl!")},
                    RoomMessageCase{
                        "OtherSizesAnsweredNo",
                        "[ROOM]\r\nFileVersion=1\r\nWidth=10\r\nDepth=5\r\nHeight=10\r\n"
                        "RobikPosX=3\r\n",
                        QStringLiteral("A szoba változik!")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, OtherRoomSizesAnsweredYesChangeTheSettings) {
    // Queued before Open, because the question comes up while the window is opening.
    script.answers.push_back(Prompts::Answer::Yes);
    Open(WriteFile("wide.rrm",
                   "[ROOM]\r\nFileVersion=1\r\nWidth=10\r\nDepth=5\r\nHeight=3\r\n"
                   "RobikPosX=9\r\n"));
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text,
              QStringLiteral("A szoba méretei meg fognak változni! Tényleg folytatod?"));
    EXPECT_EQ(appSettings().MaxX, 10);
    EXPECT_EQ(appSettings().MaxY, 5);
    // The file's Height=3 becomes 9 in the settings, three times its value. RobikPosX=9 fits
    // because the new width of 10 is in force when Robik is placed; in a room of 8 it would lie
    // outside.
    EXPECT_EQ(appSettings().MaxZ, 9);
    EXPECT_EQ(World().robotX, 9);
    EXPECT_EQ(Label(1075), QStringLiteral("X: 10"));
}

TEST_F(MainWindowTest, ClearRoomAndDefaultSizes) {
    // Set before Open so that the room is built 5 wide. Clearing must keep that width, while the
    // default sizes bring back 8.
    appSettings().MaxX = 5;
    Open();
    Key(Qt::Key_Home);
    Key(Qt::Key_Up);
    window->OnCommand(command::kClearRoom);
    Settle();
    EXPECT_EQ(World().Width(), 5);
    EXPECT_EQ(World().GetBricks(1, 0), 0);
    EXPECT_EQ(World().counter, 0);
    EXPECT_EQ(Label(1077), QStringLiteral("Számláló: 0"));
    // Turns Robik to direction 1, so that the reset to 0 by the next command can be seen.
    Key(Qt::Key_Right);
    window->OnCommand(command::kDefaultSizes);
    Settle();
    EXPECT_EQ(appSettings().MaxX, 8);
    EXPECT_EQ(World().Width(), 8);
    EXPECT_EQ(World().direction, 0);
}

// ---- Closing --------------------------------------------------------------------------------

struct CloseCase {
    const char* name;
    bool destroyInstead;
};

// Counts the threads of this process: Linux keeps one directory for each of them in
// /proc/self/task.
qsizetype ThreadCount() {
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

class CloseDuringRun : public MainWindowTest, public testing::WithParamInterface<CloseCase> {};

// Closes or destroys the window in the middle of a run that would not end by itself. Both ways
// must leave no worker behind.
TEST_P(CloseDuringRun, StopsTheRunAndWaitsForTheWorker) {
    Open();
    // In the corner a left turn would face the edge, IS FREE would fail and the loop would end.
    // Away from the edges it stays true in all directions.
    MoveToTheMiddle();
    Type(QStringLiteral("WHILE IS FREE DO LEFT *WHILE"));
    ASSERT_TRUE(WaitUntil([this] { return World().counter > 100; }));
    ASSERT_TRUE(window->Session().Active());
    if (GetParam().destroyInstead) {
        // The worker's thread is gone once the window is.
        const qsizetype threadsDuringTheRun = ThreadCount();
        window.reset();
        // The count is taken while the worker is alive, so destroying the window must lower it by
        // exactly one.
        EXPECT_EQ(ThreadCount(), threadsDuringTheRun - 1);
        return;
    }
    window->close();
    EXPECT_FALSE(window->isVisible());
    // Checked without letting events run first: close() itself has to wait for the run's end.
    EXPECT_FALSE(window->Session().Active());
    EXPECT_FALSE(window->Session().Running());
    EXPECT_EQ(script.dialogsRun, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseDuringRun,
                         testing::Values(CloseCase{"Close", false}, CloseCase{"Destroy", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, AChangedProgramAsksBeforeClosing) {
    Open();
    window->Document().AcceptEdit("PROCEDURE X BEGIN END", true);
    // Cancel must keep the window open. The program is then still unsaved, so the second close
    // asks again and gets No.
    script.answers = {Prompts::Answer::Cancel};
    window->close();
    Settle();
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text,
              QStringLiteral("Kilépés előtt szeretnéd menteni a változtatásokat a Új program.rpr "
                             "fájlba?"));
    EXPECT_EQ(script.messages[0].caption, QStringLiteral("Vigyázz!"));
    EXPECT_EQ(script.messages[0].buttons, Prompts::Buttons::YesNoCancel);
    EXPECT_EQ(script.messages[0].icon, Prompts::Icon::Warning);
    script.answers = {Prompts::Answer::No};
    window->close();
    Settle();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, AnUnchangedProgramClosesWithoutAQuestion) {
    Open(WriteFile("kept.rpr", "PROCEDURE X BEGIN END"));
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(script.messages.empty());
}

// What the learner did to the room before closing the window, and whether that asks.
struct RoomChangeCase {
    const char* name;
    std::vector<Qt::Key> keys;  // in direct mode
    // Carried out after the keys and before the commands, in the order of the fields.
    const char* line;           // then run on the command line; nullptr for none
    std::vector<int> commands;  // then carried out
    bool asks;
};

class ClosingWithTheRoom : public MainWindowTest,
                           public testing::WithParamInterface<RoomChangeCase> {};

// The question depends on the cells as they are now, not on whether something was ever done to
// them: a brick put down and taken up again does not ask, nor does a moved Robik.
TEST_P(ClosingWithTheRoom, AsksOnlyWhenItsCellsChanged) {
    const RoomChangeCase& c = GetParam();
    Open();
    for (const Qt::Key key : c.keys) {
        Key(key);
    }
    if (c.line != nullptr) {
        RunLine(QString::fromLatin1(c.line));
    }
    for (const int command : c.commands) {
        window->OnCommand(command);
        Settle();
    }
    // Given in all cases, so that an unexpected question is answered and shows up in the messages.
    script.answers = {Prompts::Answer::No};
    window->close();
    EXPECT_FALSE(window->isVisible());
    if (!c.asks) {
        EXPECT_TRUE(script.messages.empty());
        return;
    }
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text,
              QStringLiteral("A szoba megváltozott. Kilépés előtt szeretnéd menteni a szobát?"));
    EXPECT_EQ(script.messages[0].caption, QStringLiteral("Vigyázz!"));
    EXPECT_EQ(script.messages[0].buttons, Prompts::Buttons::YesNoCancel);
    EXPECT_EQ(script.messages[0].icon, Prompts::Icon::Warning);
}

// Clearing and the default sizes give a new room that counts as unchanged, so the bricks, marks
// and walls before them no longer matter.
INSTANTIATE_TEST_SUITE_P(
    Changes, ClosingWithTheRoom,
    testing::Values(
        RoomChangeCase{"ABrick", {Qt::Key_Home}, nullptr, {}, true},
        RoomChangeCase{"AWall", {Qt::Key_PageUp}, nullptr, {}, true},
        RoomChangeCase{"AMark", {Qt::Key_Insert}, nullptr, {}, true},
        RoomChangeCase{"ABrickOfARun", {}, "PUT", {}, true},
        RoomChangeCase{"RobikMovedOnly", {Qt::Key_Up, Qt::Key_Left, Qt::Key_Up}, "STEP", {}, false},
        RoomChangeCase{"ABrickTakenAgain", {Qt::Key_Home, Qt::Key_End}, nullptr, {}, false},
        RoomChangeCase{
            "Cleared", {Qt::Key_Home, Qt::Key_Insert}, nullptr, {command::kClearRoom}, false},
        RoomChangeCase{"DefaultSizes", {Qt::Key_PageUp}, nullptr, {command::kDefaultSizes}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, AChangedRoomIsSavedOrKeptOpenAsTheLearnerAnswers) {
    Open();
    Key(Qt::Key_Home);
    const QString path = folder.filePath("kept.rrm");
    struct Step {
        Prompts::Answer answer;
        QString file;  // for the save dialog of Yes; empty cancels it
        bool closes;
    };
    // Cancel; Yes with the dialog cancelled; Yes with a folder that cannot hold the file; Yes.
    for (const Step& step :
         {Step{Prompts::Answer::Cancel, {}, false}, Step{Prompts::Answer::Yes, {}, false},
          Step{Prompts::Answer::Yes, folder.filePath("missing/room.rrm"), false},
          Step{Prompts::Answer::Yes, path, true}}) {
        script.messages.clear();
        script.answers = {step.answer};
        script.files = {step.file};
        window->close();
        Settle();
        EXPECT_EQ(window->isVisible(), !step.closes) << step.file.toStdString();
        // A save that fails may add a message of its own after the question, so more than one is
        // allowed and the first is the one checked.
        ASSERT_GE(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0].buttons, Prompts::Buttons::YesNoCancel);
    }
    EXPECT_TRUE(QFile::exists(path));
}

// Saving and loading both set the state that closing compares with. The wall built after the save
// is discarded by the load, so the room equals the file again when the window closes.
TEST_F(MainWindowTest, ASavedOrLoadedRoomClosesWithoutAQuestion) {
    Open();
    Key(Qt::Key_Home);
    const QString path = folder.filePath("room.rrm");
    script.files = {path};
    window->OnCommand(command::kSaveRoom);
    ASSERT_TRUE(QFile::exists(path));
    Key(Qt::Key_Insert);  // a change after saving asks again ...
    Key(Qt::Key_Insert);  // ... until it is undone
    Key(Qt::Key_PageUp);
    script.files = {path};
    window->OnCommand(command::kLoadRoom);  // the saved room comes back in place of the wall
    EXPECT_EQ(World().GetWalls(1, 0), 0);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(script.messages.empty());
}

// The brick at (2, 1) is the witness: it must outlast both commands while the run is active and go
// once the same command comes after its end. A brick does not block IS FREE here, so the loop
// keeps turning until it is stopped.
TEST_F(MainWindowTest, CommandsThatChangeTheRoomWaitForTheRunsEnd) {
    Open();
    MoveToTheMiddle();
    Key(Qt::Key_Home);
    Type(QStringLiteral("WHILE IS FREE DO LEFT *WHILE"));
    ASSERT_TRUE(WaitUntil([this] { return World().counter > 20; }));
    window->OnCommand(command::kClearRoom);
    window->OnCommand(command::kDefaultSizes);
    EXPECT_EQ(World().GetBricks(2, 1), 1);
    window->OnCommand(command::kDoIt);  // the stop button
    ASSERT_TRUE(WaitForRunEnd());
    window->OnCommand(command::kClearRoom);
    EXPECT_EQ(World().GetBricks(2, 1), 0);
}

}  // namespace
