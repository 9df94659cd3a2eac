/*
 * Reads five text patterns from consecutive string resources and fills them with one cell's
 * figures to make a tooltip of four lines.
 */
#include "window/celltip.h"

#include <QStringList>

#include "base/resources.h"
#include "world/graphics.h"

CellTipTexts LoadCellTipTexts(const ResourceSource& source) {
    CellTipTexts texts;
    texts.place = source.String(kCellTipFirstString);
    texts.walls = source.String(kCellTipFirstString + 1);
    texts.bricks = source.String(kCellTipFirstString + 2);
    texts.marked = source.String(kCellTipFirstString + 3);
    texts.unmarked = source.String(kCellTipFirstString + 4);
    return texts;
}

QString CellTip(const CGraphics& world, QPoint cell, const CellTipTexts& texts) {
    const int x = cell.x();
    const int y = cell.y();
    // Checked before the getters below, so they are asked only about cells inside an existing
    // room.
    if (!world.HasRoom() || x < 0 || y < 0 || x >= world.Width() || y >= world.Depth()) {
        return {};
    }
    // Cells count from 0 but are shown from 1: cell (0, 2) reads as column 1, row 3.
    return QStringList{texts.place.arg(x + 1).arg(y + 1), texts.walls.arg(world.GetWalls(x, y)),
                       texts.bricks.arg(world.GetBricks(x, y)),
                       world.GetMark(x, y) != 0 ? texts.marked : texts.unmarked}
        .join(QLatin1Char('\n'));
}
