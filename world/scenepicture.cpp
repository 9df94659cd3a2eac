#include "world/scenepicture.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>

#include "world/scenegraphics.h"

QImage ScenePicture(CSceneGraphics& graphics, double scale) {
    const QRect scene(0, 0, graphics.GetSceneWidth(), graphics.GetSceneHeight());
    if (scale == 1.0) {
        return graphics.SceneImage();
    }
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
        QPainter painter(&generator);
        if (!painter.isActive()) {
            return {};
        }
        graphics.PaintScene(painter, scene);
    }
    return bytes;
}
