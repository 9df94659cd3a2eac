#pragma once

#include <QPoint>
#include <QString>
#include <array>
#include <vector>

class CGraphics;
class ResourceSource;

// The texts of the room in words are the strings from this number on, in the order of the fields.
inline constexpr int kRoomWordsFirstString = 600;

// The sentences that tell a room in words, handed in from the numbered resources; each %1, %2 …
// is filled with QString::arg.
struct RoomWordsTexts {
    QString standsOnFloor;              // %1 column, %2 row, %3 direction
    QString standsOnBricks;             // %1 column, %2 row, %3 bricks under him, %4 direction
    std::array<QString, 4> directions;  // by direction 0..3
    QString aheadEdge;
    QString aheadWall;
    QString aheadFloor;    // the cell in front is empty and he can step there
    QString aheadStepUp;   // %1 bricks, higher than his own cell, reachable
    QString aheadStepOn;   // %1 bricks, not higher than his own cell
    QString aheadTooHigh;  // %1 bricks, too high to climb
    QString markUnder;
    QString roomSize;    // %1 columns, %2 rows
    QString rowHeading;  // %1 row: %2 its cells
    QString rowEmpty;
    QString cell;    // %1 column: %2 what is there
    QString bricks;  // %1 bricks
    QString wall;
    QString mark;
    QString robot;          // %1 direction
    QString listSeparator;  // between cells
    QString cellsDiffer;    // %1 the cells
    QString cellAt;         // %1 column, %2 row
    QString sameAsGoal;
    QString thingSeparator;  // between the things of one cell
};

// Where Robik stands, which way he faces, what lies in front of him and under him.
QString DescribeRobik(const CGraphics& world, const RoomWordsTexts& texts);

// The whole room row by row: walls, bricks and marks of every cell that has any, and where Robik
// stands; withRobot false leaves him out (a goal room has no Robik of its own).
QString DescribeRoom(const CGraphics& world, const RoomWordsTexts& texts, bool withRobot = true);

// Which cells (counted from 0) differ from the goal, with the column and row the labels show.
QString DescribeDifferences(const std::vector<QPoint>& cells, const RoomWordsTexts& texts);

// The texts in the order of their strings, from the resources in use.
RoomWordsTexts LoadRoomWordsTexts(const ResourceSource& source);
