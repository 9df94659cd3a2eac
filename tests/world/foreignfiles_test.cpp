/*
 * Feeds hand-built byte strings and files to the readers of .rum rooms and .pro projects, and
 * checks either the data or the number of the refusal message. Small builders put together
 * headers, cells and program sections, so that a case can cut, lengthen or distort a single part.
 * Exported rooms are compared byte for byte, read back into a second room, and cut short by a size
 * limit. The last part turns program sections into text, keeping the lines read before the data
 * ends. Tests that build a CGraphics change the shared settings, and hold a ScopedAppSettings
 * while they do.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "base/filereader.h"
#include "tests/childprocess.h"
#include "tests/scopedsettings.h"
#include "tests/world/roomtestutil.h"
#include "world/files/projectfile.h"
#include "world/files/rumfile.h"

namespace {

// Low byte first: 266 becomes 0A 01. Only the lowest 16 bits are stored, so 65535 is the largest
// size a case can give.
std::string Word(int value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// A .rum file: the header and `cells` (three bytes each) as given.
std::string Rum(int height, int depth, int width, const std::string& cells) {
    return Word(height) + Word(depth) + Word(width) + cells;
}

std::string EmptyCells(int width, int depth) {
    return std::string(3 * static_cast<std::size_t>(width) * depth, '\0');
}

// A .pro file: the header, the cells, then the program section.
std::string Pro(int height, int depth, int width, int x, int y, int code, const std::string& cells,
                const std::string& program = "") {
    // The header takes 15 bytes: three sizes, four bytes the reader passes over, the position and
    // the direction code. The position is stored counting from one, so x = 1 means column 0.
    return Word(height) + Word(depth) + Word(width) + "skip" + Word(x) + Word(y) +
           static_cast<char>(code) + cells + program;
}

// One block of a program section: n, n + 1 skipped bytes, the lines with their lengths.
std::string Block(const std::vector<std::string>& lines, int n = 0) {
    // Even n = 0 is followed by one skipped byte. Block({"A", "B"}) is therefore 2 + 1 + 2 + 3 + 3
    // = 11 bytes long, which the cut-off cases below rely on.
    std::string block = Word(n) + std::string(static_cast<std::size_t>(n) + 1, '#');
    block += Word(static_cast<int>(lines.size()));
    for (const std::string& line : lines) {
        block += Word(static_cast<int>(line.size())) + line;
    }
    return block;
}

// RoomData keeps its cells row by row, y outer and x inner, while the files run x outer and y
// inner. Offsets into file bytes must not be computed with this formula.
const RoomCell& CellAt(const RoomData& room, int x, int y) {
    return room.cells[static_cast<std::size_t>(y) * room.width + x];
}

// ---- .rum files -----------------------------------------------------------------------------

struct RumCase {
    const char* name;
    std::string bytes;
    int refusedText;  // 0 when read
};

class RumFileCases : public ::testing::TestWithParam<RumCase> {};

TEST_P(RumFileCases, ReadOrRefusedWithItsMessage) {
    const RumCase& c = GetParam();
    const FileResult<RoomData> result = ParseRum(c.bytes);
    // An ASSERT, because the lines below read either the error or the value, and only one of them
    // exists.
    ASSERT_EQ(static_cast<bool>(result), c.refusedText == 0);
    if (!result) {
        EXPECT_EQ(result.error().message, c.refusedText);
        return;
    }
    EXPECT_EQ(result->cells.size(), static_cast<std::size_t>(result->width) * result->depth);
    // A .rum file has no place for Robik, so each room read from one starts him at (0, 0) in
    // direction 0.
    EXPECT_EQ(result->robotX, 0);
    EXPECT_EQ(result->robotY, 0);
    EXPECT_EQ(result->direction, 0);
}

// 154 answers a length that does not match the header, 176 a size outside 1 to 20. The length is
// judged first: 65535 x 65535 with no cells gives 154, while a zero width with no cells has the
// right length and gives 176. A height of 266 would pass for 10 if only its low byte were read.
INSTANTIATE_TEST_SUITE_P(
    ForeignFiles, RumFileCases,
    ::testing::Values(RumCase{"EightByEightOfHeightTen", Rum(10, 8, 8, EmptyCells(8, 8)), 0},
                      RumCase{"LargestRoom", Rum(20, 20, 20, EmptyCells(20, 20)), 0},
                      RumCase{"SmallestRoom", Rum(1, 1, 1, EmptyCells(1, 1)), 0},
                      RumCase{"Empty", "", 154},
                      RumCase{"HeaderCutShort", std::string(5, '\1'), 154},
                      RumCase{"OneByteTooLong", Rum(10, 8, 8, EmptyCells(8, 8) + "x"), 154},
                      RumCase{"OneByteTooShort", Rum(10, 8, 8, EmptyCells(8, 8).substr(1)), 154},
                      RumCase{"SizesThatOverflowThirtyTwoBits", Rum(10, 65535, 65535, ""), 154},
                      RumCase{"NoCellsForAZeroWidth", Rum(10, 8, 0, ""), 176},
                      RumCase{"ZeroDepth", Rum(10, 0, 8, ""), 176},
                      RumCase{"ZeroHeight", Rum(0, 8, 8, EmptyCells(8, 8)), 176},
                      RumCase{"HeightTwentyOne", Rum(21, 8, 8, EmptyCells(8, 8)), 176},
                      RumCase{"WidthTwentyOne", Rum(10, 1, 21, EmptyCells(21, 1)), 176},
                      RumCase{"HeightAboveTheLowByte", Rum(256 + 10, 8, 8, EmptyCells(8, 8)), 176}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ForeignFiles, RumCellsRunXOuterYInnerAsBricksWallsMark) {
    // Cells of a 2 x 3 room in file order: (0,0) (0,1) (0,2) (1,0) (1,1) (1,2).
    const std::string cells = std::string("\x01\x00\x00", 3) + std::string("\x02\x00\x07", 3) +
                              std::string("\x00\x01\x00", 3) + std::string("\x03\x00\x01", 3) +
                              std::string("\x00\x00\x00", 3) + std::string("\xFF\x02\xFF", 3);
    const FileResult<RoomData> result = ParseRum(Rum(10, 3, 2, cells));
    ASSERT_TRUE(result);
    const RoomData& room = *result;
    EXPECT_EQ(room.width, 2);
    EXPECT_EQ(room.depth, 3);
    EXPECT_EQ(room.height, 10);
    EXPECT_EQ(CellAt(room, 0, 0).bricks, 1);
    EXPECT_EQ(CellAt(room, 0, 1).bricks, 2);
    EXPECT_EQ(CellAt(room, 0, 1).mark, 1) << "any mark byte but 0 marks the cell";
    EXPECT_EQ(CellAt(room, 0, 2).walls, 1);
    EXPECT_EQ(CellAt(room, 1, 0).bricks, 3);
    EXPECT_EQ(CellAt(room, 1, 0).mark, 1);
    EXPECT_EQ(CellAt(room, 1, 1).bricks, 0);
    // The parser keeps 255 bricks although the room is only 10 high. The count is cut to the
    // height later, when ApplyRoom() builds the room.
    EXPECT_EQ(CellAt(room, 1, 2).bricks, 255);
    EXPECT_EQ(CellAt(room, 1, 2).walls, 2);
}

// A wall takes five units of height and is placed before the bricks. Under a height of 10, three
// walls become two; one wall with seven bricks keeps the wall and the five bricks that fit above
// it; 255 bricks become ten.
TEST(ForeignFiles, WhatDoesNotFitUnderTheHeightIsDropped) {
    const ScopedAppSettings scoped;
    UseRoomSettings(8, 8, 10);
    const std::string cells = std::string("\x00\x03\x00", 3) + std::string("\x07\x01\x00", 3) +
                              std::string("\xFF\x00\x01", 3);
    const FileResult<RoomData> result = ParseRum(Rum(10, 1, 3, cells));
    ASSERT_TRUE(result);
    CGraphics g{appSettings()};
    ASSERT_TRUE(ApplyRoom(g, *result, appSettings()));
    EXPECT_EQ(g.GetWalls(0, 0), 2);
    EXPECT_EQ(g.GetBricks(0, 0), 0);
    EXPECT_EQ(g.GetWalls(1, 0), 1);
    EXPECT_EQ(g.GetBricks(1, 0), 5);
    EXPECT_EQ(g.GetBricks(2, 0), 10);
    EXPECT_EQ(g.GetMark(2, 0), 1);
}

TEST(ForeignFiles, TheDefaultRoomExportsByteForByte) {
    const ScopedAppSettings scoped;
    UseRoomSettings(8, 8, 10);
    CGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    const std::string empty = BuildRumBytes(g);
    EXPECT_EQ(empty, std::string("\x0A\x00\x08\x00\x08\x00", 6) + EmptyCells(8, 8));
    // 6 header bytes and 3 for each of the 64 cells.
    EXPECT_EQ(empty.size(), 198u);

    g.AddBrick(1, 0);
    g.AddBrick(1, 0);
    g.AddWall(0, 7);
    g.SetMark(7, 6, 1);
    std::string expected = empty;
    // A cell starts at 6 + 3 * (x * depth + y), with bricks, walls and mark at offsets 0, 1 and 2.
    // For (1, 0) this gives byte 30, for the walls of (0, 7) byte 28, and for the mark of (7, 6)
    // byte 194.
    expected[6 + 3 * (1 * 8 + 0)] = 2;      // bricks of (1, 0)
    expected[6 + 3 * (0 * 8 + 7) + 1] = 1;  // walls of (0, 7)
    expected[6 + 3 * (7 * 8 + 6) + 2] = 1;  // mark of (7, 6)
    EXPECT_EQ(BuildRumBytes(g), expected);
}

TEST(ForeignFiles, AnExportedRoomImportsBackWithRobikAtTheStart) {
    const ScopedAppSettings scoped;
    // Width, depth and height all differ, so mixing up two of them on the way out or in would
    // show.
    UseRoomSettings(7, 4, 12);
    CGraphics saved{appSettings()};
    ASSERT_EQ(saved.Init(), 0);
    FillRandomStacks(saved, 7, 12);
    // Robik is moved away from the start on purpose: the export cannot hold his place, and the
    // import must not bring it back.
    saved.robotX = 3;
    saved.robotY = 2;
    saved.direction = 2;
    QTemporaryDir dir;
    const QString path = dir.filePath("room.rum");
    ASSERT_TRUE(ExportRumFile(saved, path));

    // Back to other sizes before loading, so that the 7 x 4 x 12 checked below can only have come
    // from the file.
    UseRoomSettings(8, 8, 10);
    const FileResult<RoomData> loaded = LoadRumFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(SizesDiffer(*loaded, appSettings()));
    CGraphics g{appSettings()};
    ASSERT_EQ(g.Init(), 0);
    ASSERT_TRUE(ApplyRoom(g, *loaded, appSettings()));
    EXPECT_EQ(g.Width(), 7);
    EXPECT_EQ(g.Depth(), 4);
    EXPECT_EQ(g.MaxHeight(), 12);
    EXPECT_EQ(g.robotX, 0);
    EXPECT_EQ(g.robotY, 0);
    EXPECT_EQ(g.direction, 0);
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(g.GetWalls(x, y), saved.GetWalls(x, y)) << x << "," << y;
            EXPECT_EQ(g.GetBricks(x, y), saved.GetBricks(x, y)) << x << "," << y;
            EXPECT_EQ(g.GetMark(x, y), saved.GetMark(x, y)) << x << "," << y;
        }
    }
}

TEST(ForeignFiles, AnExportCutOffByAFullDiskKeepsTheOldFile) {
    const ScopedAppSettings scoped;
    UseRoomSettings(20, 20, 20);
    CGraphics big{appSettings()};
    ASSERT_EQ(big.Init(), 0);
    QTemporaryDir dir;
    const QString path = dir.filePath("room.rum");
    // A valid room of 9 bytes, small enough to be told at once from any part of the new export.
    const std::string old = Rum(10, 1, 1, EmptyCells(1, 1));
    {
        // The inner scope closes the file, so the old bytes are on disk before the export starts.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old.data(), static_cast<qint64>(old.size()));
    }
    // The 1206 bytes of a 20 x 20 room do not fit under a limit of 1024.
    const FileResult<void> written =
        WriteInLimitedChild(1024, [&] { return ExportRumFile(big, path); });
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().detail.isEmpty());
    const FileResult<std::string> kept = ReadFileBytes(path);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, old);
}

TEST(ForeignFiles, AFileThatCannotBeReadSaysWhy) {
    QTemporaryDir dir;
    const FileResult<RoomData> missing = LoadRumFile(dir.filePath("missing.rum"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, kFileCannotOpenCaption);
    EXPECT_FALSE(missing.error().detail.isEmpty());
    // A folder exists but cannot be read as a file, and must give the same caption as a missing
    // file.
    const FileResult<ProjectData> folder = LoadProjectFile(dir.path(), ProjectParts{true, true});
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().message, kFileCannotOpenCaption);
    EXPECT_FALSE(folder.error().detail.isEmpty());
}

// ---- .pro files -----------------------------------------------------------------------------

struct ProjectCase {
    const char* name;
    std::string bytes;
    ProjectParts parts;
    int refusedText;  // 0 when read
    bool hasRoom;
    bool hasProgram;
};

class ProjectFileCases : public ::testing::TestWithParam<ProjectCase> {};

TEST_P(ProjectFileCases, ChosenPartsReadOrRefused) {
    const ProjectCase& c = GetParam();
    const FileResult<ProjectData> result = ParseProject(c.bytes, c.parts);
    ASSERT_EQ(static_cast<bool>(result), c.refusedText == 0);
    if (!result) {
        EXPECT_EQ(result.error().message, c.refusedText);
        return;
    }
    // A part is absent either because it was not asked for or because the file has none: with both
    // parts wanted and no program section, the room alone is still a success.
    EXPECT_EQ(result->room.has_value(), c.hasRoom);
    EXPECT_EQ(result->program.has_value(), c.hasProgram);
}

const ProjectParts kRoom{true, false};
const ProjectParts kProgram{false, true};
const ProjectParts kBoth{true, true};
const std::string kCells = EmptyCells(8, 8);
const std::string kSection = Block({"A"});

// Positions count from one, so 1 to 8 are valid in a room of width 8, and 0 and 9 give 176. A bad
// room refuses the whole file when the room is wanted, even if the program could be read. With
// only the program wanted, a bad position does no harm, and a file that ends before the section
// could start is read without error and without a program.
INSTANTIATE_TEST_SUITE_P(
    ForeignFiles, ProjectFileCases,
    ::testing::Values(
        ProjectCase{"RoomAndProgram", Pro(10, 8, 8, 1, 1, 1, kCells, kSection), kBoth, 0, true,
                    true},
        ProjectCase{"RoomOnly", Pro(10, 8, 8, 1, 1, 1, kCells, kSection), kRoom, 0, true, false},
        ProjectCase{"ProgramOnly", Pro(10, 8, 8, 1, 1, 1, kCells, kSection), kProgram, 0, false,
                    true},
        ProjectCase{"NoProgramSection", Pro(10, 8, 8, 1, 1, 1, kCells), kBoth, 0, true, false},
        ProjectCase{"RobikAtTheFarCorner", Pro(10, 8, 8, 8, 8, 1, kCells), kRoom, 0, true, false},
        ProjectCase{"StoredXZero", Pro(10, 8, 8, 0, 1, 1, kCells, kSection), kBoth, 176, false,
                    false},
        ProjectCase{"StoredXZeroProgramOnly", Pro(10, 8, 8, 0, 1, 1, kCells, kSection), kProgram, 0,
                    false, true},
        ProjectCase{"XPastTheWidth", Pro(10, 8, 8, 9, 1, 1, kCells), kRoom, 176, false, false},
        ProjectCase{"StoredYZero", Pro(10, 8, 8, 1, 0, 1, kCells), kRoom, 176, false, false},
        ProjectCase{"YPastTheDepth", Pro(10, 8, 8, 1, 9, 1, kCells), kRoom, 176, false, false},
        ProjectCase{"WidthTwentyOne", Pro(10, 1, 21, 1, 1, 1, EmptyCells(21, 1)), kRoom, 176, false,
                    false},
        ProjectCase{"ZeroHeight", Pro(0, 8, 8, 1, 1, 1, kCells), kRoom, 176, false, false},
        ProjectCase{"CellsCutShort", Pro(10, 8, 8, 1, 1, 1, kCells.substr(1)), kBoth, 154, false,
                    false},
        ProjectCase{"CellsCutShortProgramOnly", Pro(10, 8, 8, 1, 1, 1, kCells.substr(1)), kProgram,
                    0, false, false},
        ProjectCase{"HeaderCutShort", std::string(14, '\1'), kRoom, 154, false, false},
        ProjectCase{"HeaderCutShortProgramOnly", std::string(14, '\1'), kProgram, 0, false, false},
        ProjectCase{"HugeSizesProgramOnly", Pro(10, 65535, 65535, 1, 1, 1, "", kSection), kProgram,
                    0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ForeignFiles, ProjectRoomTakesPositionDirectionAndCells) {
    std::string cells = EmptyCells(3, 2);
    // In file order, cell (2, 1) of a room of depth 2 comes after 2 * 2 + 1 = 5 others, so its
    // bricks are at byte 15.
    cells[3 * (2 * 2 + 1)] = 4;  // bricks of (2, 1)
    const FileResult<ProjectData> result =
        ParseProject(Pro(10, 2, 3, 3, 2, 0, cells, Block({"x"})), ProjectParts{true, false});
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->room);
    const RoomData& room = *result->room;
    // Stored as 3 and 2, counting from one.
    EXPECT_EQ(room.robotX, 2);
    EXPECT_EQ(room.robotY, 1);
    EXPECT_EQ(room.direction, 1) << "code 0 faces +y";
    EXPECT_EQ(CellAt(room, 2, 1).bricks, 4);
}

TEST(ForeignFiles, OnlyTheTwoLowestBitsOfTheDirectionCodeCount) {
    // The two lowest bits map 0, 1, 2, 3 to 1, 0, 3, 2, which is the same as flipping the lowest
    // bit. 5 ends in 01 and gives 0; 0xFE ends in 10 and gives 3.
    const std::vector<std::pair<int, int>> codes = {{0, 1}, {1, 0}, {2, 3},    {3, 2},
                                                    {5, 0}, {4, 1}, {0xFE, 3}, {0xFF, 2}};
    for (const auto& [code, direction] : codes) {
        EXPECT_EQ(DirectionFromCode(code), direction) << code;
        // The code goes through a whole file as well, so the byte's place in the header is checked
        // along with the mapping.
        const FileResult<ProjectData> result =
            ParseProject(Pro(10, 8, 8, 1, 1, code, kCells), kRoom);
        ASSERT_TRUE(result && result->room) << code;
        EXPECT_EQ(result->room->direction, direction) << code;
    }
}

// ---- The program section ---------------------------------------------------------------------

struct ConversionCase {
    const char* name;
    std::string section;
    std::string text;
};

class ProgramConversionCases : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ProgramConversionCases, GivesTheLinesReadBeforeTheEndOfTheData) {
    EXPECT_EQ(ConvertProgramSection(GetParam().section), GetParam().text);
}

// Two blocks of 11 bytes each; the second has n = 3 and so four skipped bytes. The cuts below are
// counted from the end of the first.
const std::string kTwoBlocks = Block({"A", "B"}) + Block({"C"}, 3);

// Each line read gets a CRLF, and two empty lines part a block from the one before it. Those
// appear only once the later block's number of lines has been read: cuts 1, 4 and 7 bytes into the
// second block fall in its count, its skipped bytes and its number of lines, and leave just A and
// B. A line that claims 500 bytes keeps the four that are there. In the nine bytes of
// CutInALineLength, A ends at byte 8 and only half of B's length follows.
INSTANTIATE_TEST_SUITE_P(
    ForeignFiles, ProgramConversionCases,
    ::testing::Values(
        ConversionCase{"Empty", "", ""},
        ConversionCase{"TwoBlocksWithTwoEmptyLinesBetween", kTwoBlocks, "A\r\nB\r\n\r\n\r\nC\r\n"},
        ConversionCase{"ALineEndsAtItsFirstZeroByte", Block({std::string("AB\0CD", 5), "E"}),
                       "AB\r\nE\r\n"},
        ConversionCase{"AnEmptyLine", Block({"", "X"}), "\r\nX\r\n"},
        ConversionCase{"ABlockWithoutLines", Block({}) + Block({"X"}), "\r\n\r\nX\r\n"},
        ConversionCase{"BytesTakenAsTheyAre", Block({"\xE1rv\xED\xA0z"}), "\xE1rv\xED\xA0z\r\n"},
        // Cut off at each place of the second block: its count, its skipped bytes, its number
        // of lines, a line length, a line.
        ConversionCase{"CutInTheCount", kTwoBlocks.substr(0, Block({"A", "B"}).size() + 1),
                       "A\r\nB\r\n"},
        ConversionCase{"CutInTheSkippedBytes", kTwoBlocks.substr(0, Block({"A", "B"}).size() + 4),
                       "A\r\nB\r\n"},
        ConversionCase{"CutInTheNumberOfLines", kTwoBlocks.substr(0, Block({"A", "B"}).size() + 7),
                       "A\r\nB\r\n"},
        ConversionCase{"CutInALineLength", Block({"A", "B"}).substr(0, 9), "A\r\n"},
        ConversionCase{"ALineReachingPastTheEnd",
                       Block({"A"}) + Word(0) + "#" + Word(1) + Word(500) + "PART",
                       "A\r\n\r\n\r\nPART\r\n"},
        ConversionCase{"MoreLinesCountedThanThere", Word(0) + "#" + Word(65535) + Word(1) + "Z",
                       "Z\r\n"},
        ConversionCase{"ASkipReachingPastTheEnd", Word(65535) + "only a little", ""},
        ConversionCase{"OneStrayByte", "\x05", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ForeignFiles, TheProgramSectionStartsAfterTheCellsAlsoWithoutTheRoom) {
    // The position 0, 0 would refuse the room, but only the program is asked for. The sizes are
    // still needed to find it: the section starts at 15 + 3 * 3 * 2 = 33.
    const std::string bytes = Pro(10, 2, 3, 0, 0, 0, EmptyCells(3, 2), kTwoBlocks);
    const FileResult<ProjectData> result = ParseProject(bytes, kProgram);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->program);
    EXPECT_EQ(*result->program, "A\r\nB\r\n\r\n\r\nC\r\n");
}

}  // namespace
