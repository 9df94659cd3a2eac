#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include "commands/commands.h"
#include "commands/mainmenus.h"
#include "commands/roomcommands.h"
#include "commands/taskcommands.h"
#include "learnerkeysfixture.h"
#include "mainwindowfixture.h"
#include "views/goalview.h"
#include "views/taskwindow.h"
#include "world/roomdata.h"
#include "world/scenepicture.h"

using namespace command;

namespace {

RoomData EmptyRoom(int width, int depth, int height) {
    RoomData room;
    room.width = width;
    room.depth = depth;
    room.height = height;
    room.cells.assign(static_cast<std::size_t>(width) * depth, RoomCell{});
    return room;
}

class RoomViewTurnTest : public LearnerKeysTest {
  protected:
    CRoomView& View() { return window->Client().RoomView(); }
    QWidget& Client() { return window->Client(); }

    void Command(int id) {
        window->OnCommand(id);
        Settle();
    }

    void PutRoom(const RoomData& room) {
        ASSERT_TRUE(window->Rooms().PutRoom(room));
        Settle();
    }

    QImage Grab() {
        return View().grab(View().Viewport()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The view as it was painted before it could zoom, scroll or turn: the button face with the
    // scene placed by the world's own Paint.
    QImage PaintedAsBefore() {
        QImage expected(View().size(), QImage::Format_RGB32);
        expected.fill(View().palette().color(QPalette::Button));
        QPainter painter(&expected);
        World().Paint(painter, View().rect());
        return expected;
    }

    // What the view must show: the scene at the scale shown, where the view places it.
    QImage Expected() {
        QImage expected(View().Viewport().size(), QImage::Format_RGB32);
        expected.fill(View().palette().color(QPalette::Button));
        QPainter painter(&expected);
        painter.drawImage(View().SceneOrigin(), ScenePicture(World(), View().ShownScale()));
        return expected;
    }

    bool SceneInView() {
        const QRect scene(View().SceneOrigin(), View().ShownSize());
        return View().Viewport().contains(scene);
    }

    void SendMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                   QPoint clientPoint) {
        QMouseEvent event(type, QPointF(clientPoint), QPointF(Client().mapToGlobal(clientPoint)),
                          button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&Client(), &event);
    }
};

// Rooms that fit the view keep the picture they had; a room too big for it is shown whole,
// smaller, until a zoom is chosen, and the fit command makes any room fill the view.
struct FitCase {
    const char* name;
    int width, depth, height;
    bool fits;
};

class RoomViewFitTest : public RoomViewTurnTest, public testing::WithParamInterface<FitCase> {};

TEST_P(RoomViewFitTest, TheFirstZoomShowsTheWholeRoomAndFittingFillsTheView) {
    const FitCase c = GetParam();
    Open();
    PutRoom(EmptyRoom(c.width, c.depth, c.height));
    const QSize scene(World().GetSceneWidth(), World().GetSceneHeight());
    ASSERT_EQ(scene.width() <= View().width() && scene.height() <= View().height(), c.fits);
    EXPECT_FALSE(View().Fitted());
    EXPECT_TRUE(View().HorizontalBar().isHidden());
    EXPECT_TRUE(View().VerticalBar().isHidden());
    EXPECT_TRUE(SceneInView());
    if (c.fits) {
        EXPECT_EQ(View().ShownScale(), 1.0);
        EXPECT_EQ(Grab(), PaintedAsBefore());
    } else {
        EXPECT_LT(View().ShownScale(), 1.0);
        EXPECT_EQ(View().ShownScale(), View().FitScale());
        EXPECT_EQ(Grab(), Expected());
    }

    Command(kFitRoom);
    EXPECT_TRUE(View().Fitted());
    EXPECT_EQ(View().ShownScale(), View().FitScale());
    EXPECT_TRUE(SceneInView());
    // Filled across or down, to the last part of a pixel the scale keeps.
    const QSize shown = View().ShownSize();
    EXPECT_GE(std::max(shown.width() + 4 * scene.width() / 256.0 - View().width(),
                       shown.height() + 4 * scene.height() / 256.0 - View().height()),
              0.0);
    EXPECT_EQ(Grab(), Expected());
    // The view follows Robik's changes at the fitted scale through their changed areas.
    View().setFocus();
    Settle();
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_Right, Qt::Key_Up, Qt::Key_Insert, Qt::Key_PageUp}) {
        Key(key);
        ASSERT_EQ(Grab(), Expected()) << key;
    }
    // A picture of a fitted room has the scene's own size.
    QTemporaryDir tmp;
    script.files = {tmp.filePath(QStringLiteral("fitted.png"))};
    Command(kSavePicturePng);
    EXPECT_EQ(QImage(tmp.filePath(QStringLiteral("fitted.png"))).size(), scene);

