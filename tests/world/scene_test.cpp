/*
 * Checks the isometric picture of a room against computed pixels and rectangles: scene size,
 * visible faces, colours, the area each operation marks as changed, and the place of the scene in
 * a window. Room size and colours go into the global appSettings() first, and Init then builds the
 * room from them. Expected positions follow one projection: level l of cell (x, y) is anchored at
 * ((x - y) * 32 + OriginX, (x + y - l) * 16 + OriginY), the upper left corner of its tile's box.
 * PaintFromOutlines paints the scene a second way, as a reference for RedrawAll.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>
#include <vector>

#include "tests/world/roomtestutil.h"

namespace {

// The scene is 32 * (maxX + maxY) + 1 pixels wide and 16 * (maxX + maxY + height + 6) + 1 high,
// where the extra pixel holds the closing outline. The origin is (32 * (maxY - 1), 16 * (height +
// 6)). The values 10, 5, 10 give 481 by 497 and (128, 256).
struct SceneSize {
    int maxX, maxY, height;
    int sceneWidth, sceneHeight, originX, originY;
};

class SceneSizeTest : public ::testing::TestWithParam<SceneSize> {};

TEST_P(SceneSizeTest, SizesAndOriginFollowTheRoom) {
    const SceneSize c = GetParam();
    UseRoomSettings(c.maxX, c.maxY, c.height);
    CSceneGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    EXPECT_EQ(g.GetSceneWidth(), c.sceneWidth);
    EXPECT_EQ(g.GetSceneHeight(), c.sceneHeight);
    EXPECT_EQ(g.OriginX(), c.originX);
    EXPECT_EQ(g.OriginY(), c.originY);
    const QImage scene = g.SceneImage();
    EXPECT_EQ(scene.size(), QSize(c.sceneWidth, c.sceneHeight));
}

INSTANTIATE_TEST_SUITE_P(Rooms, SceneSizeTest,
                         ::testing::Values(SceneSize{8, 8, 10, 513, 513, 224, 256},
                                           SceneSize{20, 20, 20, 1281, 1057, 608, 416},
                                           SceneSize{1, 1, 1, 65, 145, 0, 112},
                                           SceneSize{10, 5, 10, 481, 497, 128, 256}));

// Distinct colours for every pen and brush, so that a pixel tells what painted it.
void UseDistinctColours() {
    AppSettings& s = appSettings();
    for (int i = 0; i < AppSettings::kColorCount; ++i) {
        // Red is in the lowest byte. Pens share red 0x10 and differ in blue, brushes share green
        // 0xA0 and differ in red: pen 2 is 0x200010, brush 2 is 0x00A022. Pens have no green, so
        // none equals a brush. An index above 15 would push the blue step out of its byte.
        s.pens[i] = 0x000010u + 0x100000u * static_cast<std::uint32_t>(i);
        s.brushes[i] = 0x00A000u + 0x000011u * static_cast<std::uint32_t>(i);
    }
}

// Moves red from the lowest byte to where QRgb keeps it and sets full alpha: 0x200010 becomes
// 0xFF100020.
QRgb PenRgb(int i) {
    const std::uint32_t c = appSettings().pens[i];
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QRgb BrushRgb(int i) {
    const std::uint32_t c = appSettings().brushes[i];
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

class SceneTest : public ::testing::Test {
  protected:
    // The member g is constructed before this runs, so the sizes and colours written here reach it
    // through Init.
    void SetUp() override {
        UseRoomSettings(8, 8, 10);
        UseDistinctColours();
        ASSERT_EQ(g.Init(), 0);
    }
    // Alpha is forced on so that the value compares equal to a qRgb result. The image is fetched
    // at each call, so a test sees what it has just drawn.
    QRgb Pixel(int x, int y) { return g.SceneImage().pixel(x, y) | 0xFF000000u; }
    CSceneGraphics g{appSettings()};
};

// Cell (0, 0) is anchored at (224, 256) and its tile is 64 by 32. The upper corner is therefore at
// (256, 256), on the outline, and the middle 16 pixels below it. The last check compares two
// points near the top corners of the scene, both outside the back walls.
TEST_F(SceneTest, TheFloorOfTheFirstCellHasItsUpperCornerAtTheOrigin) {
    g.robotX = 5;  // Robik out of the way
    g.RedrawAll();
    EXPECT_EQ(Pixel(256, 256), PenRgb(0));
    EXPECT_EQ(Pixel(256, 272), BrushRgb(0));
    EXPECT_EQ(Pixel(2, 2), g.SceneImage().pixel(g.GetSceneWidth() - 3, 2) | 0xFF000000u);
}

struct FacesCase {
    const char* name;
    std::vector<std::array<int, 3>> stacks;  // x, y, bricks
    int x, y, z;
    // A bit mask of the faces that stay visible: 4 is the top, 2 the side towards +x, 1 the side
    // towards +y.
    int faces;
};

class VisibleFacesTest : public ::testing::TestWithParam<FacesCase> {};

// A neighbour along x or y hides the side it touches if it reaches level z. A stack n cells away
// on the diagonal is painted 32 * n pixels lower, as much as 2 * n levels, so it covers the whole
// block once its height is z + 2 * n. For z = 1 the stack on (1, 1) needs 3 bricks and the one on
// (3, 3) needs 7.
TEST_P(VisibleFacesTest, HidesFacesCoveredByNeighboursAndDiagonalStacks) {
    const FacesCase& c = GetParam();
    UseRoomSettings(8, 8, 10);
    CSceneGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    for (const auto& s : c.stacks) {
        for (int i = 0; i < s[2]; ++i) {
            g.AddBrick(s[0], s[1]);
        }
    }
    EXPECT_EQ(g.VisibleFaces(c.x, c.y, c.z), c.faces);
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, VisibleFacesTest,
    ::testing::Values(FacesCase{"Alone", {{0, 0, 1}}, 0, 0, 1, 7},
                      FacesCase{"NeighbourAlongX", {{0, 0, 1}, {1, 0, 1}}, 0, 0, 1, 5},
                      FacesCase{"NeighbourAlongY", {{0, 0, 1}, {0, 1, 1}}, 0, 0, 1, 6},
                      FacesCase{"BrickAbove", {{0, 0, 2}}, 0, 0, 1, 3},
                      FacesCase{"LowerNeighbourHidesNothing", {{0, 0, 2}, {1, 0, 1}}, 0, 0, 2, 7},
                      FacesCase{"DiagonalOfThree", {{0, 0, 1}, {1, 1, 3}}, 0, 0, 1, 0},
                      FacesCase{"DiagonalOfTwo", {{0, 0, 1}, {1, 1, 2}}, 0, 0, 1, 7},
                      FacesCase{"FarDiagonal", {{0, 0, 1}, {3, 3, 7}}, 0, 0, 1, 0},
                      FacesCase{"FullStackTop", {{4, 4, 10}}, 4, 4, 10, 7},
                      FacesCase{"RoomEdge", {{7, 7, 1}}, 7, 7, 1, 7}),
    [](const auto& info) { return std::string(info.param.name); });

struct DrawFacesCase {
    bool wall;
    int faces;
    bool top, sideX, sideY;
};

class DrawFacesTest : public SceneTest, public ::testing::WithParamInterface<DrawFacesCase> {};

TEST_P(DrawFacesTest, PaintsExactlyTheFacesAsked) {
    const DrawFacesCase c = GetParam();
    // Robik is moved to the front cell and painted there before the first picture is taken, so the
    // two pictures differ only by the block drawn at (100, 100).
    g.robotX = 7;
    g.robotY = 7;
    g.RedrawAll();
    const QImage before = g.SceneImage();
    const int x = 100;
    const int y = 100;
    g.SelectBrush(2);
    if (c.wall) {
        g.DrawWallBlock(x, y, c.faces);
    } else {
        g.DrawBrick(x, y, c.faces);
    }
    const QImage after = g.SceneImage();
    // At 48 pixels across, the side face runs from 24 to 40 below the anchor for a brick and from
    // 24 to 104 for a wall block, so its middle is 32 or 64 down.
    const int sideMiddle = c.wall ? 64 : 32;
    auto changed = [&](int px, int py) { return before.pixel(px, py) != after.pixel(px, py); };
    EXPECT_EQ(changed(x + 32, y + 16), c.top);
    EXPECT_EQ(changed(x + 48, y + sideMiddle), c.sideX);
    EXPECT_EQ(changed(x + 16, y + sideMiddle), c.sideY);
}

INSTANTIATE_TEST_SUITE_P(Bits, DrawFacesTest,
                         ::testing::Values(DrawFacesCase{false, 7, true, true, true},
                                           DrawFacesCase{false, 4, true, false, false},
                                           DrawFacesCase{false, 2, false, true, false},
                                           DrawFacesCase{false, 1, false, false, true},
                                           DrawFacesCase{true, 6, true, true, false},
                                           DrawFacesCase{true, 3, false, true, true},
                                           DrawFacesCase{true, 0, false, false, false}));

// The wall is added last but ends up lowest: it takes levels 1 to 5 and lifts the two bricks to
// levels 6 and 7. The upper brick is then anchored at y = (4 - 7) * 16 + 256 = 208.
TEST_F(SceneTest, BricksOnAWallBlockArePaintedAboveIt) {
    g.AddBrick(2, 2);
    g.AddBrick(2, 2);
    g.AddWall(2, 2);
    g.RedrawAll();
    const int x = (2 - 2) * 32 + g.OriginX();
    const int topOfBricks = (4 - 7) * 16 + g.OriginY();
    EXPECT_EQ(Pixel(x + 32, topOfBricks + 16), BrushRgb(1));
    // The wall block is anchored at level 5, y = 240, and at x + 48 its side spans 264 to 344. The
    // probe at 208 + 88 = 296 lies inside that, below both bricks.
    EXPECT_EQ(Pixel(x + 48, topOfBricks + 16 + 32 + 40), BrushRgb(2));
}

// A room shown by a view: its operations mark what they change.
class WatchedSceneTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        g.TrackChanges(true);
    }
};

struct DirtyCase {
    const char* name;
    std::function<void(CGraphics&)> operation;
    QRect rect;  // scene coordinates, default room, Robik at (0, 0) facing +x
};

class DirtyAreaTest : public WatchedSceneTest, public ::testing::WithParamInterface<DirtyCase> {};

TEST_P(DirtyAreaTest, EachOperationMarksItsOwnArea) {
    // This take matters for its side effect: it removes the whole-scene mark left from the set-up,
    // which would swallow the operation's own area. The repeated take further down confirms that
    // handing out an area also forgets it.
    ASSERT_TRUE(g.TakeDirtyRectLocal().has_value());
    GetParam().operation(g);
    EXPECT_EQ(g.TakeDirtyRectLocal(), std::optional<QRect>(GetParam().rect));
    EXPECT_EQ(g.TakeDirtyRectLocal(), std::nullopt);
    // The rules mark the same area in a world that paints nothing.
    CGraphics unpainted{appSettings()};
    // A second room is needed because the first one already carries the effect of the operation.
    ASSERT_EQ(unpainted.Init(), 0);
    unpainted.TrackChanges(true);
    ASSERT_TRUE(unpainted.TakeDirtyRectLocal().has_value());
    GetParam().operation(unpainted);
    EXPECT_EQ(unpainted.TakeDirtyRectLocal(), std::optional<QRect>(GetParam().rect));
}

// Robik's box is 64 by 128 and starts 96 above his anchor, so on (0, 0) it spans 224 to 288 and
// 160 to 288. A step adds the same box moved by (32, 16) for cell (1, 0). A brick's box is 65 by
// 49 with its closing outline, so the one put on (1, 0) runs from (256, 256) to (321, 305). A wall
// marks its column over the full height of the scene.
INSTANTIATE_TEST_SUITE_P(
    Operations, DirtyAreaTest,
    ::testing::Values(
        DirtyCase{"TurnRight", [](CGraphics& g) { g.TurnRight(); }, Box(224, 160, 288, 288)},
        DirtyCase{"Step", [](CGraphics& g) { g.Step(); }, Box(224, 160, 320, 304)},
        DirtyCase{"PutBrick", [](CGraphics& g) { g.PutBrick(); }, Box(256, 256, 321, 305)},
        DirtyCase{"TakeBrick",
                  [](CGraphics& g) {
                      // AddBrick changes the stack without marking an area. Otherwise the box
                      // would reach down to 305, the lower edge of the first brick, instead of
                      // 289, that of the second.
                      g.AddBrick(1, 0);
                      g.AddBrick(1, 0);
                      g.TakeBrick();
                  },
                  Box(256, 240, 321, 289)},
        DirtyCase{"PutWall", [](CGraphics& g) { g.PutWall(); }, Box(256, 0, 321, 513)},
        DirtyCase{"PutMark", [](CGraphics& g) { g.PutMark(); }, Box(224, 256, 289, 304)},
        DirtyCase{"StepUpOneBrick",
                  [](CGraphics& g) {
                      // The brick raises Robik's place on (1, 0) by one level, so his box there
                      // ends at 288 and not at 304 as in the plain step.
                      g.AddBrick(1, 0);
                      g.Step();
                  },
                  Box(224, 160, 320, 288)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchedSceneTest, BlockedOperationsMarkNothing) {
    g.TakeDirtyRectLocal();
    // Direction 2 looks towards -x, so from (0, 0) the cell ahead is outside the room and every
    // operation below is refused.
    g.direction = 2;
    g.Step();
    g.PutBrick();
    g.TakeBrick();
    g.PutWall();
    g.TakeWall();
    EXPECT_EQ(g.TakeDirtyRectLocal(), std::nullopt);
}

TEST_F(WatchedSceneTest, AfterInitTheWholeSceneIsDirty) {
    EXPECT_EQ(g.TakeDirtyRectLocal(), std::optional<QRect>(QRect(0, 0, 513, 513)));
    g.ClearDirtyRect();
    g.AddDirtyRect(QRect(10, 20, 5, 5));
    EXPECT_EQ(g.TakeDirtyRectLocal(), std::optional<QRect>(QRect(10, 20, 5, 5)));
    // A mark made before painting goes off is held back, not lost: no take returns it until
    // DrawingOn.
    g.SetDirtyAll();
    g.DrawingOff();
    EXPECT_EQ(g.TakeDirtyRectLocal(), std::nullopt);
    g.DrawingOn();
    EXPECT_EQ(g.TakeDirtyRectLocal(), std::optional<QRect>(QRect(0, 0, 513, 513)));
}

// The offset is where the scene's upper left corner lands in the window. Across, it is half the
// margin rounded towards zero: (516 - 513) / 2 = 1 and (510 - 513) / 2 = -1. Down, a taller window
// centres the scene in the same way, but a lower one keeps the bottom and cuts the top, so height
// 400 gives the full 400 - 513 = -113.
struct PlacementCase {
    const char* name;
    int windowWidth, windowHeight;
    int offsetX, offsetY;
};

class PlacementTest : public WatchedSceneTest,
                      public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, PaintPlacesTheSceneAndDirtyAreasFollowIt) {
    const PlacementCase c = GetParam();
    QImage window(c.windowWidth, c.windowHeight, QImage::Format_RGB32);
    // Magenta shows what Paint leaves alone: the margins around the scene must still have it
    // afterwards.
    window.fill(Qt::magenta);
    {
        QPainter painter(&window);
        g.Paint(painter, window.rect());
    }
    EXPECT_EQ(g.BlitOffsetX(), c.offsetX);
    EXPECT_EQ(g.BlitOffsetY(), c.offsetY);

    const QImage scene = g.SceneImage();
    const QPoint probes[] = {{256, 256}, {300, 400}, {512, 512}, {0, 300}};
    for (const QPoint& p : probes) {
        const QPoint w = p + QPoint(c.offsetX, c.offsetY);
        // Some probes fall outside a small window. With the offset (-50, -113), the point (512,
        // 512) lands on (462, 399), beyond a width of 413.
        if (window.rect().contains(w)) {
            EXPECT_EQ(window.pixel(w), scene.pixel(p)) << p.x() << "," << p.y();
        }
    }
    if (c.offsetX > 0) {
        EXPECT_EQ(window.pixel(c.offsetX - 1, c.windowHeight / 2), QColor(Qt::magenta).rgb());
    }
    if (c.offsetY > 0) {
        EXPECT_EQ(window.pixel(c.windowWidth / 2, c.offsetY - 1), QColor(Qt::magenta).rgb());
    }

    // TakeDirtyRect answers in window coordinates, moved by the offset of the last Paint, while
    // TakeDirtyRectLocal keeps to scene coordinates. This first take only clears the earlier mark.
    g.TakeDirtyRect();
    g.TurnRight();
    EXPECT_EQ(g.TakeDirtyRect(),
              std::optional<QRect>(Box(224, 160, 288, 288).translated(c.offsetX, c.offsetY)));
}

INSTANTIATE_TEST_SUITE_P(Windows, PlacementTest,
                         ::testing::Values(PlacementCase{"Larger", 613, 713, 50, 100},
                                           PlacementCase{"Same", 513, 513, 0, 0},
                                           PlacementCase{"OddMargin", 516, 514, 1, 0},
                                           PlacementCase{"LowerAndNarrower", 413, 400, -50, -113},
                                           PlacementCase{"NarrowerOddCut", 510, 600, -1, 43}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchedSceneTest, PaintingOffFreezesTheSceneAndOnHandsOutTheUnion) {
    g.TakeDirtyRectLocal();
    g.DrawingOff();
    const QImage frozen = g.SceneImage();
    // The operations still change the room while painting is off; only the picture and the handing
    // out of areas stand still.
    g.Step();
    g.Step();
    g.TurnRight();
    g.Step();
    g.PutBrick();
    EXPECT_EQ(g.SceneImage(), frozen);
    EXPECT_EQ(g.TakeDirtyRect(), std::nullopt);
    EXPECT_EQ(g.TakeDirtyRectLocal(), std::nullopt);

    g.DrawingOn();
    EXPECT_NE(g.SceneImage(), frozen);
    // Boxes of (0,0), (1,0), (2,0), the turn on (2,0), (2,1), and the brick on (2,2).
    EXPECT_EQ(g.TakeDirtyRectLocal(), std::optional<QRect>(Box(224, 160, 352, 353)));
}

// A room no view shows keeps no changed areas, yet paints the same picture whenever one is
// asked for: straight after the operations, or after painting was off during them.
TEST_F(SceneTest, AnUnwatchedRoomMarksNothingAndPaintsTheSamePicture) {
    const std::function<void(CGraphics&)> operations = [](CGraphics& room) {
        room.PutBrick();
        room.Step();
        room.TurnRight();
        room.PutBrick();
        room.PutMark();
        room.TurnLeft();
        room.Step();
        room.PutWall();
        room.TurnRight();
        room.Step();
        room.TakeBrick();
        room.RemoveMark();
        room.TurnRight();
        room.TakeWall();
    };
    for (const bool paintingOff : {false, true}) {
        CSceneGraphics watched{appSettings()};
        ASSERT_EQ(watched.Init(), 0);
        watched.TrackChanges(true);
        // Asks for a picture before the operations, so that the later one has to bring an existing
        // picture up to date.
        watched.SceneImage();
        // The fixture's room serves both passes, so Init must put it back to the start; otherwise
        // the second pass would compare it with a fresh room.
        ASSERT_EQ(g.Init(), 0);
        ASSERT_FALSE(g.TracksChanges());
        g.ClearDirtyRect();
        if (paintingOff) {
            watched.DrawingOff();
            g.DrawingOff();
        }
        operations(watched);
        operations(g);
        EXPECT_EQ(g.TakeDirtyRectLocal(), std::nullopt) << paintingOff;
        if (paintingOff) {
            watched.DrawingOn();
            g.DrawingOn();
        }
        EXPECT_EQ(g.SceneImage(), watched.SceneImage()) << paintingOff;
        EXPECT_EQ(g.counter, watched.counter);
    }
}

// Changes made while nobody watched were not recorded, so turning tracking on must offer the whole
// scene. Once that is taken, a turn marks just Robik's box on (1, 0).
TEST_F(SceneTest, WatchingARoomMarksTheWholeSceneChanged) {
    g.ClearDirtyRect();
    g.Step();
    EXPECT_EQ(g.TakeDirtyRectLocal(), std::nullopt);
    g.TrackChanges(true);
    EXPECT_EQ(g.TakeDirtyRectLocal(), std::optional<QRect>(QRect(0, 0, 513, 513)));
    g.TurnRight();
    EXPECT_EQ(g.TakeDirtyRectLocal(), std::optional<QRect>(Box(256, 176, 320, 304)));
}

struct ColourCase {
    const char* name;
    int brush;
    std::function<void(CGraphics&)> setUp;
    // Runs after the full redraw in the new colour, for pictures that a smaller repaint produces.
    std::function<void(CGraphics&)> repaint;
    QPoint probe;
};

class ColourChangeTest : public SceneTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourChangeTest, NewColoursReachEveryPicture) {
    const ColourCase& c = GetParam();
    c.setUp(g);
    // Paints once in the old colours, so that a picture kept from here would show up as stale
    // later.
    g.RedrawAll();
    appSettings().brushes[c.brush] = 0x123456;
    // Makes g take up the changed setting before it repaints. The value 0x123456 has red 0x56,
    // green 0x34 and blue 0x12.
    g.CreatePens();
    g.RedrawAll();
    c.repaint(g);
    EXPECT_EQ(Pixel(c.probe.x(), c.probe.y()), qRgb(0x56, 0x34, 0x12));
}

// The first three probes are tile middles in cell (2, 2), at x = 224 + 32 and 16 below the anchor:
// 304 for the brick, 240 for the wall's top at level 5, 320 for the mark on the floor. The point
// (230, 272) is floor near the left corner of cell (0, 0), inside the box that a turn repaints.
INSTANTIATE_TEST_SUITE_P(
    Brushes, ColourChangeTest,
    ::testing::Values(ColourCase{"Bricks", 1, [](CGraphics& g) { g.AddBrick(2, 2); },
                                 [](CGraphics&) {}, QPoint(256, 320)},
                      ColourCase{"Walls", 2, [](CGraphics& g) { g.AddWall(2, 2); },
                                 [](CGraphics&) {}, QPoint(256, 256)},
                      ColourCase{"Marks", 9, [](CGraphics& g) { g.SetMark(2, 2, 1); },
                                 [](CGraphics&) {}, QPoint(256, 336)},
                      ColourCase{"Clothes", 4, [](CGraphics&) {}, [](CGraphics&) {},
                                 QPoint(264, 220)},
                      ColourCase{"RoomAfterACheapRepaint", 0, [](CGraphics&) {},
                                 [](CGraphics& g) { g.TurnRight(); }, QPoint(230, 272)}),
    [](const auto& info) { return std::string(info.param.name); });

// The slots hand back the one selected before as its index, so that selecting it again restores
// it; a world that paints nothing has none to hand back.
TEST_F(SceneTest, SelectingGivesBackTheIndexOfThePenOrBrushBefore) {
    g.SelectPen(3);
    g.SelectBrush(4);
    EXPECT_EQ(g.SelectPen(7), 3);
    EXPECT_EQ(g.SelectBrush(9), 4);
    // Brush 5 does not exist: the current one stays.
    EXPECT_EQ(g.SelectBrush(5), 9);
    EXPECT_EQ(g.SelectBrush(4), 9);
    // The inner call selects 1 and returns 7; the outer one selects 7 again and returns 1. The pen
    // ends as it was.
    EXPECT_EQ(g.SelectPen(g.SelectPen(1)), 1);
    g.DrawBrick(100, 100, 4);
    EXPECT_EQ(Pixel(132, 116), BrushRgb(4));
    CGraphics unpainted{appSettings()};
    ASSERT_EQ(unpainted.Init(), 0);
    EXPECT_EQ(unpainted.SelectPen(3), -1);
    EXPECT_EQ(unpainted.SelectBrush(3), -1);
}

TEST_F(SceneTest, BlocksTakeThePenAndBrushSelectedAtTheTime) {
    g.SelectPen(2);
    g.SelectBrush(2);
    g.DrawBrick(100, 100, 4);
    EXPECT_EQ(Pixel(132, 116), BrushRgb(2));
    // The same block is drawn again in the same place, so a block picture kept in the old brush
    // would be noticed.
    g.SelectBrush(1);
    g.DrawBrick(100, 100, 4);
    EXPECT_EQ(Pixel(132, 116), BrushRgb(1));
}

// The scene painted straight from the outlines, polygon by polygon in the painter's order,
// without Robik: what RedrawAll must paint however it gets there.
QImage PaintFromOutlines(const CGraphics& g, QColor background) {
    const int w = g.Width();
    const int d = g.Depth();
    const int z = g.MaxZ();
    const int h = g.MaxHeight();
    QImage image(g.GetSceneWidth(), g.GetSceneHeight(), QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    // Blended edge pixels would equal neither pen nor brush, and the comparison is exact.
    p.setRenderHint(QPainter::Antialiasing, false);
    auto use = [&](int index) {
        const std::uint32_t pen = appSettings().pens[index];
        const std::uint32_t brush = appSettings().brushes[index];
        QPen thin(QColor(pen & 0xFF, (pen >> 8) & 0xFF, (pen >> 16) & 0xFF), 1);
        thin.setCosmetic(true);
        p.setPen(thin);
        p.setBrush(QColor(brush & 0xFF, (brush >> 8) & 0xFF, (brush >> 16) & 0xFF));
    };
    auto polygon = [&](std::vector<QPoint> points, int x, int y) {
        for (QPoint& point : points) {
            point += QPoint(x, y);
        }
        p.drawPolygon(points.data(), static_cast<int>(points.size()));
    };
    const int sw = g.GetSceneWidth();
    const int sh = g.GetSceneHeight();
    use(0);
    // The two back walls come first, left then right, and the floor last. The floor's corners in
    // the default room are (256, 256), (512, 384), (256, 512) and (0, 384); sw - 1 and sh - 1 keep
    // the outline inside the image.
    polygon({{32 * d, 16 * (z - h)}, {32 * d, 16 * z}, {0, 16 * (d + z)}, {0, 16 * (z - h + d)}}, 0,
            0);
    polygon({{32 * d, 16 * (z - h)},
             {32 * d, 16 * z},
             {sw - 1, 16 * (w + z)},
             {sw - 1, 16 * (z - h + w)}},
            0, 0);
    polygon({{32 * d, 16 * z}, {sw - 1, 16 * (z + w)}, {32 * w, sh - 1}, {0, 16 * (z + d)}}, 0, 0);
    auto block = [&](bool wall, int x, int y, int faces) {
        // A wall block is as tall as five bricks: its outer edge drops from 16 to 96, which is 80
        // pixels, against 16 for a brick.
        const int side = wall ? 96 : 32;
        if (faces & 4) {
            polygon({{32, 0}, {64, 16}, {32, 32}, {0, 16}}, x, y);
        }
        if (faces & 2) {
            polygon({{64, 16}, {64, side}, {32, side + 16}, {32, 32}}, x, y);
        }
        if (faces & 1) {
            polygon({{32, 32}, {32, side + 16}, {0, side}, {0, 16}}, x, y);
        }
    };
    // Cells with a larger x or y lie further in front, so both loops count upwards and later cells
    // paint over earlier ones. Within a cell the order is walls, bricks, mark.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < d; ++y) {
            const int ax = (x - y) * 32 + g.OriginX();
            auto ay = [&](int level) { return (x + y - level) * 16 + g.OriginY(); };
            use(2);
            for (int k = 1; k <= g.GetWalls(x, y); ++k) {
                block(true, ax, ay(5 * k), g.VisibleFaces(x, y, 5 * k));
            }
            use(1);
            for (int k = 1; k <= g.GetBricks(x, y); ++k) {
                // Bricks stand on the walls, each wall taking five levels: above one wall block
                // the second brick is at level 7.
                const int level = 5 * g.GetWalls(x, y) + k;
                block(false, ax, ay(level), g.VisibleFaces(x, y, level));
            }
            if (g.GetMark(x, y) != 0) {
                use(9);
                polygon({{16, 16}, {32, 8}, {48, 16}, {32, 24}}, ax, ay(g.GetHeight(x, y)));
            }
        }
    }
    return image;
}

struct OutlineRoom {
    const char* name;
    int maxX, maxY, height;
    std::uint32_t seed;
};

class OutlinePaintTest : public ::testing::TestWithParam<OutlineRoom> {};

TEST_P(OutlinePaintTest, RedrawAllPaintsWhatTheOutlinesGive) {
    const OutlineRoom c = GetParam();
    UseRoomSettings(c.maxX, c.maxY, c.height);
    UseDistinctColours();
    CSceneGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    FillRandomStacks(g, c.seed, c.height);
    // The reference picture has no figure in it, so the scene must not show one either.
    g.robotX = -1;  // no cell holds Robik
    g.RedrawAll();
    const QImage scene = g.SceneImage();
    // The background comes from a corner of the scene that no outline reaches, so its colour is
    // not what is tested here.
    const QImage expected = PaintFromOutlines(g, QColor(scene.pixel(0, 0)));
    for (int y = 0; y < scene.height(); ++y) {
        for (int x = 0; x < scene.width(); ++x) {
            // ASSERT ends the test at the first difference; EXPECT could report each of the 1281 *
            // 1057 pixels of the largest room.
            ASSERT_EQ(scene.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, OutlinePaintTest,
                         ::testing::Values(OutlineRoom{"Default", 8, 8, 10, 11},
                                           OutlineRoom{"WideAndLow", 9, 3, 4, 12},
                                           OutlineRoom{"Largest", 20, 20, 20, 13}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
