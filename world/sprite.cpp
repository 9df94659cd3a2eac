#include "world/sprite.h"

#include <QTransform>
#include <cmath>

void Sprite::Build(QSize size, const QPainter& like,
                   const std::function<void(QPainter&, int, int)>& paint, double scale) {
    anchorPixel_ = scale == 1.0 ? kMargin : static_cast<int>(std::ceil(kMargin * scale));
    // An enlarged outline may end a fraction past the box's last whole pixel.
    const int rounding = scale == 1.0 ? 0 : 1;
    const int width =
        static_cast<int>(std::ceil(size.width() * scale)) + 2 * anchorPixel_ + rounding;
    const int height =
        static_cast<int>(std::ceil(size.height() * scale)) + 2 * anchorPixel_ + rounding;
    image_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image_.isNull()) {
        return;
    }
    image_.fill(Qt::transparent);
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(like.pen());
    painter.setBrush(like.brush());
    if (scale == 1.0) {
        paint(painter, kMargin, kMargin);
        return;
    }
    // The anchor moved by whole pixels only, so every outline lands on the pixels that painting
    // it at the same scale anywhere else gives, moved by as many pixels.
    painter.setWorldTransform(QTransform(scale, 0, 0, scale, anchorPixel_, anchorPixel_));
    paint(painter, 0, 0);
}