    // Chosen, the fit is remembered; a room that fits is then shown as large as the view.
    window.reset();
    Open();
    EXPECT_TRUE(View().Fitted());
    Key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_FALSE(View().Fitted());
    window.reset();
    Open();
    EXPECT_FALSE(View().Fitted());
    EXPECT_EQ(View().Zoom(), 100);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomViewFitTest,
                         testing::Values(FitCase{"Default", 8, 8, 10, true},
                                         FitCase{"Small", 3, 2, 4, true},
                                         FitCase{"Wide", 12, 8, 10, false},
                                         FitCase{"Tall", 6, 6, 20, false},
                                         FitCase{"Largest", 20, 20, 20, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoomViewTurnTest, TheFittedScaleIsAZoomStepBetweenTheFixedOnes) {
    Open();
    PutRoom(EmptyRoom(12, 8, 10));
    const double fit = View().FitScale();
    ASSERT_GT(fit, 0.80);
    ASSERT_LT(fit, 0.95);
    View().setFocus();
    Settle();
    Key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(View().ShownScale(), 1.0);
    EXPECT_FALSE(View().HorizontalBar().isHidden());
    Key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_TRUE(View().Fitted());
    EXPECT_EQ(View().ShownScale(), fit);
    Key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(View().ShownScale(), 0.75);
    Key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_TRUE(View().Fitted());
    Key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(View().Zoom(), 100);
    EXPECT_FALSE(View().Fitted());
}

// Zoomed past the view: the bars reach every part of the scene, start where the scene used to
// be placed (centred across, its floor in view), and the middle button drags the scene.
TEST_F(RoomViewTurnTest, ScrollBarsAndTheMiddleButtonShowTheRestOfAZoomedRoom) {
    Open();
    View().SetZoom(300);
    Settle();
    QScrollBar& across = View().HorizontalBar();
    QScrollBar& down = View().VerticalBar();
    ASSERT_FALSE(across.isHidden());
    ASSERT_FALSE(down.isHidden());
    const QSize shown = View().ShownSize();
    const QRect viewport = View().Viewport();
    EXPECT_EQ(viewport.size(), View().size() - QSize(down.width(), across.height()));
    EXPECT_EQ(across.maximum(), shown.width() - viewport.width());
    EXPECT_EQ(down.maximum(), shown.height() - viewport.height());
    EXPECT_EQ(across.value(), across.maximum() / 2);
    EXPECT_EQ(down.value(), down.maximum());
    EXPECT_EQ(View().SceneOrigin(), QPoint(-across.value(), -down.value()));
    // The bars lie over the view's right and bottom edges, where the mouse reaches them.
    EXPECT_EQ(across.geometry().bottomLeft(), View().geometry().bottomLeft());
    EXPECT_EQ(down.geometry().topRight(), View().geometry().topRight());
    EXPECT_EQ(Grab(), Expected());

    const QPoint middle = View().geometry().center();
    SendMouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, middle);
    SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, middle + QPoint(60, 40));
    SendMouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, middle + QPoint(60, 40));
    Settle();
    EXPECT_EQ(across.value(), across.maximum() / 2 - 60);
    EXPECT_EQ(down.value(), down.maximum() - 40);
    EXPECT_EQ(Grab(), Expected());
    // Dragged no further than the scene's edge.
    SendMouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, middle);
    SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, middle - QPoint(5000, 5000));
    SendMouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, middle);
    EXPECT_EQ(across.value(), across.maximum());
    EXPECT_EQ(down.value(), down.maximum());
    // A move without the button held moves nothing.
    SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, middle + QPoint(100, 100));
    EXPECT_EQ(across.value(), across.maximum());

    // The wheel scrolls down; with Ctrl it still zooms.
    QWheelEvent wheel(QPointF(middle), QPointF(Client().mapToGlobal(middle)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Client(), &wheel);
    EXPECT_LT(down.value(), down.maximum());
    EXPECT_EQ(View().Zoom(), 300);

    // Keys still drive Robik, and the view follows his changes where the bars put the scene.
    View().setFocus();
    Settle();
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_Right, Qt::Key_Up, Qt::Key_Insert}) {
        Key(key);
        ASSERT_EQ(Grab(), Expected()) << key;
    }

    // Back to a size that fits: no bars, and the picture of before.
    Key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_TRUE(across.isHidden());
    EXPECT_TRUE(down.isHidden());
    EXPECT_EQ(Grab(), PaintedAsBefore());
}

