// Runs on an offscreen screen of 1440 x 900 pixels whose windows get a frame, so a window that
// is too tall for the screen shows it.
#include "window/screenfit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <ostream>

#include "base/appsettings.h"
#include "tests/privatehome.h"
#include "tests/scopedsettings.h"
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

}  // namespace

int main(int argc, char** argv) {
    const PrivateHome home;
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "screen",
            "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,
            "dpr": 1}]})")
                       .arg(kScreen.width())
                       .arg(kScreen.height())
                       .toUtf8()) < 0) {
        return 2;
    }
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
