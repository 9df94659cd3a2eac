#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

#include "app/appsettings.h"
#include "world/graphics.h"
#include "world/robotfigure.h"

namespace {

constexpr int kWallUnits = 5;
constexpr int kCellHalfWidth = 32;
constexpr int kUnitHeight = 16;
constexpr int kTopFace = 4;
constexpr int kSideX = 2;
constexpr int kSideY = 1;
constexpr int kLimbPen = 5;
// A one-pixel pen may touch the pixel just outside a block's outline; the limb pen reaches two.
constexpr int kPenReach = 2;

constexpr QPoint kTopFaceOutline[] = {{32, 0}, {64, 16}, {32, 32}, {0, 16}};
constexpr QPoint kBrickSideX[] = {{64, 16}, {64, 32}, {32, 48}, {32, 32}};
constexpr QPoint kBrickSideY[] = {{32, 32}, {32, 48}, {0, 32}, {0, 16}};
constexpr QPoint kWallSideX[] = {{64, 16}, {64, 96}, {32, 112}, {32, 32}};
constexpr QPoint kWallSideY[] = {{32, 32}, {32, 112}, {0, 96}, {0, 16}};
constexpr QPoint kMarkOutline[] = {{16, 16}, {32, 8}, {48, 16}, {32, 24}};

constexpr int kBrickPictureHeight = 48;
constexpr int kWallPictureHeight = 112;

QColor FromColorRef(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

QColor ButtonFaceColor() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        return QGuiApplication::palette().color(QPalette::Button);
    }
    return QColor(0xF0, 0xF0, 0xF0);
}

// The area a picture part covers, with the pixels its outline pen may add around it.
QRect Reach(int left, int top, int width, int height) {
    return QRect(left - kPenReach, top - kPenReach, width + 1 + 2 * kPenReach,
                 height + 1 + 2 * kPenReach);
}

}  // namespace

int CGraphics::AnchorX(int x, int y) const {
    return (x - y) * kCellHalfWidth + originX;
}

int CGraphics::AnchorY(int x, int y, int z) const {
    return (x + y - z) * kUnitHeight + originY;
}

QRect CGraphics::RobotBox(int x, int y) const {
    const int top = AnchorY(x, y, GetHeight(x, y));
    return QRect(AnchorX(x, y), top - kFigureRise, 64, kFigureRise + 32);
}

QRect CGraphics::ColumnBox(int x, int y) const {
    return QRect(AnchorX(x, y), 0, 65, sceneHeight);
}

void CGraphics::BuildScene() {
    sceneWidth = (width + depth) * 32 + 1;
    sceneHeight = (width + depth + maxZ) * 16 + 1;
    sceneBitmap = std::make_unique<QImage>(sceneWidth, sceneHeight, QImage::Format_RGB32);
    sceneDC = std::make_unique<QPainter>(sceneBitmap.get());
    sceneDC->setRenderHint(QPainter::Antialiasing, false);
    buttonFace = ButtonFaceColor();
    DrawRoom();
    originX = (depth - 1) * 32;
    originY = maxZ * 16;
    BuildMirroredOutlines();
    RedrawAll();
    SetDirtyAll();
}

void CGraphics::ReleaseScene() {
    sceneDC.reset();
    sceneBitmap.reset();
    FreeCells();
}

QImage CGraphics::SceneImage() const {
    return sceneBitmap ? sceneBitmap->copy() : QImage();
}

int CGraphics::GetSceneWidth() const {
    return sceneWidth;
}

int CGraphics::GetSceneHeight() const {
    return sceneHeight;
}

void CGraphics::DeletePens() {
    pens.fill(std::nullopt);
    brushes.fill(std::nullopt);
}

