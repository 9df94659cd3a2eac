#pragma once

#include <QPoint>
#include <QString>

class CGraphics;
class ResourceSource;

// The texts of the room view's tooltip for one cell, from the numbered resources.
struct CellTipTexts {
    QString place;   // %1 column, %2 row (counted from 1)
    QString walls;   // %1 wall blocks
    QString bricks;  // %1 bricks
    QString marked;
    QString unmarked;
};

// The tooltip's texts are the strings from this number on, in the order of the fields.
inline constexpr int kCellTipFirstString = 690;

CellTipTexts LoadCellTipTexts(const ResourceSource& source);

// The cell (x, y counted from 0) in lines: where it is, its wall blocks, bricks and mark; empty
// for a cell outside the room.
QString CellTip(const CGraphics& world, QPoint cell, const CellTipTexts& texts);
