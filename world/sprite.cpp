#include "world/sprite.h"

void Sprite::Build(QSize size, const QPainter& like,
                   const std::function<void(QPainter&, int, int)>& paint) {
    image_ = QImage(size.width() + 2 * kMargin, size.height() + 2 * kMargin,
                    QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(like.pen());
    painter.setBrush(like.brush());
    paint(painter, kMargin, kMargin);
}
