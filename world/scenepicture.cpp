/*
 * Produces pictures of the scene apart from the window: an image at a chosen scale, an SVG
 * document, and red outlines on an image already made. ScenePicture and SceneSvg pass the whole
 * scene rectangle to PaintScene with a painter of their own, except at scale 1, where the scene's
 * pixels are copied.
 */
#include "world/scenepicture.h"

#include <QBuffer>
#include <QPainter>
#include <QPolygon>
#include <QSvgGenerator>
#include <cmath>

#include "world/scenegraphics.h"

namespace {

// A cell's top face in the scene, as the painter places a block's picture at the view's turn.
QPolygon TopFace(const CGraphics& graphics, int x, int y) {
    // Anchored at the stack's height, so the rhombus lies on top of the column: anchor (64, 32)
    // gives the corners (96, 32), (128, 48), (96, 64) and (64, 48).
    const QPoint anchor = graphics.CellAnchor(x, y, graphics.GetHeight(x, y));
    const int anchorX = anchor.x();
    const int anchorY = anchor.y();
    QPolygon face;
    face << QPoint(anchorX + 32, anchorY) << QPoint(anchorX + 64, anchorY + 16)
         << QPoint(anchorX + 32, anchorY + 32) << QPoint(anchorX, anchorY + 16);
    return face;
}

}  // namespace

void MarkCells(QImage& scene, const CGraphics& graphics, const std::vector<QPoint>& cells) {
    QPainter painter(&scene);
    QPen pen(Qt::red);
    pen.setWidth(3);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QPoint& cell : cells) {
        if (cell.x() >= 0 && cell.y() >= 0 && cell.x() < graphics.Width() &&
            cell.y() < graphics.Depth()) {
            painter.drawPolygon(TopFace(graphics, cell.x(), cell.y()));
        }
    }
}

QImage ScenePicture(CSceneGraphics& graphics, double scale) {
    const QRect scene(0, 0, graphics.GetSceneWidth(), graphics.GetSceneHeight());
    if (scale == 1.0) {
        return graphics.SceneImage();
    }
    // Rounded up so that no part is cut off: 257 pixels at scale 1.5 make 385.5, hence 386.
    QImage picture(static_cast<int>(std::ceil(scene.width() * scale)),
                   static_cast<int>(std::ceil(scene.height() * scale)), QImage::Format_RGB32);
    if (picture.isNull()) {
        return picture;
    }
    // The scene ends inside the last row and column of pixels; the rest of them must not keep
    // whatever the memory held.
    picture.fill(graphics.SceneBackground());
    QPainter painter(&picture);
    painter.scale(scale, scale);
    graphics.PaintScene(painter, scene);
    return picture;
}

QByteArray SceneSvg(CSceneGraphics& graphics) {
    const QRect scene(0, 0, graphics.GetSceneWidth(), graphics.GetSceneHeight());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (scene.isEmpty() || !buffer.open(QIODevice::WriteOnly)) {
        return {};
    }
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(scene.size());
    generator.setViewBox(scene);
    generator.setTitle(QStringLiteral("Robik 3D"));
    {
        // The inner block ends the painter before bytes is returned, because the generator writes
        // its document to the buffer only when painting ends.
        QPainter painter(&generator);
        if (!painter.isActive()) {
            return {};
        }
        graphics.PaintScene(painter, scene);
    }
    return bytes;
}
