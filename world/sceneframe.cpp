/*
 * Converts between room cells, cells of the turned view and scene pixels, and works out which
 * faces of a block are visible and which part of the scene has changed. ToView and FromView handle
 * the turn; the anchors then place each cell as a rhombus 64 pixels wide and 32 high, with 16
 * pixels per level. BuildScene sets the size and origin those formulas read, so it has to come
 * before them. Changes gather in dirtyRect in scene pixels until TakeDirtyRect hands them out,
 * shifted by the offsets of the latest Paint.
 */
#include <algorithm>

#include "world/graphics.h"
#include "world/robotfigure.h"

// The scene without its pixels: its size, where each cell lands in it, which faces of a block
// show, and the changed area the operations leave; the painting slots here paint nothing.

namespace {

constexpr int kCellHalfWidth = 32;
constexpr int kUnitHeight = 16;
constexpr int kTopFace = 4;
constexpr int kSideX = 2;
constexpr int kSideY = 1;

}  // namespace

// In a room 5 wide and 3 deep, turn 1 takes cell (4, 0) to view cell (2, 4): view x then runs over
// the depth and view y over the width.
QPoint CGraphics::ToView(int x, int y) const {
    switch (viewRotation) {
        case 1:
            return {depth - 1 - y, x};
        case 2:
            return {width - 1 - x, depth - 1 - y};
        case 3:
            return {y, width - 1 - x};
        default:
            return {x, y};
    }
}

// The exact inverse of ToView, so the two must change together: with the same room and turn, view
// cell (2, 4) gives back (4, 0). Nothing is clamped, and a view cell beyond the edge gives a cell
// outside the room, which VisibleFaces needs to end its search.
QPoint CGraphics::FromView(int viewX, int viewY) const {
    switch (viewRotation) {
        case 1:
            return {viewY, depth - 1 - viewX};
        case 2:
            return {width - 1 - viewX, depth - 1 - viewY};
        case 3:
            return {width - 1 - viewY, viewX};
        default:
            return {viewX, viewY};
    }
}

int CGraphics::AnchorX(int x, int y) const {
    if (viewRotation != 0) {
        const QPoint view = ToView(x, y);
        return (view.x() - view.y()) * kCellHalfWidth + originX;
    }
    return (x - y) * kCellHalfWidth + originX;
}

// One level up moves a block as far as one step in x or y moves it down, so (x + 1, y + 1, z + 2)
// has the same anchor as (x, y, z).
int CGraphics::AnchorY(int x, int y, int z) const {
    if (viewRotation != 0) {
        const QPoint view = ToView(x, y);
        return (view.x() + view.y() - z) * kUnitHeight + originY;
    }
    return (x + y - z) * kUnitHeight + originY;
}

QPoint CGraphics::CellAnchor(int x, int y, int z) const {
    return {AnchorX(x, y), AnchorY(x, y, z)};
}

bool CGraphics::ReachesInView(int viewX, int viewY, int z) const {
    const QPoint cell = FromView(viewX, viewY);
    return Reaches(cell.x(), cell.y(), z);
}

void CGraphics::SetViewRotation(int quarterTurns) {
    // The remainder of a negative number is negative in C++, hence the added 4: a turn of -1
    // becomes 3.
    const int turns = (quarterTurns % 4 + 4) % 4;
    if (turns == viewRotation) {
        return;
    }
    viewRotation = turns;
    // Depends on the turn just stored, so it must follow it. The scene's size needs no update,
    // because it uses only the sum of width and depth.
    originX = (ViewDepth() - 1) * kCellHalfWidth;
    ViewChanged();
}

void CGraphics::ViewChanged() {
    SetDirtyAll();
}

std::optional<QPoint> CGraphics::CellAtScenePoint(QPoint point) const {
    if (cells == nullptr) {
        return std::nullopt;
    }
    std::optional<QPoint> found;
    // In the painter's order, so the last column that covers the point is the one in front.
    for (int viewX = 0; viewX < ViewWidth(); ++viewX) {
        for (int viewY = 0; viewY < ViewDepth(); ++viewY) {
            const QPoint cell = FromView(viewX, viewY);
            const int left = (viewX - viewY) * kCellHalfWidth + originX;
            const int floorTop = (viewX + viewY) * kUnitHeight + originY;
            const int px = point.x() - left;
            const int py = point.y() - floorTop;
            // Both edge columns count, as the outline covers 65 pixels, from 0 to 64.
            if (px < 0 || px > 64) {
                continue;
            }
            // The column's outline: the top face raised by its stack above the floor's rhombus.
            const int rise = kUnitHeight * HeightAt(cell.x(), cell.y());
            // Twice the distance from the rhombus's middle line to its edge at this px: 0 at the
            // side corners, 32 in the middle. Both tests are doubled to stay in whole numbers. For
            // a stack of 2 the rise is 32, so px 32 accepts py from -32 to 32, and px 0 accepts
            // -16 to 16.
            const int slant = px <= 32 ? px : 64 - px;
            const bool below = 2 * py >= 32 - slant - 2 * rise;
            const bool above = 2 * py <= 32 + slant;
            if (below && above) {
                found = cell;
            }
        }
    }
    return found;
}

QRect CGraphics::RobotBox(int x, int y) const {
    const int top = AnchorY(x, y, HeightAt(x, y));
    return QRect(AnchorX(x, y), top - kFigureRise, 64, kFigureRise + 32);
}

// Takes the scene's full height, so the box holds for any height the stack had before or has after
// a change.
QRect CGraphics::ColumnBox(int x, int y) const {
    return QRect(AnchorX(x, y), 0, 65, sceneHeight);
}

