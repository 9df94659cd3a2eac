/*
 * Paints the room as an isometric picture, kept in a bitmap that is built when first wanted. The
 * empty room is painted and copied aside, then the cells go over it from back to front; a changed
 * area is restored from that copy and only the cells meeting it are painted again. The same
 * routines serve other painters by putting them in the place of sceneDC for a while. Blocks and
 * marks come from cached pictures, at scene scale or enlarged, or are drawn as outlines. Changed
 * pens, sizes or views must drop the pictures that depend on them.
 */
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <utility>

#include "base/appsettings.h"
#include "world/pathtrail.h"
#include "world/robotfigure.h"
#include "world/scenegraphics.h"

namespace {

// Heights are counted in bricks of 16 pixels, and a wall block is as high as five of them: its
// sides span 80 pixels, from 16 to 96.
constexpr int kWallUnits = 5;
constexpr int kCellHalfWidth = 32;
constexpr int kUnitHeight = 16;
// The faces of a block are bits that add up, so 7 means all three and 5 the top with the left
// side.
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

// The 32 rows of the top face plus the height of the side: 32 + 16 for a brick and 32 + 80 for a
// wall.
constexpr int kBrickPictureHeight = 48;
constexpr int kWallPictureHeight = 112;
// The height of the floor grid's numbers: small enough for the strip below a front cell's edge.
constexpr int kGridNumberPixels = 10;

// The lowest byte is red, then green, then blue: 0x0000FF is pure red.
QColor FromColorRef(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

QColor ButtonFaceColor() {
    // The palette needs a QGuiApplication; without one a fixed light gray stands in.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        return QGuiApplication::palette().color(QPalette::Button);
    }
    return QColor(0xF0, 0xF0, 0xF0);
}

// Division in C++ rounds toward zero, which is wrong for rows above an area: -1 / 16 is 0 there
// and -1 here. CeilDiv rounds the other way, so 17 by 16 gives 2.
int FloorDiv(int a, int b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

int CeilDiv(int a, int b) {
    return -FloorDiv(-a, b);
}

void PaintPolygon(QPainter& painter, const QPoint* points, int count, int x, int y) {
    // Room for eight points, so count must not be larger; the outlines above have four.
    QPoint moved[8];
    for (int i = 0; i < count; ++i) {
        moved[i] = points[i] + QPoint(x, y);
    }
    painter.drawPolygon(moved, count);
}

}  // namespace

CSceneGraphics::~CSceneGraphics() {
    // The painter lets go of the bitmap before the bitmap goes.
    sceneDC.reset();
}

void CSceneGraphics::BuildScene() {
    CGraphics::BuildScene();
    // The painter goes before the bitmap it paints on, as in the destructor. Nothing is painted
    // here: the stale mark makes EnsureScene do it on first use.
    sceneDC.reset();
    sceneBitmap.reset();
    buttonFace = ButtonFaceColor();
    DropPictures();
    BuildMirroredOutlines();
    sceneStale = true;
    sceneReady = false;
}

void CSceneGraphics::EnsureScene() {
    if (!sceneStale) {
        return;
    }
    // Cleared before painting, because the drawing routines call EnsureScene themselves and would
    // start over without end, and because RedrawAll does nothing while the mark is set.
    sceneStale = false;
    sceneBitmap = std::make_unique<QImage>(sceneWidth, sceneHeight, QImage::Format_RGB32);
    sceneDC = std::make_unique<QPainter>(sceneBitmap.get());
    sceneDC->setRenderHint(QPainter::Antialiasing, false);
    sceneReady = true;
    RedrawAll();
}

void CSceneGraphics::ReleaseScene() {
    // With the mark cleared, EnsureScene builds nothing any more; the drawing routines then find
    // no painter and return, and SceneImage gives a null image.
    sceneStale = false;
    sceneDC.reset();
    sceneBitmap.reset();
    CGraphics::ReleaseScene();
}

void CSceneGraphics::LoadSizes() {
    CGraphics::LoadSizes();
    // The back walls follow the height: the empty room is painted afresh.
    roomPicture = QImage();
}

QImage CSceneGraphics::SceneImage() {
    EnsureScene();
    return sceneBitmap ? sceneBitmap->copy() : QImage();
}

void CSceneGraphics::DeletePens() {
    pens.fill(std::nullopt);
    brushes.fill(std::nullopt);
    // The cached pictures carry the old colors, so they go together with the pens.
    DropPictures();
}

void CSceneGraphics::CreatePens() {
    DeletePens();
    const AppSettings& settings = Settings();
    for (int i = 0; i < AppSettings::kColorCount; ++i) {
        const bool limb = i == kLimbPen;
        QPen pen(FromColorRef(settings.pens[i]), limb ? 3 : 1, Qt::SolidLine,
                 limb ? Qt::RoundCap : Qt::FlatCap, limb ? Qt::RoundJoin : Qt::MiterJoin);
        // A cosmetic pen stays one pixel wide at any scale, while the limb pen grows with the
        // figure.
        pen.setCosmetic(!limb);
        pens[i] = pen;
        // These three brushes stay unset, so UseBrush leaves the painter's current brush in place
        // for them.
        if (i != 5 && i != 7 && i != 8) {
            brushes[i] = QBrush(FromColorRef(settings.brushes[i]));
        }
    }
}

void CSceneGraphics::UsePen(QPainter& painter, int index) const {
    if (index >= 0 && index < static_cast<int>(pens.size()) && pens[index]) {
        painter.setPen(*pens[index]);
    }
}

void CSceneGraphics::UseBrush(QPainter& painter, int index) const {
    if (index >= 0 && index < static_cast<int>(brushes.size()) && brushes[index]) {
        painter.setBrush(*brushes[index]);
    }
}

// Returns the pen that was in use, so that the caller can put it back after drawing;
// SelectSceneBrush works the same way.
QPen CSceneGraphics::SelectScenePen(int index) {
    EnsureScene();
    if (sceneDC == nullptr) {
        return QPen();
    }
    QPen previous = sceneDC->pen();
    UsePen(*sceneDC, index);
    return previous;
}

QBrush CSceneGraphics::SelectSceneBrush(int index) {
    EnsureScene();
    if (sceneDC == nullptr) {
        return QBrush();
    }
    QBrush previous = sceneDC->brush();
    UseBrush(*sceneDC, index);
    return previous;
}

int CSceneGraphics::SelectPen(int index) {
    const QPen previous = SelectScenePen(index);
    // The pens are compared by value, so of two equal ones the lower index is returned, and a pen
    // that is not in the table gives -1.
    const auto found = std::find(pens.begin(), pens.end(), previous);
    return found == pens.end() ? -1 : static_cast<int>(found - pens.begin());
}

int CSceneGraphics::SelectBrush(int index) {
    const QBrush previous = SelectSceneBrush(index);
    const auto found = std::find(brushes.begin(), brushes.end(), previous);
    return found == brushes.end() ? -1 : static_cast<int>(found - brushes.begin());
}

void CSceneGraphics::DropPictures() {
    brickSprites = BlockSprites{};
    wallSprites = BlockSprites{};
    // Unlike the block pictures, the mark is not compared with the current pen and brush when
    // drawn, so a change of colors reaches it only through here.
    markSprite.Clear();
    for (Sprite& sprite : robotSprites) {
        sprite.Clear();
    }
    roomPicture = QImage();
    scaledSprites = ScaledSprites{};
}

void CSceneGraphics::DrawRoom() {
    EnsureScene();
    if (sceneDC == nullptr) {
        return;
    }
    sceneDC->fillRect(0, 0, sceneWidth, sceneHeight, buttonFace);
    const QPen pen = SelectScenePen(0);
    const QBrush brush = SelectSceneBrush(0);
    // The sizes are those of the view. With w = 10, d = 6 and z = 8 the back corner of the floor
    // lies at (192, 128), the left one at row 224 and the right one at row 288; the back walls
    // rise 16 * h above them.
    const int w = ViewWidth();
    const int d = ViewDepth();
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

void CSceneGraphics::ViewChanged() {
    // The back walls change places, the grid comes or goes: the empty room is painted afresh.
    roomPicture = QImage();
    // Painting everything also takes a new copy of the empty room, unless the scene is still
    // waiting for its first painting.
    RedrawAll();
    SetDirtyAll();
}

void CSceneGraphics::SetFloorGrid(bool on) {
    if (on == floorGrid) {
        return;
    }
    floorGrid = on;
    ViewChanged();
}

void CSceneGraphics::SetGridAxisNames(const QString& xName, const QString& yName) {
    gridAxisNames[0] = xName;
    gridAxisNames[1] = yName;
    // The names are kept even while the grid is off and show once it is turned on.
    if (floorGrid) {
        ViewChanged();
    }
}

void CSceneGraphics::DrawRoomPicture() {
    DrawRoom();
    if (floorGrid) {
        DrawFloorGrid();
    }
}

void CSceneGraphics::DrawFloorGrid() {
    if (sceneDC == nullptr) {
        return;
    }
    QPainter& painter = *sceneDC;
    painter.save();
    UsePen(painter, 0);
    const int w = ViewWidth();
    const int d = ViewDepth();
    // The corner of the floor between view places: where the top corner of place (i, j) lies.
    const auto corner = [this](int i, int j) {
        // The 32 leads from the left end of a cell's picture to its top corner. One step along i
        // moves by (32, 16), one along j by (-32, 16).
        return QPoint((i - j) * kCellHalfWidth + originX + 32, (i + j) * kUnitHeight + originY);
    };
    // Inner lines only, from 1 to w - 1: the outer edges are already there as the outline of the
    // floor.
    for (int i = 1; i < w; ++i) {
        painter.drawLine(corner(i, 0), corner(i, d));
    }
    for (int j = 1; j < d; ++j) {
        painter.drawLine(corner(0, j), corner(w, j));
    }
    QFont font = painter.font();
    font.setPixelSize(kGridNumberPixels);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // Which room axis runs along the view's x: the room's x unturned and half turned.
    const bool xAlongViewX = viewRotation % 2 == 0;
    const auto number = [](int value) { return QString::number(value + 1); };
    // Below the front-left edge, each number touching the middle of its place's edge.
    for (int i = 0; i < w; ++i) {
        // The view place is turned back into a room cell, so each number names the room's own
        // column or row and may run downward in a turned view.
        const QPoint cell = FromView(i, d - 1);
        const QString text = number(xAlongViewX ? cell.x() : cell.y());
        // Half of the step (32, 16) from this corner to the next one along the edge.
        const QPoint middle = corner(i, d) + QPoint(16, 8);
        const QRect box(middle.x() - 6 - metrics.horizontalAdvance(text), middle.y() - 3,
                        metrics.horizontalAdvance(text), kGridNumberPixels + 1);
        painter.drawText(box, Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, text);
    }
    // Below the front-right edge, the same on the other side.
    for (int j = 0; j < d; ++j) {
        const QPoint cell = FromView(w - 1, j);
        const QString text = number(xAlongViewX ? cell.y() : cell.x());
        // Here the next corner is (-32, 16) away, so the half step goes to the left.
        const QPoint middle = corner(w, j) + QPoint(-16, 8);
        const QRect box(middle.x() + 6, middle.y() - 3, metrics.horizontalAdvance(text),
                        kGridNumberPixels + 1);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    }
    // Each edge's axis letter, further out from the middle of its edge.
    const QString& leftName = gridAxisNames[xAlongViewX ? 0 : 1];
    const QString& rightName = gridAxisNames[xAlongViewX ? 1 : 0];
    const QPoint leftMiddle = (corner(0, d) + corner(w, d)) / 2;
    const QPoint rightMiddle = (corner(w, 0) + corner(w, d)) / 2;
    // Both boxes take the width of the wider name; the alignment keeps each name at the end
    // nearest its edge.
    const int letterWidth =
        std::max(metrics.horizontalAdvance(leftName), metrics.horizontalAdvance(rightName));
    painter.drawText(QRect(leftMiddle.x() - 14 - letterWidth, leftMiddle.y() + 12, letterWidth,
                           kGridNumberPixels + 1),
                     Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, leftName);
    painter.drawText(
        QRect(rightMiddle.x() + 14, rightMiddle.y() + 12, letterWidth, kGridNumberPixels + 1),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, rightName);
    painter.restore();
}

// Chooses how one picture reaches the painter. Direct painting calls `paint` in place; scene scale
// uses `sprite`, built on first use; an enlarged target uses `scaled` where its position falls on
// a whole pixel, and otherwise paints in place. The caller must have selected the pen and brush,
// since a sprite keeps what it was built with.
void CSceneGraphics::DrawPicture(Sprite& sprite, Sprite& scaled, QSize size,
                                 const std::function<void(QPainter&, int, int)>& paint, int sceneX,
                                 int sceneY) {
    if (paintsDirectly) {
        paint(*sceneDC, sceneX, sceneY);
        return;
    }
    if (!spriteTransform) {
        if (sprite.IsEmpty()) {
            sprite.Build(size, *sceneDC, paint);
        }
        sprite.DrawAt(*sceneDC, sceneX, sceneY);
        return;
    }
    // At scale 1.25 and no shift, (32, 16) lands on (40, 20) and can be copied; at 1.03125 it
    // lands on (33, 16.5) and is painted in place.
    const QPointF pixel = spriteTransform->map(QPointF(sceneX, sceneY));
    const bool wholePixel =
        pixel.x() == std::floor(pixel.x()) && pixel.y() == std::floor(pixel.y());
    if (wholePixel && scaled.IsEmpty()) {
        scaled.Build(size, *sceneDC, paint, spriteTransform->m11());
    }
    // A sprite that is still empty after Build is painted in place as well.
    if (!wholePixel || scaled.IsEmpty()) {
        paint(*sceneDC, sceneX, sceneY);
        return;
    }
    // Copying straight into the image passes by the painter and its clip, so spriteClip is handed
    // over; when the copy is not made, the painter draws the sprite below.
    if (spriteImage != nullptr && scaled.CopyInto(*spriteImage, static_cast<int>(pixel.x()),
                                                  static_cast<int>(pixel.y()), spriteClip)) {
        return;
    }
    const QTransform world = sceneDC->worldTransform();
    // The sprite already has its final size, so the scaling is taken out for this one drawing and
    // put back afterwards.
    sceneDC->setWorldTransform(pixelTransform);
    scaled.DrawAt(*sceneDC, static_cast<int>(pixel.x()), static_cast<int>(pixel.y()));
    sceneDC->setWorldTransform(world);
}

void CSceneGraphics::DrawBlock(BlockSprites& sprites, BlockSprites& scaled, bool wall, int sceneX,
                               int sceneY, int faces) {
    if (sceneDC == nullptr || (faces & 7) == 0) {
        return;
    }
    // Other bits are dropped, as the value is an index into the pictures, one for each combination
    // of faces.
    faces &= 7;
    // A set holds pictures for one pen and brush only; when either has changed, the whole set
    // starts empty again.
    for (BlockSprites* set : {&sprites, &scaled}) {
        if (set->pen != sceneDC->pen() || set->brush != sceneDC->brush()) {
            *set = BlockSprites{sceneDC->pen(), sceneDC->brush(), {}};
        }
    }
    const QPoint* sideX = wall ? kWallSideX : kBrickSideX;
    const QPoint* sideY = wall ? kWallSideY : kBrickSideY;
    const auto paint = [&](QPainter& p, int x, int y) {
        if (faces & kTopFace) {
            PaintPolygon(p, kTopFaceOutline, 4, x, y);
        }
        if (faces & kSideX) {
            PaintPolygon(p, sideX, 4, x, y);
        }
        if (faces & kSideY) {
            PaintPolygon(p, sideY, 4, x, y);
        }
    };
    const int height = wall ? kWallPictureHeight : kBrickPictureHeight;
    // One more than the outline's extent each way, since its points from 0 to 64 cover 65 pixels.
    DrawPicture(sprites.faces[faces], scaled.faces[faces], QSize(65, height + 1), paint, sceneX,
                sceneY);
}

void CSceneGraphics::DrawWallBlock(int sceneX, int sceneY, int faces) {
    EnsureScene();
    DrawBlock(wallSprites, scaledSprites.walls, true, sceneX, sceneY, faces);
}

void CSceneGraphics::DrawBrick(int sceneX, int sceneY, int faces) {
    EnsureScene();
    DrawBlock(brickSprites, scaledSprites.bricks, false, sceneX, sceneY, faces);
}

void CSceneGraphics::DrawMark(int sceneX, int sceneY) {
    EnsureScene();
    if (sceneDC == nullptr) {
        return;
    }
    const QPen pen = SelectScenePen(9);
    const QBrush brush = SelectSceneBrush(9);
    DrawPicture(
        markSprite, scaledSprites.mark, QSize(65, 33),
        [](QPainter& p, int x, int y) { PaintPolygon(p, kMarkOutline, 4, x, y); }, sceneX, sceneY);
    sceneDC->setPen(pen);
    sceneDC->setBrush(brush);
}

void CSceneGraphics::RedrawAll() {
    // A scene still to be painted is painted whole when it is first wanted.
    if (sceneDC == nullptr || sceneStale) {
        return;
    }
    DrawRoomPicture();
    // The copy is taken before the cells are painted, so that it holds only the empty room and
    // RepaintArea can wipe blocks away with it.
    if (roomPicture.isNull()) {
        roomPicture = sceneBitmap->copy();
    }
    PaintCells(QRect(0, 0, sceneWidth, sceneHeight));
}

void CSceneGraphics::RepaintArea(const QRect& area) {
    // A scene still to be painted gets every change when it is.
    if (drawingOn != 1 || sceneDC == nullptr || sceneStale) {
        return;
    }
    const QRect clip = area.intersected(QRect(0, 0, sceneWidth, sceneHeight));
    if (clip.isEmpty()) {
        return;
    }
    // The clip keeps blocks that reach beyond the area from painting over neighbors that are not
    // redrawn.
    sceneDC->setClipRect(clip);
    if (roomPicture.isNull()) {
        // Painted under the clip, so it is not kept as the room picture: only a part of it is
        // there.
        DrawRoomPicture();
    } else {
        sceneDC->drawImage(clip.topLeft(), roomPicture, clip);
    }
    PaintCells(clip);
    sceneDC->setClipping(false);
}

// Paints the cells that meet `area`, which is in scene pixels. Walls, bricks, mark, trail and
// Robik follow each other within a cell, and nearer cells cover farther ones, so both orders must
// stay. The caller sets the clip, because whole blocks are painted.
void CSceneGraphics::PaintCells(const QRect& area) {
    const int areaLeft = area.x();
    const int areaTop = area.y();
    const int areaRight = area.x() + area.width();
    const int areaBottom = area.y() + area.height();
    // Whether a picture part from top to bottom (exclusive), with its pens' reach, meets the area.
    auto meetsRows = [&](int top, int bottom) {
        return top - kPenReach < areaBottom && bottom + kPenReach > areaTop;
    };
    // The levels whose blocks meet the area: a block at level L has its top at floorY - 16 L.
    auto firstLevel = [&](int floorY) {
        // With floorY 200 and an area over rows 100 to 119 this gives 5: that block's top at 120
        // still touches through its pen, while level 4 at 136 does not.
        return FloorDiv(floorY - areaBottom - kPenReach, kUnitHeight) + 1;
    };
    auto lastLevel = [&](int floorY, int pictureHeight) {
        // In the same example a brick gives 9: its picture starts at row 56 and ends at 105, while
        // level 10 would end at 89, above the area even with the pen's reach.
        return CeilDiv(floorY - areaTop + pictureHeight + 1 + kPenReach, kUnitHeight) - 1;
    };
    // In the view's painter's order: along its x, and within each along its y; the anchors come
    // straight from the view's places.
    const int viewWidth = ViewWidth();
    const int viewDepth = ViewDepth();
    const bool turned = viewRotation != 0;
    // A trail from a room of other sizes is left out, as its cells would not match these.
    const bool trailShown = shownTrail != nullptr && shownTrail->Width() == width &&
                            shownTrail->Depth() == depth && !shownTrail->IsEmpty();
    for (int viewX = 0; viewX < viewWidth; ++viewX) {
        for (int viewY = 0; viewY < viewDepth; ++viewY) {
            const int sceneX = (viewX - viewY) * kCellHalfWidth + originX;
            if (sceneX - kPenReach >= areaRight || sceneX + 65 + kPenReach <= areaLeft) {
                continue;
            }
            // The view place decides where a cell is painted, the room cell what is painted there;
            // they differ only when the view is turned.
            const QPoint place = turned ? FromView(viewX, viewY) : QPoint(viewX, viewY);
            const int x = place.x();
            const int y = place.y();
            const RoomCell& cell = cells[static_cast<std::size_t>(y) * width + x];
            const int height = kWallUnits * cell.walls + cell.bricks;
            const int floorY = (viewX + viewY) * kUnitHeight + originY;
            // The row of the top face on the whole pile, where the mark, the trail and Robik's
            // feet belong.
            const int top = floorY - height * kUnitHeight;
            const bool robotHere = x == robotX && y == robotY;
            // The figure rises above the pile, so Robik's cell may meet the area with nothing but
            // the figure.
            if (!meetsRows(robotHere ? top - kFigureRise : top, floorY + 33)) {
                continue;
            }
            if (cell.walls > 0) {
                // Wall k has its top at level 5 * k, so the lowest level is rounded up and the
                // highest down: from level 6 on, wall 2 is the first that counts.
                const int first = std::max(1, CeilDiv(firstLevel(floorY), kWallUnits));
                const int last = std::min(
                    cell.walls, FloorDiv(lastLevel(floorY, kWallPictureHeight), kWallUnits));
                if (first <= last) {
                    const QPen pen = SelectScenePen(2);
                    const QBrush brush = SelectSceneBrush(2);
                    for (int k = first; k <= last; ++k) {
                        const int level = kWallUnits * k;
                        DrawWallBlock(sceneX, floorY - level * kUnitHeight,
                                      VisibleFaces(x, y, level));
                    }
                    sceneDC->setPen(pen);
                    sceneDC->setBrush(brush);
                }
            }
            if (cell.bricks > 0) {
                // Bricks lie on top of the walls: above one wall the first brick is at level 6.
                const int base = kWallUnits * cell.walls;
                const int first = std::max(1, firstLevel(floorY) - base);
                const int last =
                    std::min(cell.bricks, lastLevel(floorY, kBrickPictureHeight) - base);
                if (first <= last) {
                    const QPen pen = SelectScenePen(1);
                    const QBrush brush = SelectSceneBrush(1);
                    for (int k = first; k <= last; ++k) {
                        const int level = base + k;
                        DrawBrick(sceneX, floorY - level * kUnitHeight, VisibleFaces(x, y, level));
                    }
                    sceneDC->setPen(pen);
                    sceneDC->setBrush(brush);
                }
            }
            if (cell.mark != 0 && meetsRows(top, top + 33)) {
                DrawMark(sceneX, top);
            }
            if (trailShown && meetsRows(top, top + 33)) {
                if (const unsigned sides = shownTrail->SidesAt(x, y); sides != 0) {
                    DrawTrail(x, y, height, sides);
                }
            }
            if (robotHere && meetsRows(top - kFigureRise, top + 33)) {
                // The figure faces the same way in the room, so another way in a turned view.
                DrawRobot(
                    sceneX, top - kFigureRise,
                    direction >= 0 && direction < 4 ? (direction + viewRotation) % 4 : direction);
            }
        }
    }
}

void CSceneGraphics::Paint(QPainter& painter, const QRect& client) {
    CGraphics::Paint(painter, client);
    const int right = client.x() + client.width();
    const int bottom = client.y() + client.height();
    const int offsetX = blitOffsetX;
    const int offsetY = blitOffsetY;
    EnsureScene();
    if (sceneBitmap == nullptr) {
        return;
    }
    // A negative offset skips that many pixels of the scene: at -40 the copy starts at scene
    // column 40 and is drawn at 0. The bitmap's own size limits the rest.
    const QRect source =
        QRect(offsetX < 0 ? -offsetX : 0, offsetY < 0 ? -offsetY : 0, right, bottom)
            .intersected(sceneBitmap->rect());
    painter.drawImage(QPoint(std::max(offsetX, 0), std::max(offsetY, 0)), *sceneBitmap, source);
}

void CSceneGraphics::PaintScene(QPainter& target, const QRect& area, bool withRoom,
                                bool withContents) {
    // Every outline drawn itself: an SVG wants the outlines.
    paintsDirectly = true;
    PaintSceneOn(target, area, withRoom, withContents);
    paintsDirectly = false;
}

void CSceneGraphics::PaintSceneOn(QPainter& target, const QRect& area, bool withRoom,
                                  bool withContents) {
    if (cells == nullptr) {
        return;
    }
    const QRect clip = area.intersected(QRect(0, 0, sceneWidth, sceneHeight));
    if (clip.isEmpty()) {
        return;
    }
    // The same drawing routines, aimed at the target; a scene still to be painted stays so.
    const bool stale = std::exchange(sceneStale, false);
    // The scene's painter is set aside and the target takes its place. The stale mark is off
    // meanwhile, or EnsureScene would replace the target with a new scene painter.
    std::unique_ptr<QPainter> scene = std::move(sceneDC);
    sceneDC.reset(&target);
    target.save();
    target.setRenderHint(QPainter::Antialiasing, false);
    // Intersecting keeps a clip the caller has already set.
    target.setClipRect(clip, Qt::IntersectClip);
    if (withRoom) {
        DrawRoomPicture();
    }
    if (withContents) {
        PaintCells(clip);
    }
    target.restore();
    // The target belongs to the caller, so it is released and not deleted, and this must come
    // before the scene's painter moves back.
    static_cast<void>(sceneDC.release());
    sceneDC = std::move(scene);
    sceneStale = stale;
}

void CSceneGraphics::PaintSceneFromSprites(QPainter& target, const QRect& area, bool withRoom,
                                           bool withContents) {
    const QTransform toPixels = target.deviceTransform();
    const double scale = toPixels.m11();
    // Only a plain enlargement by a binary fraction keeps the sprites' sums exact, so that a
    // copied outline and one painted in place fall on the same pixels.
    const bool plainScale = toPixels.type() <= QTransform::TxScale && toPixels.m22() == scale &&
                            scale > 0.0 && std::ldexp(scale, 8) == std::floor(std::ldexp(scale, 8));
    const bool raster =
        target.paintEngine() != nullptr && target.paintEngine()->type() == QPaintEngine::Raster;
    // A turned, sheared or unevenly scaled target, or one that is not painted in pixels, gets
    // outlines instead. A scale must be a multiple of 1/256: 1.5 passes, 1.1 does not.
    if (cells == nullptr || !plainScale || !raster) {
        PaintScene(target, area, withRoom, withContents);
        return;
    }
    // Enlarged pictures fit one scale only; repeated painting at the same scale reuses them.
    if (scaledSprites.scale != scale) {
        scaledSprites = ScaledSprites{};
        scaledSprites.scale = scale;
    }
    // The world transform that, after the device's own scaling, copies an image pixel for pixel.
    pixelTransform = toPixels.inverted() * target.worldTransform();
    spriteTransform = toPixels;
    const QRectF pixels =
        toPixels.mapRect(QRectF(area.intersected(QRect(0, 0, sceneWidth, sceneHeight))));
    const auto whole = [](double v) { return v == std::floor(v); };
    // Direct copying needs an image, no clip of the caller's and an area on whole pixels. This is
    // asked before PaintSceneOn, which sets a clip of its own.
    if (target.device()->devType() == QInternal::Image && !target.hasClipping() &&
        whole(pixels.left()) && whole(pixels.top()) && whole(pixels.right()) &&
        whole(pixels.bottom())) {
        spriteImage = static_cast<QImage*>(target.device());
        spriteClip = pixels.toRect();
    }
    PaintSceneOn(target, area, withRoom, withContents);
    // Both are cleared so that later painting of the scene itself goes back to the pictures at
    // scene scale and holds no pointer to the target's image.
    spriteTransform.reset();
    spriteImage = nullptr;
}

void CSceneGraphics::PaintAt(QPainter& painter, int x, int y) {
    EnsureScene();
    if (sceneBitmap != nullptr) {
        painter.drawImage(QPoint(x, y), *sceneBitmap);
    }
}