void CGraphics::CreatePens() {
    DeletePens();
    const AppSettings& settings = appSettings();
    for (int i = 0; i < AppSettings::kColorCount; ++i) {
        const bool limb = i == kLimbPen;
        QPen pen(FromColorRef(settings.pens[i]), limb ? 3 : 1, Qt::SolidLine,
                 limb ? Qt::RoundCap : Qt::FlatCap, limb ? Qt::RoundJoin : Qt::MiterJoin);
        pen.setCosmetic(!limb);
        pens[i] = pen;
        if (i != 5 && i != 7 && i != 8) {
            brushes[i] = QBrush(FromColorRef(settings.brushes[i]));
        }
    }
}

QPen CGraphics::SelectPen(int index) {
    if (sceneDC == nullptr) {
        return QPen();
    }
    QPen previous = sceneDC->pen();
    if (index >= 0 && index < static_cast<int>(pens.size()) && pens[index]) {
        sceneDC->setPen(*pens[index]);
    }
    return previous;
}

QBrush CGraphics::SelectBrush(int index) {
    if (sceneDC == nullptr) {
        return QBrush();
    }
    QBrush previous = sceneDC->brush();
    if (index >= 0 && index < static_cast<int>(brushes.size()) && brushes[index]) {
        sceneDC->setBrush(*brushes[index]);
    }
    return previous;
}

void CGraphics::PaintPolygon(const QPoint* points, int count, int x, int y) {
    QPoint moved[8];
    for (int i = 0; i < count; ++i) {
        moved[i] = points[i] + QPoint(x, y);
    }
    sceneDC->drawPolygon(moved, count);
}

void CGraphics::DrawRoom() {
    if (sceneDC == nullptr) {
        return;
    }
    sceneDC->fillRect(0, 0, sceneWidth, sceneHeight, buttonFace);
    const QPen pen = SelectPen(0);
    const QBrush brush = SelectBrush(0);
    const int w = width;
    const int d = depth;
    const int z = maxZ;
    const int h = maxHeight;
    const QPoint backAlongX[] = {
        {32 * d, 16 * (z - h)}, {32 * d, 16 * z}, {0, 16 * (d + z)}, {0, 16 * (z - h + d)}};
    const QPoint backAlongY[] = {{32 * d, 16 * (z - h)},
                                 {32 * d, 16 * z},
                                 {sceneWidth - 1, 16 * (w + z)},
                                 {sceneWidth - 1, 16 * (z - h + w)}};
    const QPoint floor[] = {{32 * d, 16 * z},
                            {sceneWidth - 1, 16 * (z + w)},
                            {32 * w, sceneHeight - 1},
                            {0, 16 * (z + d)}};
    sceneDC->drawPolygon(backAlongX, 4);
    sceneDC->drawPolygon(backAlongY, 4);
    sceneDC->drawPolygon(floor, 4);
    sceneDC->setPen(pen);
    sceneDC->setBrush(brush);
}

void CGraphics::DrawWallBlock(int sceneX, int sceneY, int faces) {
    if (sceneDC == nullptr) {
        return;
    }
    if (faces & kTopFace) {
        PaintPolygon(kTopFaceOutline, 4, sceneX, sceneY);
    }
    if (faces & kSideX) {
        PaintPolygon(kWallSideX, 4, sceneX, sceneY);
    }
    if (faces & kSideY) {
        PaintPolygon(kWallSideY, 4, sceneX, sceneY);
    }
}

void CGraphics::DrawBrick(int sceneX, int sceneY, int faces) {
    if (sceneDC == nullptr) {
        return;
    }
    if (faces & kTopFace) {
        PaintPolygon(kTopFaceOutline, 4, sceneX, sceneY);
    }
    if (faces & kSideX) {
        PaintPolygon(kBrickSideX, 4, sceneX, sceneY);
    }
    if (faces & kSideY) {
        PaintPolygon(kBrickSideY, 4, sceneX, sceneY);
    }
}

