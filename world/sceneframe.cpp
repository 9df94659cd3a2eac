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

int CGraphics::AnchorX(int x, int y) const {
    return (x - y) * kCellHalfWidth + originX;
}

int CGraphics::AnchorY(int x, int y, int z) const {
    return (x + y - z) * kUnitHeight + originY;
}

QRect CGraphics::RobotBox(int x, int y) const {
    const int top = AnchorY(x, y, HeightAt(x, y));
    return QRect(AnchorX(x, y), top - kFigureRise, 64, kFigureRise + 32);
}

QRect CGraphics::ColumnBox(int x, int y) const {
    return QRect(AnchorX(x, y), 0, 65, sceneHeight);
}

void CGraphics::BuildScene() {
    sceneWidth = (width + depth) * 32 + 1;
    sceneHeight = (width + depth + maxZ) * 16 + 1;
    originX = (depth - 1) * 32;
    originY = maxZ * 16;
    SetDirtyAll();
}

int CGraphics::GetSceneWidth() const {
    return sceneWidth;
}

int CGraphics::GetSceneHeight() const {
    return sceneHeight;
}

int CGraphics::VisibleFaces(int x, int y, int z) const {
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
    dirtyRect = {sceneWidth, sceneHeight, 0, 0};
}

std::optional<QRect> CGraphics::TakeDirtyRectLocal() {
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

void CGraphics::RepaintArea(const QRect&) {}
