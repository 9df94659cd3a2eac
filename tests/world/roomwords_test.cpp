/*
 * Arranges small rooms cell by cell and compares the words made from them with the whole expected
 * Hungarian text, so a change in wording, order or punctuation fails. Each fixture writes the
 * process-wide settings first, then calls Init, and takes its texts from the resources. The
 * parameterised suite covers the sentences about Robik alone; the plain one covers the telling row
 * by row and the list of differing cells. Cells are arranged counting from 0 but told counting
 * from 1.
 */
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "base/resources.h"
#include "tests/world/roomtestutil.h"
#include "world/roomwords.h"

// The room told in words with the built-in Hungarian texts, as a screen reader reads it.
namespace {

// arrange runs after Init, on an empty room with Robik at (0, 0) facing 0, so a case sets up only
// what differs from that.
struct RobikCase {
    std::string name;
    std::function<void(CGraphics&)> arrange;
    QString expected;
};

class RoomWordsTest : public ::testing::TestWithParam<RobikCase> {
  protected:
    // g is a member, built before SetUp runs, so the sizes must be written before Init makes the
    // room. A failed assertion here skips the test body.
    void SetUp() override {
        UseRoomSettings(5, 4, 10, 2);
        ASSERT_EQ(g.Init(), 0);
    }
    CGraphics g{appSettings()};
    RoomWordsTexts texts = LoadRoomWordsTexts(resources());
};

// Writes the fields directly, so no stepping rule applies. Directions are 0 east, 1 south, 2 west
// and 3 north.
void Place(CGraphics& g, int x, int y, int direction) {
    g.robotX = x;
    g.robotY = y;
    g.direction = direction;
}

void Bricks(CGraphics& g, int x, int y, int count) {
    for (int i = 0; i < count; ++i) {
        g.AddBrick(x, y);
    }
}

TEST_P(RoomWordsTest, SaysWhereRobikStandsAndWhatIsAroundHim) {
    GetParam().arrange(g);
    EXPECT_EQ(DescribeRobik(g, texts).toStdString(), GetParam().expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Positions, RoomWordsTest,
    testing::Values(
        RobikCase{"FreshRoom", [](CGraphics&) {},
                  QStringLiteral("Robik helye: 1. oszlop, 1. sor. A padlón áll, kelet felé néz. "
                                 "Előtte üres a padló: tud lépni.")},
        RobikCase{"OnABrickBeforeTwoWithAMark",
                  [](CGraphics& g) {
                      // Robik is at height 1 and the front stack at 2: a rise of 1, below the jump
                      // limit of 2.
                      Bricks(g, 2, 1, 1);
                      Bricks(g, 3, 1, 2);
                      g.SetMark(2, 1, 1);
                      Place(g, 2, 1, 0);
                  },
                  QStringLiteral("Robik helye: 3. oszlop, 2. sor. 1 tégla magasan áll, kelet felé "
                                 "néz. Előtte 2 tégla: fel tud lépni. Alatta jel van.")},
        RobikCase{"FacingTheEdge", [](CGraphics& g) { Place(g, 0, 0, 3); },
                  QStringLiteral("Robik helye: 1. oszlop, 1. sor. A padlón áll, észak felé néz. "
                                 "Előtte a szoba széle van: nem tud lépni.")},
        RobikCase{"FacingAWall",
                  [](CGraphics& g) {
                      g.AddWall(1, 2);
                      Place(g, 1, 1, 1);
                  },
                  QStringLiteral("Robik helye: 2. oszlop, 2. sor. A padlón áll, dél felé néz. "
                                 "Előtte fal van: nem tud lépni.")},
        RobikCase{"BeforeAStackTooHigh",
                  [](CGraphics& g) {
                      // From the floor the rise is 2, which equals the limit and is therefore
                      // refused.
                      Bricks(g, 1, 3, 2);
                      Place(g, 2, 3, 2);
                  },
                  QStringLiteral("Robik helye: 3. oszlop, 4. sor. A padlón áll, nyugat felé néz. "
                                 "Előtte 2 tégla: túl magas, nem tud fellépni.")},
        RobikCase{"OnAHighStackBeforeALowerOne",
                  [](CGraphics& g) {
                      // The front is lower, 1 - 3 = -2, so the sentence speaks of stepping onto
                      // it, not up.
                      Bricks(g, 4, 0, 3);
                      Bricks(g, 3, 0, 1);
                      Place(g, 4, 0, 2);
                  },
                  QStringLiteral("Robik helye: 5. oszlop, 1. sor. 3 tégla magasan áll, nyugat felé "
                                 "néz. Előtte 1 tégla: rá tud lépni.")}),
    [](const testing::TestParamInfo<RobikCase>& info) { return info.param.name; });

class RoomRundownTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseRoomSettings(3, 2, 10, 2);
        ASSERT_EQ(g.Init(), 0);
    }
    CGraphics g{appSettings()};
    RoomWordsTexts texts = LoadRoomWordsTexts(resources());
};

TEST_F(RoomRundownTest, TellsEveryRowWithItsWallsBricksMarksAndRobik) {
    // The wall at (2, 0) is told as row 1, column 3. Cells with nothing in them are left out of
    // their row.
    g.AddWall(2, 0);
    Bricks(g, 0, 1, 1);
    g.SetMark(0, 1, 1);
    Place(g, 1, 1, 2);
    const QString expected = QStringLiteral(
        "A szoba 3 oszlop széles és 2 sor hosszú.\n"
        "Robik helye: 2. oszlop, 2. sor. A padlón áll, nyugat felé néz. "
        "Előtte 1 tégla: fel tud lépni.\n"
        "1. sor: 3. oszlop: fal.\n"
        "2. sor: 1. oszlop: 1 tégla, jel; 2. oszlop: Robik, nyugat felé néz.");
    EXPECT_EQ(DescribeRoom(g, texts).toStdString(), expected.toStdString());
}

TEST_F(RoomRundownTest, AGoalRoomLeavesRobikOutAndEmptyRowsSaySo) {
    // Robik still stands in the second row, yet with false that row is told as empty.
    Place(g, 1, 1, 0);
    EXPECT_EQ(DescribeRoom(g, texts, false).toStdString(),
              "A szoba 3 oszlop széles és 2 sor hosszú.\n1. sor: üres.\n2. sor: üres.");
}

TEST_F(RoomRundownTest, DifferencesNameTheCellsAsTheLabelsCountThem) {
    EXPECT_EQ(DescribeDifferences({}, texts), QStringLiteral("A szoba olyan, mint a cél."));
    EXPECT_EQ(DescribeDifferences({QPoint(0, 0), QPoint(2, 1)}, texts).toStdString(),
              "A cél szobától eltérő mezők: 1. oszlop, 1. sor; 3. oszlop, 2. sor.");
}

TEST_F(RoomRundownTest, EveryTextIsInBothSets) {
    // The ids are consecutive from the first one. The count is a literal here, so it has to follow
    // the range of texts.
    for (int id = kRoomWordsFirstString; id < kRoomWordsFirstString + 26; ++id) {
        EXPECT_FALSE(resources().String(id).isEmpty()) << id;
    }
}

}  // namespace
