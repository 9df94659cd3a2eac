/*
 * Checks the round trip between a room in memory and its text file, and what happens when either
 * end fails. Saving goes from a CSceneGraphics through BuildRoomText to SaveRoomFile. Loading
 * takes two stages: LoadRoomFile or ParseRoom yields a RoomData and touches neither room nor
 * settings, then ApplyRoom writes that data into both. The tables feed ParseRoom headers and rows
 * that are malformed, too large or cut short. Because appSettings() is shared by the tests, those
 * that depend on the room's sizes set them first.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

#include "base/filereader.h"
#include "base/filewriter.h"
#include "tests/childprocess.h"
#include "tests/world/roomtestutil.h"
#include "world/files/roomfile.h"

namespace {

// Starts a room text that parses, with CRLF line ends. `extra` goes after the Height line and must
// bring its own line ends. The default is one row of three cells, which is what RowTest reads
// back.
std::string Header(const std::string& extra = "", int width = 3, int depth = 1) {
    return "[ROOM]\r\nFileVersion=1\r\nWidth=" + std::to_string(width) +
           "\r\nDepth=" + std::to_string(depth) + "\r\nHeight=10\r\n" + extra;
}

class RoomFileTest : public ::testing::Test {
  protected:
    // The settings outlive a test and several tests change them, so each one starts again from 8
    // by 8 cells and a height of 10 bricks.
    void SetUp() override {
        UseRoomSettings(8, 8, 10);
        ASSERT_TRUE(dir.isValid());
    }
    QString PathOf(const char* name) const { return dir.filePath(name); }
    // A fresh folder for each test, removed with its contents when the fixture is destroyed, so
    // the file names may repeat between tests.
    QTemporaryDir dir;
};

// Width and depth differ (10 and 5), so a mix-up of x and y on either the saving or the loading
// side shows up as a wrong cell or size.
TEST_F(RoomFileTest, ASavedRoomLoadsBackCellForCell) {
    UseRoomSettings(10, 5, 12);
    CSceneGraphics saved{appSettings()};
    ASSERT_EQ(saved.Init(), 0);
    FillRandomStacks(saved, 42, 12);
    saved.AddWall(9, 4);
    saved.robotX = 3;
    saved.robotY = 2;
    saved.direction = 2;
    const QString path = PathOf("room.rrm");
    ASSERT_TRUE(SaveRoomFile(saved, path));

    // Puts the settings back to other sizes than the saved room's. Otherwise SizesDiffer would
    // have nothing to find and ApplyRoom nothing to resize.
    UseRoomSettings(8, 8, 10);
    const FileResult<RoomData> loaded = LoadRoomFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(SizesDiffer(*loaded, appSettings()));
    EXPECT_EQ(appSettings().MaxX, 8) << "reading a file changes no setting";

    CSceneGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    // Gives g a direction and a counter of its own, so the checks below prove that ApplyRoom
    // replaces the one and sets the other to 0.
    g.TurnRight();
    ASSERT_TRUE(ApplyRoom(g, *loaded, appSettings()));
    EXPECT_EQ(appSettings().MaxX, 10);
    EXPECT_EQ(appSettings().MaxY, 5);
    // MaxZ is six more than the height in bricks: 12 + 6 = 18.
    EXPECT_EQ(appSettings().MaxZ, 18);
    EXPECT_EQ(g.Width(), 10);
    EXPECT_EQ(g.MaxHeight(), 12);
    EXPECT_EQ(g.robotX, 3);
    EXPECT_EQ(g.robotY, 2);
    EXPECT_EQ(g.direction, 2);
    EXPECT_EQ(g.counter, 0);
    int marks = 0;
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 5; ++y) {
            EXPECT_EQ(g.GetWalls(x, y), saved.GetWalls(x, y)) << x << "," << y;
            EXPECT_EQ(g.GetBricks(x, y), saved.GetBricks(x, y)) << x << "," << y;
            EXPECT_EQ(g.GetMark(x, y), saved.GetMark(x, y)) << x << "," << y;
            marks += g.GetMark(x, y);
        }
    }
    // Without at least one mark in the random room, the comparison of marks above would prove
    // nothing.
    EXPECT_GT(marks, 0);
    // The robot's fields were assigned directly, which paints nothing, so the saved room needs a
    // full redraw before its picture can be compared.
    saved.RedrawAll();
    EXPECT_EQ(g.SceneImage(), saved.SceneImage());
}

// Each cell takes four numbers in its row: walls, bricks, mark and a 0. Cell 0 with two bricks and
// a mark gives 0,2,1,0 and cell 1 with one wall gives 1,0,0,0. The comparison is exact, so a
// changed key order or line end fails here.
TEST_F(RoomFileTest, TheFileHoldsTheKeysInOrder) {
    UseRoomSettings(2, 1, 10);
    CSceneGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    g.AddBrick(0, 0);
    g.AddBrick(0, 0);
    g.SetMark(0, 0, 1);
    g.AddWall(1, 0);
    g.robotX = 1;
    g.direction = 3;
    EXPECT_EQ(BuildRoomText(g),
              "[ROOM]\r\nFileVersion=1\r\nWidth=2\r\nDepth=1\r\nHeight=10\r\nRobikPosX=1\r\n"
              "RobikPosY=0\r\nRobikDir=3\r\nYLine0=0,2,1,0,1,0,0,0\r\n");
}

TEST_F(RoomFileTest, SavingReplacesTheWholeOldFile) {
    const QString path = PathOf("old.rrm");
    // Far longer than the room's text, so a save that wrote over the start without cutting the
    // file would leave a tail of x behind.
    ASSERT_TRUE(WriteFileBytes(path, std::string(100000, 'x')));
    CSceneGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    ASSERT_TRUE(SaveRoomFile(g, path));
    EXPECT_EQ(*ReadFileBytes(path), BuildRoomText(g));
}

TEST_F(RoomFileTest, AFolderThatDoesNotExistCannotBeWritten) {
    CSceneGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    const FileResult<void> result = SaveRoomFile(g, PathOf("missing/room.rrm"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, kFileCannotOpenCaption);
    EXPECT_FALSE(result.error().detail.isEmpty());
}

// A full disk: the save says so with message 152, and the old room is still there.
TEST_F(RoomFileTest, AFailedSaveKeepsTheOldRoomFile) {
    const QString path = PathOf("keep.rrm");
    const std::string old = Header("RobikPosX=2\r\n");
    ASSERT_TRUE(WriteFileBytes(path, old));
    UseRoomSettings(20, 20, 20);
    CSceneGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    // The text has to be longer than the 2048 given to WriteInLimitedChild, or the save could
    // succeed and the test would show nothing. With 400 cells of at least seven characters each it
    // is.
    ASSERT_GT(BuildRoomText(g).size(), 2048u);
    const FileResult<void> saved = WriteInLimitedChild(2048, [&] { return SaveRoomFile(g, path); });
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message, kRoomSaveFailedText);
    EXPECT_EQ(*ReadFileBytes(path), old);
}

// A path that leads nowhere and a path that is a folder fail for different reasons, yet both must
// give the same caption and a detail that is not empty.
TEST_F(RoomFileTest, MissingFilesAndFoldersCannotBeOpened) {
    for (const QString& path : {PathOf("none.rrm"), dir.path()}) {
        const FileResult<RoomData> result = LoadRoomFile(path);
        ASSERT_FALSE(result) << path.toStdString();
        EXPECT_EQ(result.error().message, kFileCannotOpenCaption) << path.toStdString();
        EXPECT_FALSE(result.error().detail.isEmpty()) << path.toStdString();
    }
}

#if defined(Q_OS_UNIX)
// A pipe would block the open until someone writes, a device would be read without end.
TEST_F(RoomFileTest, OnlyRegularFilesAreRead) {
    const QString pipe = PathOf("pipe.rrm");
    // The bytes from encodeName live until the call is done, so the pointer from constData() stays
    // valid for mkfifo.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& path : {pipe, QStringLiteral("/dev/zero")}) {
        const FileResult<RoomData> result = LoadRoomFile(path);
        ASSERT_FALSE(result) << path.toStdString();
        EXPECT_EQ(result.error().message, kFileCannotOpenCaption) << path.toStdString();
        EXPECT_FALSE(result.error().detail.isEmpty()) << path.toStdString();
    }
}
#endif

// The sizes 12 and 9 are acceptable and differ from the settings, and only the direction 4 is out
// of range. Had loading stored the sizes before it checked the direction, MaxX would now be 12
// instead of 8.
TEST_F(RoomFileTest, ARefusedFileLeavesRoomAndSettingsAsTheyWere) {
    CSceneGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    g.AddBrick(2, 2);
    g.Step();
    const QImage scene = g.SceneImage();
    const QString path = PathOf("bad.rrm");
    ASSERT_TRUE(WriteFileBytes(path, Header("RobikDir=4\r\n", 12, 9)));
    const FileResult<RoomData> refused = LoadRoomFile(path);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, kRoomRefusedText);
    EXPECT_EQ(appSettings().MaxX, 8);
    EXPECT_EQ(g.GetBricks(2, 2), 1);
    EXPECT_EQ(g.robotX, 1);
    EXPECT_EQ(g.SceneImage(), scene);
}

struct HeaderCase {
    const char* name;
    std::string text;
    // Whether ParseRoom accepts the text. The values it reads are checked elsewhere.
    bool loads;
};

class HeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTest, AcceptsOnlyKnownVersionsAndSizesInRange) {
    EXPECT_EQ(static_cast<bool>(ParseRoom(GetParam().text)), GetParam().loads);
}

// Uses bare LF line ends where Header() uses CRLF, so both kinds are covered. Sizes not named in
// `rest` fall back to their defaults.
std::string Keys(const std::string& version, const std::string& rest) {
    return "[ROOM]\nFileVersion=" + version + "\n" + rest;
}

// Sizes run from 1 to 20, positions from 0 to one less than the size, directions from 0 to 3.
// 4294967297 is 2^32 + 1 and would become the valid width 1 if it were narrowed to 32 bits
// unchecked. Garbage passes its length of 12 because its first byte is a zero, which would
// otherwise end the string. Truncated loads because the half key "Wid" counts as no width at all.
INSTANTIATE_TEST_SUITE_P(
    Files, HeaderTest,
    ::testing::Values(HeaderCase{"NoVersion", "[ROOM]\nWidth=8\n", false},
                      HeaderCase{"VersionZero", Keys("0", ""), true},
                      HeaderCase{"VersionOne", Keys("1", ""), true},
                      HeaderCase{"VersionTwo", Keys("2", ""), false},
                      HeaderCase{"VersionMinusOne", Keys("-1", ""), false},
                      HeaderCase{"VersionLettersReadAsZero", Keys("abc", ""), true},
                      HeaderCase{"SectionInAnyCase", "[room]\nfileversion=1\n", true},
                      HeaderCase{"OtherSection", "[ROOMS]\nFileVersion=1\n", false},
                      HeaderCase{"WidthTwenty", Keys("1", "Width=20\n"), true},
                      HeaderCase{"WidthTwentyOne", Keys("1", "Width=21\n"), false},
                      HeaderCase{"WidthZero", Keys("1", "Width=0\n"), false},
                      HeaderCase{"DepthNegative", Keys("1", "Depth=-1\n"), false},
                      HeaderCase{"HeightZero", Keys("1", "Height=0\n"), false},
                      HeaderCase{"HeightTwenty", Keys("1", "Height=20\n"), true},
                      HeaderCase{"WidthWrapsPast32Bits", Keys("1", "Width=4294967297\n"), false},
                      HeaderCase{"WidthHuge", Keys("1", "Width=99999999999999999999999\n"), false},
                      HeaderCase{"PositionAtTheWidth", Keys("1", "Width=5\nRobikPosX=5\n"), false},
                      HeaderCase{"PositionInside", Keys("1", "Width=5\nRobikPosX=4\n"), true},
                      HeaderCase{"RowPositionAtTheDepth", Keys("1", "Depth=3\nRobikPosY=3\n"),
                                 false},
                      HeaderCase{"PositionNegative", Keys("1", "RobikPosY=-2\n"), false},
                      HeaderCase{"DirectionThree", Keys("1", "RobikDir=3\n"), true},
                      HeaderCase{"DirectionFour", Keys("1", "RobikDir=4\n"), false},
                      HeaderCase{"Empty", "", false},
                      HeaderCase{"Garbage", std::string("\x00\xff\x13[\n=\n]]]=\x01", 12), false},
                      HeaderCase{"Truncated", "[ROOM]\r\nFileVersion=1\r\nWid", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The room has its 8 x 8 = 64 cells even though no row is given.
TEST(RoomDefaultsTest, MissingKeysGiveTheDefaults) {
    const FileResult<RoomData> result = ParseRoom("[ROOM]\nFileVersion=1\n");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->width, 8);
    EXPECT_EQ(result->depth, 8);
    EXPECT_EQ(result->height, 8);
    EXPECT_EQ(result->robotX, 0);
    EXPECT_EQ(result->direction, 0);
    EXPECT_EQ(result->cells.size(), 64u);
}

struct Cell3 {
    int walls, bricks, mark;
    // EXPECT_EQ on two vectors of cells needs this comparison, and the operator<< below lets a
    // failure print the cells as numbers.
    bool operator==(const Cell3&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cell3& c) {
    return out << "(" << c.walls << "," << c.bricks << "," << c.mark << ")";
}

struct RowCase {
    const char* name;
    std::string row;
    std::vector<Cell3> cells;  // the three cells of the row after applying it, height 10
};

class RowTest : public ::testing::TestWithParam<RowCase> {};

// A wall takes the height of five bricks and is placed before the bricks. Under the height of 10,
// "1,7,0,0" keeps its wall and has room for 5 of the 7 bricks, while "3,0,0,0" keeps two walls and
// nothing more. Negative numbers and text without a leading number count as 0, and a mark other
// than 0 becomes 1.
TEST_P(RowTest, ReadsNumbersAfterCommasAndCutsUnderTheHeight) {
    UseRoomSettings(8, 8, 10);
    const FileResult<RoomData> result = ParseRoom(Header("YLine0=" + GetParam().row + "\r\n"));
    ASSERT_TRUE(result);
    CSceneGraphics g{appSettings()};
    // g gets no Init here, so ApplyRoom alone has to leave it with the 3 by 1 cells read below.
    ASSERT_TRUE(ApplyRoom(g, *result, appSettings()));
    std::vector<Cell3> cells;
    for (int x = 0; x < 3; ++x) {
        cells.push_back({g.GetWalls(x, 0), g.GetBricks(x, 0), g.GetMark(x, 0)});
    }
    EXPECT_EQ(cells, GetParam().cells);
}

// Of a row's value, 4095 characters are read. These zeros and a "1" just fit, giving one wall and
// losing the bricks after it. With one more zero the "1" is character 4096 and is lost, so the
// cell stays empty.
const std::string kZeros4094(4094, '0');

// The long rows are appended, not "1" + ...: GCC 12 at -O3 wrongly flags that with -Wrestrict.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowTest,
    ::testing::Values(
        RowCase{"Plain", "0,2,1,0,1,0,0,0,0,0,0,0", {{0, 2, 1}, {1, 0, 0}, {0, 0, 0}}},
        RowCase{"ThirdWallDoesNotFit", "3,0,0,0", {{2, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        RowCase{"BricksCutAfterWalls", "1,7,0,0", {{1, 5, 0}, {0, 0, 0}, {0, 0, 0}}},
        RowCase{"AnyMarkCounts", "0,0,5,0,0,0,-1,0", {{0, 0, 1}, {0, 0, 1}, {0, 0, 0}}},
        RowCase{"FourthNumberIgnored", "0,1,0,junk,0,2,0,99", {{0, 1, 0}, {0, 2, 0}, {0, 0, 0}}},
        RowCase{"Letters", "a,b,c,d,x1,2y,z,q", {{0, 0, 0}, {0, 2, 0}, {0, 0, 0}}},
        RowCase{"Huge",
                "99999999999,99999999999,1,0,0,99999999999999999999,0,0",
                {{2, 0, 1}, {0, 10, 0}, {0, 0, 0}}},
        RowCase{"Negative", "-5,-3,0,0,-2147483648,-1,0,0", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        RowCase{"SignsAndBlanks", " 1, +3,0,0,\t2,0,0,0", {{1, 3, 0}, {2, 0, 0}, {0, 0, 0}}},
        RowCase{"ShortRow", "0,2", {{0, 2, 0}, {0, 0, 0}, {0, 0, 0}}},
        RowCase{"Empty", "", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        RowCase{"TenThousandCommas",
                std::string("1").append(10000, ',') + "7",
                {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        RowCase{"LongestReadable", kZeros4094 + "1,3,0,0", {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        RowCase{"CutAtTheBuffer", kZeros4094 + "01,3,0,0", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        RowCase{"CellsPastTheBuffer",
                std::string("0,1,0,0,").append(4090, ' ') + "0,4,0,0",
                {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// YLine1 is left out. Rows are placed by the number in their key, so YLine2 must land in row 2 and
// not move up into the gap. Row 0 is 5 high from its single wall.
TEST(RoomRowsTest, AMissingRowLeavesItsCellsEmpty) {
    UseRoomSettings(8, 8, 10);
    const FileResult<RoomData> result =
        ParseRoom(Header("YLine0=1,0,0,0\r\nYLine2=0,3,0,0\r\n", 1, 3));
    ASSERT_TRUE(result);
    CSceneGraphics g{appSettings()};
    ASSERT_TRUE(ApplyRoom(g, *result, appSettings()));
    EXPECT_EQ(g.GetHeight(0, 0), 5);
    EXPECT_EQ(g.GetHeight(0, 1), 0);
    EXPECT_EQ(g.GetHeight(0, 2), 3);
}

struct SizesCase {
    int width, depth, height;
    bool differ;
};

class SizesDifferTest : public ::testing::TestWithParam<SizesCase> {};

TEST_P(SizesDifferTest, ComparesAllThreeSizesWithTheSettings) {
    UseRoomSettings(8, 8, 10);
    RoomData room;
    room.width = GetParam().width;
    room.depth = GetParam().depth;
    room.height = GetParam().height;
    EXPECT_EQ(SizesDiffer(room, appSettings()), GetParam().differ);
}

// The last case has height 16, which is the MaxZ that belongs to a height of 10. It would pass as
// equal if the height were compared with MaxZ directly.
INSTANTIATE_TEST_SUITE_P(Rooms, SizesDifferTest,
                         ::testing::Values(SizesCase{8, 8, 10, false}, SizesCase{10, 5, 10, true},
                                           SizesCase{8, 9, 10, true}, SizesCase{8, 8, 16, true}));

TEST(SampleRoomTest, TheSampleRoomLoads) {
    // ROBIK_TEST_DATA_DIR has to be a string literal, since it is joined to the path after it at
    // compile time.
    const FileResult<RoomData> result = LoadRoomFile(ROBIK_TEST_DATA_DIR "/world/sample.rrm");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->width, 8);
}

}  // namespace