TEST_F(RoomViewTurnTest, AtItsOwnSizeATooBigRoomScrollsWithTheSamePixels) {
    Open();
    PutRoom(EmptyRoom(12, 8, 10));
    View().SetZoom(100);
    Settle();
    ASSERT_FALSE(View().HorizontalBar().isHidden());
    EXPECT_EQ(Grab(), Expected());
    View().HorizontalBar().setValue(0);
    Settle();
    EXPECT_EQ(View().SceneOrigin().x(), 0);
    EXPECT_EQ(Grab(), Expected());
    View().setFocus();
    Settle();
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_Right, Qt::Key_Up, Qt::Key_PageUp}) {
        Key(key);
        ASSERT_EQ(Grab(), Expected()) << key;
    }
}

// The tooltip tells the cell under the mouse, its stack counted from the floor to its top.
struct TipCase {
    int x, y, walls, bricks, mark;
    const char* text;
};

TEST_F(RoomViewTurnTest, TheTooltipTellsTheCellUnderTheMouseWhileTheGridIsShown) {
    Open();
    const TipCase cases[] = {
        {0, 0, 0, 0, 0, "X: 1, Y: 1\nFal: 0\nTégla: 0\nJel: nincs"},
        {3, 1, 0, 4, 1, "X: 4, Y: 2\nFal: 0\nTégla: 4\nJel: van"},
        {6, 7, 1, 2, 0, "X: 7, Y: 8\nFal: 1\nTégla: 2\nJel: nincs"},
        {7, 2, 2, 0, 1, "X: 8, Y: 3\nFal: 2\nTégla: 0\nJel: van"},
    };
    CGraphics& world = World();
    world.robotX = 5;
    world.robotY = 5;
    for (const TipCase& c : cases) {
        for (int k = 0; k < c.walls; ++k) {
            world.AddWall(c.x, c.y);
        }
        for (int k = 0; k < c.bricks; ++k) {
            world.AddBrick(c.x, c.y);
        }
        world.SetMark(c.x, c.y, c.mark);
    }
    world.RedrawAll();
    // The middle of the cell's top in the view, wherever the turn paints it.
    const auto topOf = [&](int x, int y) {
        const QPoint scene = world.CellAnchor(x, y, world.GetHeight(x, y)) + QPoint(32, 16);
        return View().SceneOrigin() + scene;
    };
    for (const TipCase& c : cases) {
        EXPECT_EQ(View().TipAt(topOf(c.x, c.y)), QString()) << c.text;
    }
    Command(kFloorGrid);
    ASSERT_TRUE(View().FloorGrid());
    for (const int turn : {0, 1, 2, 3}) {
        View().SetRotation(turn);
        for (const TipCase& c : cases) {
            EXPECT_EQ(View().TipAt(topOf(c.x, c.y)), QString::fromUtf8(c.text)) << turn;
        }
    }
    View().SetRotation(0);
    EXPECT_EQ(View().TipAt(QPoint(1, 1)), QString());

    // The client area under the view gets the platform's tooltip event.
    const QPoint at = View().mapTo(&Client(), topOf(3, 1));
    QHelpEvent help(QEvent::ToolTip, at, Client().mapToGlobal(at));
    QApplication::sendEvent(&Client(), &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8(cases[1].text));
    QToolTip::hideText();
}