void CGraphics::DrawMark(int sceneX, int sceneY) {
    if (sceneDC == nullptr) {
        return;
    }
    const QPen pen = SelectPen(9);
    const QBrush brush = SelectBrush(9);
    PaintPolygon(kMarkOutline, 4, sceneX, sceneY);
    sceneDC->setPen(pen);
    sceneDC->setBrush(brush);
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

void CGraphics::RedrawAll() {
    if (sceneDC == nullptr) {
        return;
    }
    DrawRoom();
    PaintCells(QRect(0, 0, sceneWidth, sceneHeight));
}

void CGraphics::RedrawIfOn() {
    if (drawingOn == 1) {
        RedrawAll();
    }
}

void CGraphics::Refresh(const QRect& area) {
    RepaintArea(area);
    AddDirtyRect(area);
}

void CGraphics::RepaintArea(const QRect& area) {
    if (drawingOn != 1 || sceneDC == nullptr) {
        return;
    }
    const QRect clip = area.intersected(QRect(0, 0, sceneWidth, sceneHeight));
    if (clip.isEmpty()) {
        return;
    }
    sceneDC->setClipRect(clip);
    DrawRoom();
    PaintCells(clip);
    sceneDC->setClipping(false);
}

void CGraphics::PaintCells(const QRect& area) {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < depth; ++y) {
            const RoomCell& cell = cells[static_cast<std::size_t>(y) * width + x];
            const int sceneX = AnchorX(x, y);
            const int height = kWallUnits * cell.walls + cell.bricks;
            const int top = AnchorY(x, y, height);
            const int floor = AnchorY(x, y, 0);
            const bool robotHere = x == robotX && y == robotY;
            const int pictureTop = robotHere ? top - kFigureRise : top;
            if (!area.intersects(Reach(sceneX, pictureTop, 64, floor + 32 - pictureTop))) {
                continue;
            }
            if (cell.walls > 0) {
                const QPen pen = SelectPen(2);
                const QBrush brush = SelectBrush(2);
                for (int k = 1; k <= cell.walls; ++k) {
                    const int level = kWallUnits * k;
                    const int blockY = AnchorY(x, y, level);
                    if (area.intersects(Reach(sceneX, blockY, 64, kWallPictureHeight))) {
                        DrawWallBlock(sceneX, blockY, VisibleFaces(x, y, level));
                    }
                }
                sceneDC->setPen(pen);
                sceneDC->setBrush(brush);
            }
            if (cell.bricks > 0) {
                const QPen pen = SelectPen(1);
                const QBrush brush = SelectBrush(1);
                for (int k = 1; k <= cell.bricks; ++k) {
                    const int level = kWallUnits * cell.walls + k;
                    const int blockY = AnchorY(x, y, level);
                    if (area.intersects(Reach(sceneX, blockY, 64, kBrickPictureHeight))) {
                        DrawBrick(sceneX, blockY, VisibleFaces(x, y, level));
                    }
                }
                sceneDC->setPen(pen);
                sceneDC->setBrush(brush);
            }
            if (cell.mark != 0 && area.intersects(Reach(sceneX, top, 64, 32))) {
                DrawMark(sceneX, top);
            }
            if (robotHere && area.intersects(Reach(sceneX, top - kFigureRise, 64, 128))) {
                DrawRobot(sceneX, top - kFigureRise, direction);
            }
        }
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

void CGraphics::Paint(QPainter& painter, const QRect& client) {
    const int right = client.x() + client.width();
    const int bottom = client.y() + client.height();
    const int offsetX = (right - sceneWidth) / 2;
    const int offsetY = bottom > sceneHeight ? (bottom - sceneHeight) / 2 : bottom - sceneHeight;
    blitOffsetX = offsetX;
    blitOffsetY = offsetY;
    if (sceneBitmap == nullptr) {
        return;
    }
    const QRect source =
        QRect(offsetX < 0 ? -offsetX : 0, offsetY < 0 ? -offsetY : 0, right, bottom)
            .intersected(sceneBitmap->rect());
    painter.drawImage(QPoint(std::max(offsetX, 0), std::max(offsetY, 0)), *sceneBitmap, source);
}

void CGraphics::PaintAt(QPainter& painter, int x, int y) {
    if (sceneBitmap != nullptr) {
        painter.drawImage(QPoint(x, y), *sceneBitmap);
    }
}
