/*
 * Draws the robot from fixed outlines of boxes and lines, in four views. One set of outlines
 * serves directions 1 and 3, and its mirror image, kept in mirroredOutlines, serves 0 and 2.
 * DrawRobot checks the direction and passes PaintFigure to DrawPicture along with that direction's
 * sprites; PaintFigure picks the set and paints part by part with PaintBox and PaintLine.
 * BuildMirroredOutlines has to run before directions 0 and 2 are drawn.
 */
#include "world/robotfigure.h"

#include <algorithm>
#include <cstdlib>

#include "world/scenegraphics.h"

namespace {

// Twice the x of the mirror line: x = 32 stays where it is and 18 goes to 46.
constexpr int kMirrorAxis = 64;

BoxOutline MirrorBox(const BoxOutline& box) {
    BoxOutline out = box;
    // Even entries hold x and odd ones y, so the step of 2 leaves the heights alone.
    for (std::size_t i = 0; i < out.size(); i += 2) {
        out[i] = kMirrorAxis - out[i];
    }
    return out;
}

QPoint MirrorPoint(QPoint p) {
    return {kMirrorAxis - p.x(), p.y()};
}

FigureLine MirrorLine(const FigureLine& line) {
    return {MirrorPoint(line.from), MirrorPoint(line.to)};
}

FigureLine MirrorEye(const FigureLine& eye) {
    // The first eye, 25 to 26, becomes 39 to 40; a plain mirror would end it at 38.
    const QPoint start = MirrorPoint(eye.from);
    return {start, start + QPoint(1, 0)};
}

}  // namespace

const FigureOutlines& BaseFigureOutlines() {
    static const FigureOutlines outlines{
        {18, 107, 28, 102, 34, 105, 25, 110, 25, 112},
        {30, 113, 40, 108, 46, 111, 37, 116, 37, 118},
        {14, 30, 30, 22, 50, 32, 34, 40, 34, 84},
        {22, 15, 32, 10, 42, 15, 32, 20, 32, 36},
        {{26, 75}, {26, 106}},
        {{38, 79}, {38, 112}},
        {{42, 43}, {42, 84}},
        {{25, 27}, {28, 28}},
        {{25, 22}, {26, 22}},
        {{28, 23}, {29, 23}},
        {{43, 42}, {43, 83}},
    };
    return outlines;
}

FigureOutlines MirrorFigureOutlines(const FigureOutlines& base) {
    return {
        MirrorBox(base.firstShoe), MirrorBox(base.secondShoe), MirrorBox(base.body),
        MirrorBox(base.head),      MirrorLine(base.firstLeg),  MirrorLine(base.secondLeg),
        MirrorLine(base.frontArm), MirrorLine(base.mouth),     MirrorEye(base.firstEye),
        MirrorEye(base.secondEye), MirrorLine(base.backArm),
    };
}

void CSceneGraphics::BuildMirroredOutlines() {
    mirroredOutlines = MirrorFigureOutlines(BaseFigureOutlines());
    // Cleared so that no sprite keeps a picture of earlier outlines.
    for (Sprite& sprite : robotSprites) {
        sprite.Clear();
    }
    for (Sprite& sprite : scaledSprites.robot) {
        sprite.Clear();
    }
}

namespace {

void PaintBox(QPainter& painter, int x, int y, const BoxOutline& outline) {
    QPoint p[5];
    for (int i = 0; i < 5; ++i) {
        p[i] = QPoint(outline[2 * i] + x, outline[2 * i + 1] + y);
    }
    // The fifth point gives just the box's height, for the body 84 - 40 = 44; the lower corners
    // are the upper ones moved down by it.
    const QPoint down(0, p[4].y() - p[3].y());
    const QPoint top[] = {p[0], p[1], p[2], p[3]};
    const QPoint right[] = {p[3] + down, p[2] + down, p[2], p[3]};
    const QPoint left[] = {p[0], p[0] + down, p[3] + down, p[3]};
    painter.drawPolygon(top, 4);
    painter.drawPolygon(right, 4);
    painter.drawPolygon(left, 4);
}

void PaintLine(QPainter& painter, const FigureLine& line, int x, int y) {
    const QPoint from = line.from + QPoint(x, y);
    const QPoint to = line.to + QPoint(x, y);
    if (!painter.pen().isCosmetic()) {
        painter.drawLine(from, to);
        return;
    }
    // Thin lines are stepped here so that they run from their start and leave the end point out
    // whatever their direction; Qt's own stroker always leaves out the right or lower end.
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // Rounds i * |d| / steps to the nearest whole number, on the magnitude, so that a line and its
    // mirror image step alike. The mouth, with dx 3 and dy 1, gives x offsets 0, 1, 2 and y
    // offsets 0, 0, 1. With steps 0 the loop below never calls this, so nothing is divided by
    // zero.
    auto offset = [steps](int i, int d) {
        const int magnitude = (2 * i * std::abs(d) + steps) / (2 * steps);
        return d < 0 ? -magnitude : magnitude;
    };
    for (int i = 0; i < steps; ++i) {
        painter.drawPoint(from.x() + offset(i, dx), from.y() + offset(i, dy));
    }
}

}  // namespace

void CSceneGraphics::DrawBox(int sceneX, int sceneY, const BoxOutline& outline) {
    EnsureScene();
    if (sceneDC != nullptr) {
        PaintBox(*sceneDC, sceneX, sceneY, outline);
    }
}

void CSceneGraphics::PaintFigure(QPainter& painter, int x, int y, int robotDirection) const {
    const bool baseView = robotDirection == 1 || robotDirection == 3;
    const bool frontView = robotDirection == 0 || robotDirection == 1;
    const FigureOutlines& o = baseView ? BaseFigureOutlines() : mirroredOutlines;

    // The order matters, as later parts are painted over earlier ones: the body comes after the
    // legs, whose upper ends reach into it. The shoes use the pen and brush the painter arrives
    // with.
    PaintBox(painter, x, y, o.firstShoe);
    PaintBox(painter, x, y, o.secondShoe);
    UsePen(painter, 5);
    PaintLine(painter, o.firstLeg, x, y);
    PaintLine(painter, o.secondLeg, x, y);
    UsePen(painter, 4);
    UseBrush(painter, 4);
    PaintBox(painter, x, y, o.body);
    UsePen(painter, 3);
    UseBrush(painter, 3);
    PaintBox(painter, x, y, o.head);
    UsePen(painter, 5);
    if (frontView) {
        PaintLine(painter, o.frontArm, x, y);
        UsePen(painter, 7);
        PaintLine(painter, o.mouth, x, y);
        UsePen(painter, 8);
        PaintLine(painter, o.firstEye, x, y);
        PaintLine(painter, o.secondEye, x, y);
    } else {
        PaintLine(painter, o.backArm, x, y);
    }
}

void CSceneGraphics::DrawRobot(int sceneX, int sceneY, int robotDirection) {
    EnsureScene();
    if (sceneDC == nullptr || robotDirection < 0 || robotDirection > 3) {
        return;
    }
    const QPen pen = SelectScenePen(6);
    const QBrush brush = SelectSceneBrush(6);
    // The outlines fit this size in both views: their lowest point is y 118, within 96 + 32 = 128.
    DrawPicture(
        robotSprites[robotDirection], scaledSprites.robot[robotDirection],
        QSize(64, kFigureRise + 32),
        [&](QPainter& p, int x, int y) { PaintFigure(p, x, y, robotDirection); }, sceneX, sceneY);
    sceneDC->setPen(pen);
    sceneDC->setBrush(brush);
}
