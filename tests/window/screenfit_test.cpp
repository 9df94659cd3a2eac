// Runs on an offscreen screen of 1440 x 900 pixels whose windows get a frame, so a window that
// is too tall for the screen shows it.
#include "window/screenfit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdint>
#include <ostream>
#include <vector>

#include "base/appsettings.h"
#include "commands/commands.h"
#include "commands/learnercommands.h"
#include "commands/taskcommands.h"
#include "tests/offscreenscreen.h"
#include "tests/scopedsettings.h"
#include "views/runview.h"
#include "views/taskwindow.h"
#include "views/toolplacement.h"
#include "window/clientarea.h"
#include "window/commandbar.h"
#include "window/maindlg.h"
#include "window/roomview.h"
#include "world/graphics.h"

namespace {

constexpr QSize kScreen(1440, 900);

struct FitCase {
    const char* name;
    QSize wanted;
    QMargins frame;
    QRect available;
    QRect expected;  // the inside
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.name;
}

class FitToScreenCases : public testing::TestWithParam<FitCase> {};

TEST_P(FitToScreenCases, FrameFitsTheAvailableArea) {
    const FitCase& c = GetParam();
    EXPECT_EQ(FitToScreen(c.wanted, QSize(600, 440), c.frame, c.available), c.expected);
}

const QMargins kFrame(5, 30, 5, 5);

INSTANTIATE_TEST_SUITE_P(
    Sizes, FitToScreenCases,
    testing::Values(
        // Fits: its own size, centred.
        FitCase{"fits", {800, 600}, kFrame, {0, 0, 1440, 900}, {320, 162, 800, 600}},
        // Too tall: the height shrinks by the frame, the title bar at the top of the area.
        FitCase{"too tall", {1150, 960}, kFrame, {0, 0, 1440, 900}, {145, 30, 1150, 865}},
        // A panel above and one on the left: the area starts beside them.
        FitCase{"panels", {1150, 960}, kFrame, {60, 32, 1380, 868}, {175, 62, 1150, 833}},
        // Wider and taller than the area.
        FitCase{"too big", {2000, 1200}, kFrame, {0, 0, 1440, 900}, {5, 30, 1430, 865}},
        // A screen smaller than the least size: the least size, its title bar on the screen.
        FitCase{"tiny screen", {800, 600}, kFrame, {0, 0, 640, 400}, {5, 30, 630, 440}}));

class BigRoomWindow : public testing::Test {
  protected:
    ScopedAppSettings settings;
};

TEST_F(BigRoomWindow, WholeFrameAndCommandLineFitTheScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->geometry().size(), kScreen);
    appSettings().MaxX = 20;
    appSettings().MaxY = 15;
    CMainDlg window{QString()};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    const QRect area = screen->availableGeometry();
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << window.frameGeometry().y() << " + " << window.frameGeometry().height();
    const QRect inside = window.geometry();
    const QWidget* const controls[] = {window.Bar().Line(), window.Bar().DoItButton()};
    for (const QWidget* control : controls) {
        const QRect place(control->mapToGlobal(QPoint(0, 0)), control->size());
        EXPECT_TRUE(inside.contains(place)) << control->objectName().toStdString();
    }
}

TEST_F(BigRoomWindow, DefaultRoomWindowShowsTheWholeScene) {
    CMainDlg window{QString()};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const CGraphics& world = window.Client().RoomView().Graphics();
    EXPECT_GE(window.Client().RoomView().height(), world.GetSceneHeight());
    EXPECT_GE(window.Client().RoomView().width(), world.GetSceneWidth());
}

// The least of `tool`'s cover of `room` at any place wholly inside `available`, found by trying
// every place.
std::int64_t LeastCover(const QSize& tool, const QRect& available, const QRect& room) {
    std::int64_t least = -1;
    for (int y = available.top(); y + tool.height() <= available.bottom() + 1; ++y) {
        for (int x = available.left(); x + tool.width() <= available.right() + 1; ++x) {
            const QRect common = QRect(QPoint(x, y), tool).intersected(room);
            const std::int64_t cover =
                common.isEmpty() ? 0 : std::int64_t{common.width()} * common.height();
            if (least < 0 || cover < least) {
                least = cover;
            }
        }
    }
    return least;
}

std::int64_t Cover(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : std::int64_t{common.width()} * common.height();
}

struct ToolCase {
    const char* name;
    QRect available;
    QRect mainFrame;
    QRect roomView;
    QSize tool;
    QSize least;
    std::vector<QRect> others;
};