// A room 5 wide, 3 deep and 4 levels high gives a scene of 257 by 193. Its origin y is 64, which
// leaves room for the levels above the farthest cell; the nearest floor cell (4, 2) starts at 160
// and ends at 192, the last row.
void CGraphics::BuildScene() {
    sceneWidth = (width + depth) * 32 + 1;
    sceneHeight = (width + depth + maxZ) * 16 + 1;
    originX = (ViewDepth() - 1) * 32;
    originY = maxZ * 16;
    SetDirtyAll();
}

int CGraphics::GetSceneWidth() const {
    return sceneWidth;
}

int CGraphics::GetSceneHeight() const {
    return sceneHeight;
}

// Returns the visible faces as a sum of the face bits, or 0 when a block in front hides the whole
// picture. With a neighbour at x + 1 and another block on top, 7 loses 2 and 4 and leaves 1.
int CGraphics::VisibleFaces(int x, int y, int z) const {
    if (viewRotation != 0) {
        // The neighbours that cover a block are those in front of it in the turned view.
        const QPoint view = ToView(x, y);
        for (int k = 1;; ++k) {
            const QPoint cell = FromView(view.x() + k, view.y() + k);
            if (!IsInside(cell.x(), cell.y(), z + 2 * k)) {
                break;
            }
            if (Reaches(cell.x(), cell.y(), z + 2 * k)) {
                return 0;
            }
        }
        int faces = kTopFace | kSideX | kSideY;
        if (ReachesInView(view.x() + 1, view.y(), z)) {
            faces &= ~kSideX;
        }
        if (ReachesInView(view.x(), view.y() + 1, z)) {
            faces &= ~kSideY;
        }
        if (Reaches(x, y, z + 1)) {
            faces &= ~kTopFace;
        }
        return faces;
    }
    // Steps along the line of sight: each of these positions shares the block's anchor, so a
    // single block there covers it completely.
    for (int k = 1; IsInside(x + k, y + k, z + 2 * k); ++k) {
        if (Reaches(x + k, y + k, z + 2 * k)) {
            return 0;
        }
    }
    int faces = kTopFace | kSideX | kSideY;
    if (Reaches(x + 1, y, z)) {
        faces &= ~kSideX;
    }
    if (Reaches(x, y + 1, z)) {
        faces &= ~kSideY;
    }
    if (Reaches(x, y, z + 1)) {
        faces &= ~kTopFace;
    }
    return faces;
}

void CGraphics::RedrawIfOn() {
    if (drawingOn == 1) {
        RedrawAll();
    }
}

void CGraphics::Refresh(const QRect& area) {
    RepaintArea(area);
    if (tracksChanges) {
        AddDirtyRect(area);
    }
}

// Right and bottom are kept as the first pixel past the area. The rectangle is not clipped to the
// scene.
void CGraphics::AddDirtyRect(const QRect& rect) {
    dirtyRect.left = std::min(dirtyRect.left, rect.x());
    dirtyRect.top = std::min(dirtyRect.top, rect.y());
    dirtyRect.right = std::max(dirtyRect.right, rect.x() + rect.width());
    dirtyRect.bottom = std::max(dirtyRect.bottom, rect.y() + rect.height());
}

void CGraphics::SetDirtyAll() {
    dirtyRect = {0, 0, sceneWidth, sceneHeight};
}

void CGraphics::ClearDirtyRect() {
    // Inside out on purpose: it counts as empty, and the minimum and maximum in AddDirtyRect then
    // take over the first rectangle unchanged.
    dirtyRect = {sceneWidth, sceneHeight, 0, 0};
}

std::optional<QRect> CGraphics::TakeDirtyRectLocal() {
    // While drawing is off the area is kept and goes on growing, so the first call after it is
    // switched on returns everything gathered meanwhile.
    if (dirtyRect.IsEmpty() || drawingOn != 1) {
        return std::nullopt;
    }
    const QRect rect(dirtyRect.left, dirtyRect.top, dirtyRect.right - dirtyRect.left,
                     dirtyRect.bottom - dirtyRect.top);
    ClearDirtyRect();
    return rect;
}

std::optional<QRect> CGraphics::TakeDirtyRect() {
    std::optional<QRect> rect = TakeDirtyRectLocal();
    if (rect) {
        rect->translate(blitOffsetX, blitOffsetY);
    }
    return rect;
}

void CGraphics::Paint(QPainter&, const QRect& client) {
    // Where the scene would go still counts: TakeDirtyRect hands out window coordinates.
    const int right = client.x() + client.width();
    const int bottom = client.y() + client.height();
    blitOffsetX = (right - sceneWidth) / 2;
    // A scene taller than the client keeps its bottom in sight and loses its top: 193 rows in 150
    // give -43, while in 300 they are centred at 53.
    blitOffsetY = bottom > sceneHeight ? (bottom - sceneHeight) / 2 : bottom - sceneHeight;
}

void CGraphics::ReleaseScene() {
    sceneReady = false;
    FreeCells();
}

void CGraphics::DrawMark(int, int) {}

void CGraphics::DrawRobot(int, int, int) {}

void CGraphics::DrawBox(int, int, const BoxOutline&) {}

void CGraphics::DrawWallBlock(int, int, int) {}

void CGraphics::DrawBrick(int, int, int) {}

void CGraphics::RedrawAll() {}

int CGraphics::SelectBrush(int) {
    return -1;
}

int CGraphics::SelectPen(int) {
    return -1;
}

void CGraphics::DeletePens() {}

void CGraphics::CreatePens() {}

void CGraphics::DrawRoom() {}

void CGraphics::PaintAt(QPainter&, int, int) {}

// With nothing painted here, Refresh only widens the dirty area.
void CGraphics::RepaintArea(const QRect&) {}