TEST_F(RoomViewTurnTest, TheGridIsAnExtrasOptionOffByDefaultAndItsKeyIsWrittenOnlyOnceChanged) {
    const auto stored = [] {
        return QSettings(QString::fromLatin1(SettingsStore::kOrganization),
                         QString::fromLatin1(SettingsStore::kApplication))
            .value(QStringLiteral("Learner/FloorGrid"));
    };
    Open();
    EXPECT_FALSE(View().FloorGrid());
    QAction* item = window->Menus().Action(kFloorGrid);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChecked());
    const QImage before = Grab();
    EXPECT_EQ(before, PaintedAsBefore());
    window.reset();
    EXPECT_FALSE(stored().isValid());

    Open();
    Command(kFloorGrid);
    EXPECT_TRUE(View().FloorGrid());
    EXPECT_TRUE(window->Menus().Action(kFloorGrid)->isChecked());
    EXPECT_NE(Grab(), before);
    window.reset();
    EXPECT_EQ(stored().toInt(), 1);

    Open();
    EXPECT_TRUE(View().FloorGrid());
    EXPECT_TRUE(window->Menus().Action(kFloorGrid)->isChecked());
    Command(kFloorGrid);
    EXPECT_EQ(Grab(), before);
    window.reset();
    EXPECT_EQ(stored().toInt(), 0);
}

// The keys turn the view; the arrows keep driving Robik in the room's directions, and every
// start begins with the view unturned.
TEST_F(RoomViewTurnTest, KeysTurnTheViewWhileTheArrowsKeepDrivingRobikInTheRoom) {
    Open();
    const QImage unturned = Grab();
    View().setFocus();
    Settle();
    Key(Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(View().Rotation(), 1);
    EXPECT_NE(Grab(), unturned);
    EXPECT_EQ(Grab(), PaintedAsBefore());
    Key(Qt::Key_Up);
    Key(Qt::Key_Right);
    Key(Qt::Key_Up);
    EXPECT_EQ(World().robotX, 1);
    EXPECT_EQ(World().robotY, 1);
    EXPECT_EQ(World().direction, 1);
    EXPECT_EQ(Label(1075), QStringLiteral("X: 2"));
    EXPECT_EQ(Grab(), PaintedAsBefore());
    Key(Qt::Key_Period, Qt::ControlModifier);
    Key(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(View().Rotation(), 3);
    // The keys also serve from the command line.
    ClickCommandFrame();
    Key(Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(View().Rotation(), 0);
    Key(Qt::Key_Comma, Qt::ControlModifier);
    window.reset();
    Open();
    EXPECT_EQ(View().Rotation(), 0);
    EXPECT_EQ(Grab(), unturned);
}

// The picture commands and the task window's rooms show the room as the view is turned.
TEST_F(RoomViewTurnTest, PicturesAndTheTaskWindowFollowTheTurn) {
    Open();
    RunLine(QStringLiteral("PUT LEFT PUT"));
    const QImage unturned = World().SceneImage();
    Command(kTurnViewLeft);
    Command(kTurnViewLeft);
    ASSERT_EQ(View().Rotation(), 2);
    QTemporaryDir tmp;
    script.files = {tmp.filePath(QStringLiteral("turned.png")),
                    tmp.filePath(QStringLiteral("turned.svg"))};
    Command(kSavePicturePng);
    Command(kSavePictureSvg);
    const QImage saved =
        QImage(tmp.filePath(QStringLiteral("turned.png"))).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(saved, World().SceneImage());
    EXPECT_NE(saved, unturned);
    EXPECT_TRUE(QFileInfo(tmp.filePath(QStringLiteral("turned.svg"))).size() > 0);

    script.files.push_back(QStringLiteral(ROBIK_TEST_DATA_DIR "/task/task.ini"));
    Command(kOpenTask);
    TaskWindow* tasks = window->Tasks().Window();
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->Goal().Graphics().ViewRotation(), 2);
    EXPECT_EQ(tasks->Start().Graphics().ViewRotation(), 2);
    Command(kTurnViewRight);
    EXPECT_EQ(tasks->Goal().Graphics().ViewRotation(), 1);
    EXPECT_EQ(tasks->Start().Graphics().ViewRotation(), 1);
}

}  // namespace