void PrintTo(const ToolCase& c, std::ostream* out) {
    *out << c.name;
}

class PlaceToolCases : public testing::TestWithParam<ToolCase> {};

// The tool's whole frame lies on the screen, covers no more of the room view than it must, and
// keeps its size when a smaller one would cover no less.
TEST_P(PlaceToolCases, CoversTheLeastOfTheRoomInsideTheScreen) {
    const ToolCase& c = GetParam();
    const QRect place = PlaceTool(c.tool, c.least, c.available, c.mainFrame, c.roomView, c.others);
    EXPECT_TRUE(c.available.contains(place))
        << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
    EXPECT_GE(place.width(), std::min(c.least.width(), c.available.width()));
    EXPECT_GE(place.height(), std::min(c.least.height(), c.available.height()));
    const QSize least = c.least.boundedTo(c.available.size());
    EXPECT_EQ(Cover(place, c.roomView), LeastCover(least, c.available, c.roomView));
    if (LeastCover(c.tool.boundedTo(c.available.size()), c.available, c.roomView) ==
        LeastCover(least, c.available, c.roomView)) {
        EXPECT_EQ(place.size(), c.tool.boundedTo(c.available.size()));
    }
    for (const QRect& other : c.others) {
        EXPECT_EQ(Cover(place, other), 0) << "room enough to leave the other tool alone";
    }
}

// A main window centred on the screen with its room view inside, as the window opens.
ToolCase Centred(const char* name, QSize screen, QSize main, QSize tool, QSize least,
                 std::vector<QRect> others = {}) {
    QRect frame(QPoint(0, 0), main);
    frame.moveCenter(QRect(QPoint(0, 0), screen).center());
    return {name,  QRect(QPoint(0, 0), screen), frame, frame.adjusted(6, 96, -6, -70), tool, least,
            others};
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceToolCases,
    testing::Values(
        // Room beside the window: the tool goes there whole.
        Centred("wide screen", {1920, 1080}, {602, 706}, {445, 605}, {360, 300}),
        // The task window 2 px too wide for the strip beside the window at 1280 x 1024.
        Centred("1280 x 1024", {1280, 1024}, {602, 706}, {445, 605}, {360, 300}),
        // Nothing fits beside the room: the least size in the emptiest corner.
        Centred("1024 x 768", {1024, 768}, {602, 706}, {412, 286}, {412, 286}),
        Centred("1024 x 768, shrinkable", {1024, 768}, {602, 706}, {445, 605}, {360, 300}),
        Centred("800 x 600", {800, 600}, {602, 560}, {445, 605}, {360, 300}),
        // Larger than the screen itself: shrunk to it.
        Centred("tiny screen", {400, 300}, {400, 300}, {445, 605}, {445, 605}),
        // The run view already on the right: the task window takes the left.
        Centred("second tool", {1440, 900}, {602, 706}, {400, 500}, {360, 300},
                {QRect(1029, 97, 400, 500)}),
        // A panel on the left and one on top.
        ToolCase{"panels",
                 {60, 32, 1220, 992},
                 {400, 200, 602, 706},
                 {406, 296, 590, 540},
                 {445, 605},
                 {360, 300},
                 {}}));

TEST_F(BigRoomWindow, ToolWindowsOpenInsideTheScreenBesideTheRoom) {
    CMainDlg window{QString()};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.Tasks().OpenTask(QStringLiteral(ROBIK_TEST_DATA_DIR "/task/task.ini")));
    window.OnCommand(command::kRunView);
    QWidget* tools[] = {window.Tasks().Window(), window.Learner().RunView()};
    for (QWidget* tool : tools) {
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
    }
    QCoreApplication::processEvents();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const CRoomView& view = window.Client().RoomView();
    const QRect room(view.mapToGlobal(QPoint(0, 0)), view.size());
    for (QWidget* tool : tools) {
        SCOPED_TRACE(tool->windowTitle().toStdString());
        const QRect frame = tool->frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        // Beside the default room's window there is a strip wide enough for each.
        EXPECT_EQ(Cover(frame, room), 0);
    }
    EXPECT_EQ(Cover(tools[0]->frameGeometry(), tools[1]->frameGeometry()), 0);
}

}  // namespace

int main(int argc, char** argv) {
    return RunTestsOnOffscreenScreen(argc, argv, kScreen, /*windowFrameMargins=*/true);
}
