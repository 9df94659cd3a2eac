#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <optional>
#include <random>
#include <string>

#include "tests/world/roomtestutil.h"
#include "world/files/roomfile.h"
#include "world/scenegraphics.h"

namespace {

// The scene of a room for Robik's four directions side by side, as world_render_room draws it.
QImage FourDirections(CSceneGraphics& g) {
    const int w = g.GetSceneWidth();
    QImage sheet(4 * w, g.GetSceneHeight(), QImage::Format_RGB32);
    QPainter painter(&sheet);
    const int direction = g.direction;
    for (int i = 0; i < 4; ++i) {
        g.direction = i;
        g.RedrawAll();
        g.PaintAt(painter, i * w, 0);
    }
    g.direction = direction;
    g.RedrawAll();
    return sheet;
}

class ViewTurnGolden : public testing::Test {
  protected:
    void SetUp() override {
        const FileResult<RoomData> room =
            LoadRoomFile(QStringLiteral(ROBIK_TEST_DATA_DIR "/world/rotation.rrm"));
        ASSERT_TRUE(room);
        ASSERT_TRUE(ApplyRoom(g, *room, settings));
        golden = QImage(QStringLiteral(ROBIK_TEST_DATA_DIR "/world/rotation-default.png"))
                     .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(golden.isNull());
    }
    AppSettings settings;
    CSceneGraphics g{settings};
    QImage golden;
};

// The picture painted before the view could turn, kept as a file: the unturned view, and the
// grid switched on and off again, must leave every one of its pixels.
TEST_F(ViewTurnGolden, TheUnturnedViewPaintsThePictureOfBeforeTheTurnAndTheGrid) {
    EXPECT_EQ(FourDirections(g), golden);
    for (const int turn : {1, 2, 3, 0}) {
        g.SetViewRotation(turn);
        EXPECT_EQ(FourDirections(g) == golden, turn == 0) << turn;
    }
    g.SetFloorGrid(true);
    EXPECT_NE(FourDirections(g), golden);
    g.SetFloorGrid(false);
    EXPECT_EQ(FourDirections(g), golden);
    // Turns taken modulo 4, either way.
    g.SetViewRotation(-4);
    EXPECT_EQ(g.ViewRotation(), 0);
    g.SetViewRotation(7);
    EXPECT_EQ(g.ViewRotation(), 3);
}

struct TurnCase {
    const char* name;
    int width, depth, height;
    int turn;
    std::uint32_t seed;
};

std::string TurnCaseName(const testing::TestParamInfo<TurnCase>& info) {
    return std::string(info.param.name) + "Turn" + std::to_string(info.param.turn);
}

class ViewTurnTest : public testing::TestWithParam<TurnCase> {
  protected:
    static AppSettings Sizes(int width, int depth, int height) {
        AppSettings s;
        s.MaxX = width;
        s.MaxY = depth;
        s.MaxZ = height + 6;
        s.MaxJump = 3;
        return s;
    }
};

// One quarter turn of the room's cells, as the picture turns: the front corner goes where the
// left corner was. A cell (x, y) of a W x D room lands at (D - 1 - y, x) of the D x W one.
struct Turned {
    int width, depth, x, y, direction;
};
Turned TurnOnce(const Turned& t) {
    return {t.depth, t.width, t.depth - 1 - t.y, t.x, (t.direction + 1) % 4};
}
Turned TurnTimes(Turned t, int turns) {
    for (int i = 0; i < turns; ++i) {
        t = TurnOnce(t);
    }
    return t;
}

// A turned view must paint the very picture of a room whose cells, Robik and his direction were
// turned instead: back walls, hidden faces and the figure's view included.
TEST_P(ViewTurnTest, PaintsThePictureOfTheRoomTurnedInItsCells) {
    const TurnCase c = GetParam();
    AppSettings roomSizes = Sizes(c.width, c.depth, c.height);
    CSceneGraphics room{roomSizes};
    ASSERT_EQ(room.Init(), 0);
    FillRandomStacks(room, c.seed, c.height);
    room.robotX = c.width / 2;
    room.robotY = c.depth - 1;
    room.direction = static_cast<int>(c.seed % 4);
    room.SetViewRotation(c.turn);
    room.RedrawAll();

    const Turned size = TurnTimes({c.width, c.depth, 0, 0, 0}, c.turn);
    AppSettings turnedSizes = Sizes(size.width, size.depth, c.height);
    CSceneGraphics turned{turnedSizes};
    ASSERT_EQ(turned.Init(), 0);
    for (int x = 0; x < c.width; ++x) {
        for (int y = 0; y < c.depth; ++y) {
            const Turned at = TurnTimes({c.width, c.depth, x, y, 0}, c.turn);
            for (int k = 0; k < room.GetWalls(x, y); ++k) {
                turned.AddWall(at.x, at.y);
            }
            for (int k = 0; k < room.GetBricks(x, y); ++k) {
                turned.AddBrick(at.x, at.y);
            }
            turned.SetMark(at.x, at.y, room.GetMark(x, y));
        }
    }
    const Turned robik =
        TurnTimes({c.width, c.depth, room.robotX, room.robotY, room.direction}, c.turn);
    turned.robotX = robik.x;
    turned.robotY = robik.y;
    turned.direction = robik.direction;
    turned.RedrawAll();
    ASSERT_EQ(room.GetSceneWidth(), turned.GetSceneWidth());
    ASSERT_EQ(room.GetSceneHeight(), turned.GetSceneHeight());
    EXPECT_EQ(room.SceneImage(), turned.SceneImage());
    const Turned corner = TurnTimes({c.width, c.depth, c.width - 1, 0, 0}, c.turn);
    EXPECT_EQ(room.CellAnchor(c.width - 1, 0, 2), turned.CellAnchor(corner.x, corner.y, 2));
}

// The changed areas of the operations lie where the turned view paints their cells.
TEST_P(ViewTurnTest, OperationsRepaintTheSamePixelsAsAFullRedraw) {
    const TurnCase c = GetParam();
    AppSettings roomSizes = Sizes(c.width, c.depth, c.height);
    CSceneGraphics g{roomSizes};
    ASSERT_EQ(g.Init(), 0);
    g.TrackChanges(true);
    FillRandomStacks(g, c.seed, c.height / 2);
    g.SetViewRotation(c.turn);
    g.RedrawAll();
    std::mt19937 random(c.seed);
    for (int i = 0; i < 120; ++i) {
        switch (random() % 8) {
            case 0:
            case 1:
            case 2:
                g.Step();
                break;
            case 3:
                g.TurnLeft();
                break;
            case 4:
                g.PutBrick();
                break;
            case 5:
                g.TakeBrick();
                break;
            case 6:
                g.PutWall();
                break;
            default:
                g.PutMark();
                break;
        }
        const QImage cheap = g.SceneImage();
        g.RedrawAll();
        ASSERT_EQ(cheap, g.SceneImage()) << "operation " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, ViewTurnTest,
    testing::Values(TurnCase{"Wide", 5, 3, 8, 0, 11}, TurnCase{"Wide", 5, 3, 8, 1, 12},
                    TurnCase{"Wide", 5, 3, 8, 2, 13}, TurnCase{"Wide", 5, 3, 8, 3, 14},
                    TurnCase{"Deep", 2, 7, 12, 1, 15}, TurnCase{"Deep", 2, 7, 12, 3, 16},
                    TurnCase{"Square", 6, 6, 10, 2, 17}, TurnCase{"OneRow", 9, 1, 5, 1, 18},
                    TurnCase{"Largest", 20, 20, 20, 3, 19}),
    TurnCaseName);

// Distinct colours, so that a pixel tells what painted it.
AppSettings DistinctColours(int width, int depth, int height) {
    AppSettings s;
    s.MaxX = width;
    s.MaxY = depth;
    s.MaxZ = height + 6;
    for (int i = 0; i < AppSettings::kColorCount; ++i) {
        s.pens[i] = 0x000010u + 0x100000u * static_cast<std::uint32_t>(i);
        s.brushes[i] = 0x00A000u + 0x000011u * static_cast<std::uint32_t>(i);
    }
    return s;
}

QRgb Rgb(std::uint32_t c) {
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Where a known cell of a 5 x 3 room is painted under each turn: the room's corners go round
// the picture's corners, the front one to the left first.
struct CornerCase {
    int turn;
    int x, y;
    const char* corner;  // back, right, front or left in the picture
};

class ViewTurnCornerTest : public testing::TestWithParam<CornerCase> {};

TEST_P(ViewTurnCornerTest, TheCellIsPaintedInItsCornerOfThePicture) {
    const CornerCase c = GetParam();
    AppSettings s = DistinctColours(5, 3, 4);
    CSceneGraphics g{s};
    ASSERT_EQ(g.Init(), 0);
    g.robotX = 2;
    g.robotY = 1;
    g.AddBrick(c.x, c.y);
    g.SetViewRotation(c.turn);
    const bool odd = c.turn % 2 == 1;
    const int viewWidth = odd ? 3 : 5;
    const int viewDepth = odd ? 5 : 3;
    const std::string corner = c.corner;
    const int viewX = corner == "right" || corner == "front" ? viewWidth - 1 : 0;
    const int viewY = corner == "left" || corner == "front" ? viewDepth - 1 : 0;
    // The anchor of level 1 of the view's place, by the scene's own projection.
    const QPoint anchor((viewX - viewY) * 32 + (viewDepth - 1) * 32,
                        (viewX + viewY - 1) * 16 + (4 + 6) * 16);
    EXPECT_EQ(g.CellAnchor(c.x, c.y, 1), anchor);
    const QImage scene = g.SceneImage();
    EXPECT_EQ(scene.pixel(anchor + QPoint(32, 16)) | 0xFF000000u, Rgb(s.brushes[1]));
    EXPECT_EQ(g.CellAtScenePoint(anchor + QPoint(32, 16)), QPoint(c.x, c.y));
}

INSTANTIATE_TEST_SUITE_P(Corners, ViewTurnCornerTest,
                         testing::Values(CornerCase{0, 0, 0, "back"}, CornerCase{0, 4, 0, "right"},
                                         CornerCase{0, 4, 2, "front"}, CornerCase{0, 0, 2, "left"},
                                         CornerCase{1, 4, 2, "left"}, CornerCase{1, 0, 2, "back"},
                                         CornerCase{1, 0, 0, "right"}, CornerCase{1, 4, 0, "front"},
                                         CornerCase{2, 4, 2, "back"}, CornerCase{2, 0, 0, "front"},
                                         CornerCase{2, 4, 0, "left"}, CornerCase{3, 4, 2, "right"},
                                         CornerCase{3, 0, 0, "left"},
                                         CornerCase{3, 0, 2, "front"}));

// Robik faces the same way in the room under every turn, so the picture shows him from another
// side: his eyes (pen 8) are seen only while the view shows him from the front, on the left
// (direction 1 seen) or the right (direction 0 seen).
struct FigureCase {
    int direction, turn;
    std::optional<int> eyeX;  // the first eye's x in the figure, if he is seen from the front
};

class ViewTurnFigureTest : public testing::TestWithParam<FigureCase> {};

TEST_P(ViewTurnFigureTest, RobikIsSeenFromTheSideTheTurnShows) {
    const FigureCase c = GetParam();
    AppSettings s = DistinctColours(4, 4, 4);
    CSceneGraphics g{s};
    ASSERT_EQ(g.Init(), 0);
    g.robotX = 1;
    g.robotY = 2;
    g.direction = c.direction;
    g.SetViewRotation(c.turn);
    const QImage scene = g.SceneImage();
    const QPoint figure = g.CellAnchor(1, 2, 0) - QPoint(0, 96);
    const QRgb eye = Rgb(s.pens[8]);
    for (const int x : {25, 39}) {
        EXPECT_EQ((scene.pixel(figure + QPoint(x, 22)) | 0xFF000000u) == eye, c.eyeX == x) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, ViewTurnFigureTest,
                         testing::Values(FigureCase{0, 0, 39}, FigureCase{1, 0, 25},
                                         FigureCase{2, 0, {}}, FigureCase{3, 0, {}},
                                         FigureCase{0, 1, 25}, FigureCase{3, 1, 39},
                                         FigureCase{1, 1, {}}, FigureCase{2, 2, 39},
                                         FigureCase{3, 2, 25}, FigureCase{0, 2, {}},
                                         FigureCase{1, 3, 39}, FigureCase{2, 3, 25},
                                         FigureCase{0, 3, {}}));

// A mark behind a full stack is hidden; the half turn brings it to the front.
TEST(ViewTurn, AMarkHiddenBehindATallStackComesIntoSight) {
    AppSettings s = DistinctColours(3, 3, 8);
    CSceneGraphics g{s};
    ASSERT_EQ(g.Init(), 0);
    g.robotX = 0;
    g.robotY = 2;
    for (int k = 0; k < 8; ++k) {
        g.AddBrick(2, 2);
    }
    g.SetMark(1, 1, 1);
    const QRgb mark = Rgb(s.brushes[9]);
    for (const int turn : {0, 2}) {
        g.SetViewRotation(turn);
        const QPoint middle = g.CellAnchor(1, 1, 0) + QPoint(32, 16);
        EXPECT_EQ((g.SceneImage().pixel(middle) | 0xFF000000u) == mark, turn == 2) << turn;
        EXPECT_EQ(g.CellAtScenePoint(middle), turn == 2 ? QPoint(1, 1) : QPoint(2, 2)) << turn;
    }
}

// The cell under a point of the scene: the frontmost column that covers it, stacks included.
TEST(ViewTurn, ThePointOfTheSceneFindsTheFrontmostColumn) {
    AppSettings s = DistinctColours(4, 3, 6);
    CSceneGraphics g{s};
    ASSERT_EQ(g.Init(), 0);
    for (int k = 0; k < 3; ++k) {
        g.AddBrick(2, 2);
    }
    struct Case {
        QPoint at;  // relative to the anchor of level 0 of cell (2, 2) in the front row
        std::optional<QPoint> cell;
    };
    const Case cases[] = {
        {{32, 16}, QPoint(2, 2)},   // its floor's middle, under the stack
        {{32, -32}, QPoint(2, 2)},  // the stack's top face
        {{2, -30}, QPoint(2, 2)},   // the stack's left side, near its top
        {{32, -52}, QPoint(0, 0)},  // just above the stack: the floor two cells behind it
        {{64, 32}, QPoint(3, 2)},   // the middle of its neighbour along x
        {{32, 40}, std::nullopt},   // below the floor's front corner
        {{-400, 0}, std::nullopt},  // outside the room
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.CellAtScenePoint(g.CellAnchor(2, 2, 0) + c.at), c.cell)
            << c.at.x() << "," << c.at.y();
    }
}

// The grid: lines of the border pen across the floor between the cells, under the blocks, and
// numbers below the two front edges; nothing of it with the grid off.
TEST(ViewTurn, TheGridLinesLieBetweenTheCellsAndTheNumbersBelowTheFrontEdges) {
    AppSettings s = DistinctColours(5, 3, 4);
    CSceneGraphics g{s};
    ASSERT_EQ(g.Init(), 0);
    g.robotX = 0;
    g.robotY = 0;
    g.AddBrick(1, 1);
    const QRgb pen = Rgb(s.pens[0]);
    const QRgb floor = Rgb(s.brushes[0]);
    const QRgb brick = Rgb(s.brushes[1]);
    for (const int turn : {0, 1}) {
        g.SetViewRotation(turn);
        // The middle of the edge between cell (2, 2) and the one behind it on the right, and
        // the corner of four floor cells under the brick's top.
        const QPoint between = g.CellAnchor(2, 2, 0) + QPoint(48, 8);
        const QPoint underBrick = g.CellAnchor(1, 1, 1) + QPoint(32, 16);
        for (const bool on : {false, true}) {
            g.SetFloorGrid(on);
            const QImage scene = g.SceneImage();
            SCOPED_TRACE(testing::Message() << turn << " " << on);
            EXPECT_EQ(scene.pixel(between) | 0xFF000000u, on ? pen : floor);
            EXPECT_EQ(scene.pixel(underBrick) | 0xFF000000u, brick);
            // Below the middle of the front cells' outer edges: ink only with the grid.
            const QPoint frontLeft =
                g.CellAnchor(turn == 0 ? 2 : 4, turn == 0 ? 2 : 1, 0) + QPoint(16, 24);
            const QRgb background = scene.pixel(2, 2);
            int ink = 0;
            for (int dx = -20; dx < -6; ++dx) {
                for (int dy = -1; dy < 8; ++dy) {
                    ink += (scene.pixel(frontLeft + QPoint(dx, dy)) != background &&
                            scene.pixel(frontLeft + QPoint(dx, dy)) != (floor & 0xFFFFFFu))
                               ? 1
                               : 0;
                }
            }
            EXPECT_EQ(ink > 0, on);
        }
    }
}

}  // namespace
