/*
 * Turns the state of a room into sentences by reading it through CGraphics and filling the
 * templates of RoomWordsTexts. The description of the room can embed that of Robik and then goes
 * through the cells row by row; differences are told from a list of cells alone. Cells count from
 * 0 in the code and from 1 in the text.
 */
#include "world/roomwords.h"

#include <QStringList>

#include "base/resources.h"
#include "world/graphics.h"

namespace {

const QString& DirectionWord(const RoomWordsTexts& texts, int direction) {
    // The mask keeps the index within the four words for any value: 5 gives 1 and -1 gives 3.
    return texts.directions[static_cast<std::size_t>(direction & 3)];
}

QString Ahead(const CGraphics& world, const RoomWordsTexts& texts) {
    // The order of the tests matters: the edge comes first because beyond it there is no cell to
    // ask about, and a wall comes before the climbing test so that it is not told as a pile of
    // bricks.
    if (!world.IsFrontInside()) {
        return texts.aheadEdge;
    }
    const int x = world.FrontX();
    const int y = world.FrontY();
    if (world.GetWalls(x, y) > 0) {
        return texts.aheadWall;
    }
    const int bricks = world.GetBricks(x, y);
    if (!world.CanStep()) {
        return texts.aheadTooHigh.arg(bricks);
    }
    if (bricks == 0) {
        return texts.aheadFloor;
    }
    // From a height of 2, a reachable pile of 3 reads as a step up, a pile of 2 or 1 as a step on.
    const bool higher = bricks > world.GetHeight(world.robotX, world.robotY);
    return (higher ? texts.aheadStepUp : texts.aheadStepOn).arg(bricks);
}

}  // namespace

QString DescribeRobik(const CGraphics& world, const RoomWordsTexts& texts) {
    if (!world.HasRoom()) {
        return {};
    }
    const int column = world.robotX + 1;
    const int row = world.robotY + 1;
    const int height = world.GetHeight(world.robotX, world.robotY);
    const QString& facing = DirectionWord(texts, world.direction);
    QStringList sentences;
    // One arg call with several values fills the places in a single pass, so a percent sign inside
    // the direction word is not taken for a place.
    sentences << (height == 0
                      ? texts.standsOnFloor.arg(QString::number(column), QString::number(row),
                                                facing)
                      : texts.standsOnBricks.arg(QString::number(column), QString::number(row),
                                                 QString::number(height), facing));
    sentences << Ahead(world, texts);
    if (world.IsMarkHere() != 0) {
        sentences << texts.markUnder;
    }
    return sentences.join(QLatin1Char(' '));
}

QString DescribeRoom(const CGraphics& world, const RoomWordsTexts& texts, bool withRobot) {
    if (!world.HasRoom()) {
        return {};
    }
    QStringList lines;
    lines << texts.roomSize.arg(world.Width()).arg(world.Depth());
    if (withRobot) {
        lines << DescribeRobik(world, texts);
    }
    for (int y = 0; y < world.Depth(); ++y) {
        QStringList cells;
        for (int x = 0; x < world.Width(); ++x) {
            // A cell without things adds no entry, so a row lists its occupied cells only, or
            // reads rowEmpty when it has none.
            QStringList things;
            if (world.GetWalls(x, y) > 0) {
                things << texts.wall;
            }
            if (world.GetBricks(x, y) > 0) {
                things << texts.bricks.arg(world.GetBricks(x, y));
            }
            if (world.GetMark(x, y) != 0) {
                things << texts.mark;
            }
            if (withRobot && x == world.robotX && y == world.robotY) {
                things << texts.robot.arg(DirectionWord(texts, world.direction));
            }
            if (!things.isEmpty()) {
                cells << texts.cell.arg(QString::number(x + 1), things.join(texts.thingSeparator));
            }
        }
        lines << texts.rowHeading.arg(
            QString::number(y + 1),
            cells.isEmpty() ? texts.rowEmpty : cells.join(texts.listSeparator));
    }
    return lines.join(QLatin1Char('\n'));
}

QString DescribeDifferences(const std::vector<QPoint>& cells, const RoomWordsTexts& texts) {
    if (cells.empty()) {
        return texts.sameAsGoal;
    }
    QStringList places;
    for (const QPoint& cell : cells) {
        places << texts.cellAt.arg(cell.x() + 1).arg(cell.y() + 1);
    }
    return texts.cellsDiffer.arg(places.join(texts.listSeparator));
}

RoomWordsTexts LoadRoomWordsTexts(const ResourceSource& source) {
    RoomWordsTexts texts;
    texts.standsOnFloor = source.String(kRoomWordsFirstString);
    texts.standsOnBricks = source.String(kRoomWordsFirstString + 1);
    // The directions are strings 602 to 605, after the two standing sentences at 600 and 601.
    for (int direction = 0; direction < 4; ++direction) {
        texts.directions[static_cast<std::size_t>(direction)] =
            source.String(kRoomWordsFirstString + 2 + direction);
    }
    // The rest are strings 606 to 625, numbered by their order in the list below: an entry
    // inserted there shifts the numbers of those after it.
    int id = kRoomWordsFirstString + 6;
    for (QString* text :
         {&texts.aheadEdge,   &texts.aheadWall,    &texts.aheadFloor, &texts.aheadStepUp,
          &texts.aheadStepOn, &texts.aheadTooHigh, &texts.markUnder,  &texts.roomSize,
          &texts.rowHeading,  &texts.rowEmpty,     &texts.cell,       &texts.bricks,
          &texts.wall,        &texts.mark,         &texts.robot,      &texts.listSeparator,
          &texts.cellsDiffer, &texts.cellAt,       &texts.sameAsGoal, &texts.thingSeparator}) {
        *text = source.String(id++);
    }
    return texts;
}
