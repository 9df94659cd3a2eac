/*
 * Renders rooms to images and checks the painted figure pixel by pixel. The face test gives the
 * eyes and the mouth colours of their own and looks up where they appear for each direction. The
 * bounds test compares a scene without the figure to one with it, and the last test passes
 * directions outside 0 to 3. Each sets the room settings before Init(), which must return 0 before
 * anything is drawn.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <set>
#include <utility>

#include "tests/world/roomtestutil.h"

namespace {

constexpr std::uint32_t kMouth = 0x0000FF;  // red
constexpr std::uint32_t kEyes = 0x00FF00;   // green

// The lowest byte is red, so 0x0000FF becomes qRgb(255, 0, 0).
QRgb Rgb(std::uint32_t colorRef) {
    return qRgb(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

using Pixels = std::set<std::pair<int, int>>;

struct FaceCase {
    int direction;
    Pixels eyes;
    Pixels mouth;
};

class FigureTest : public ::testing::TestWithParam<FaceCase> {
  protected:
    void SetUp() override {
        UseRoomSettings(8, 8, 10);
        AppSettings& s = appSettings();
        s.pens[7] = kMouth;
        s.pens[8] = kEyes;
        ASSERT_EQ(g.Init(), 0);
    }
    // Pixels of the given colour, relative to Robik's figure anchor on cell (0, 0).
    Pixels Find(QRgb colour) {
        const QImage scene = g.SceneImage();
        const int ax = g.OriginX();
        const int ay = g.OriginY() - 96;
        Pixels found;
        for (int y = 0; y < scene.height(); ++y) {
            for (int x = 0; x < scene.width(); ++x) {
                // qRgb() gives an opaque value, so the alpha byte is filled in before comparing.
                if ((scene.pixel(x, y) | 0xFF000000u) == colour) {
                    found.insert({x - ax, y - ay});
                }
            }
        }
        return found;
    }
    CSceneGraphics g{appSettings()};
};

TEST_P(FigureTest, EyesAreSinglePixelsAndTheMouthShowsOnlyFromTheFront) {
    g.direction = GetParam().direction;
    g.RedrawAll();
    EXPECT_EQ(Find(Rgb(kEyes)), GetParam().eyes);
    EXPECT_EQ(Find(Rgb(kMouth)), GetParam().mouth);
}

// Directions 1 and 0 are mirror images, x becoming 64 - x: the eye at 25 moves to 39, the one at
// 28 to 36. Directions 2 and 3 show no face.
INSTANTIATE_TEST_SUITE_P(
    Directions, FigureTest,
    ::testing::Values(FaceCase{1, {{25, 22}, {28, 23}}, {{25, 27}, {26, 27}, {27, 28}}},
                      FaceCase{0, {{39, 22}, {36, 23}}, {{39, 27}, {38, 27}, {37, 28}}},
                      FaceCase{2, {}, {}}, FaceCase{3, {}, {}}));

class FigureBoundsTest : public ::testing::TestWithParam<int> {};

TEST_P(FigureBoundsTest, TheFigureStaysInsideItsBox) {
    UseRoomSettings(8, 8, 10);
    CSceneGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    g.robotX = -1;  // no cell holds Robik
    g.RedrawAll();
    const QImage empty = g.SceneImage();
    g.robotX = 0;
    g.direction = GetParam();
    g.RedrawAll();
    const QImage withRobik = g.SceneImage();
    // Starts null; uniting it with single pixels grows it to the smallest box around all
    // differences.
    QRect changed;
    for (int y = 0; y < empty.height(); ++y) {
        for (int x = 0; x < empty.width(); ++x) {
            if (empty.pixel(x, y) != withRobik.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    // Relative to the figure's anchor, columns 13 to 51 and rows 9 to 119 may change.
    const QRect allowed(g.OriginX() + 13, g.OriginY() - 96 + 9, 39, 111);
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_TRUE(allowed.contains(changed))
        << changed.x() - g.OriginX() << "," << changed.y() - g.OriginY() + 96 << " "
        << changed.width() << "x" << changed.height();
}

INSTANTIATE_TEST_SUITE_P(Directions, FigureBoundsTest, ::testing::Values(0, 1, 2, 3));

TEST(FigureDirectionTest, ADirectionOutsideTheFourPaintsNothing) {
    UseRoomSettings(8, 8, 10);
    CSceneGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    const QImage before = g.SceneImage();
    g.DrawRobot(100, 100, 4);
    g.DrawRobot(100, 100, -1);
    EXPECT_EQ(g.SceneImage(), before);
}

}  // namespace
