/*
 * Paints a picture once into a transparent image and copies its opaque pixels into other images.
 * For an enlarged picture Build lets FindRuns list the opaque stretches of each row, and CopyInto
 * moves just those. At scale 1 no stretches are listed, so CopyInto returns false and DrawAt is
 * the way to draw it.
 */
#include "world/sprite.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

void Sprite::Build(QSize size, const QPainter& like,
                   const std::function<void(QPainter&, int, int)>& paint, double scale) {
    anchorPixel_ = scale == 1.0 ? kMargin : static_cast<int>(std::ceil(kMargin * scale));
    // An enlarged outline may end a fraction past the box's last whole pixel.
    const int rounding = scale == 1.0 ? 0 : 1;
    // A width of 64 at scale 1.3 gives 84 pixels, plus a margin of 6 on both sides and 1 for
    // rounding: 97.
    const int width =
        static_cast<int>(std::ceil(size.width() * scale)) + 2 * anchorPixel_ + rounding;
    const int height =
        static_cast<int>(std::ceil(size.height() * scale)) + 2 * anchorPixel_ + rounding;
    image_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image_.isNull()) {
        return;
    }
    image_.fill(Qt::transparent);
    runs_.clear();
    rowStarts_.clear();
    copyable_ = false;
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
    painter.end();
    FindRuns();
}

void Sprite::FindRuns() {
    copyable_ = true;
    for (int y = 0; y < image_.height(); ++y) {
        // Stored before the row is read, so an empty row has the same start as the next one. If
        // row 0 is opaque from 3 to 5 and row 1 is empty, the starts are 0, 1, 1.
        rowStarts_.push_back(runs_.size());
        const auto* row = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        int x = 0;
        while (x < image_.width()) {
            const int alpha = qAlpha(row[x]);
            // One half-transparent pixel rules out copying for the whole picture, since it would
            // need a blend.
            if (alpha != 0 && alpha != 255) {
                copyable_ = false;
                runs_.clear();
                rowStarts_.clear();
                return;
            }
            if (alpha == 0) {
                ++x;
                continue;
            }
            const int left = x;
            while (x < image_.width() && qAlpha(row[x]) == 255) {
                ++x;
            }
            runs_.push_back({y, left, x});
        }
    }
    rowStarts_.push_back(runs_.size());
}

bool Sprite::CopyInto(QImage& target, int anchorX, int anchorY, const QRect& clip) const {
    if (!copyable_ || (target.format() != QImage::Format_RGB32 &&
                       target.format() != QImage::Format_ARGB32_Premultiplied)) {
        return false;
    }
    const QRect bounds = clip.intersected(target.rect());
    const int originX = anchorX - anchorPixel_;
    const int originY = anchorY - anchorPixel_;
    // Image rows inside the clip; QRect's bottom is its last row, hence the + 1 below. True is
    // also returned when no row is left, as there is nothing to copy.
    const int firstRow = std::max(0, bounds.top() - originY);
    const int endRow = std::min(image_.height(), bounds.bottom() + 1 - originY);
    if (firstRow >= endRow) {
        return true;
    }
    const auto first = runs_.begin() + static_cast<std::ptrdiff_t>(rowStarts_[firstRow]);
    const auto end = runs_.begin() + static_cast<std::ptrdiff_t>(rowStarts_[endRow]);
    for (auto run = first; run != end; ++run) {
        const int y = originY + run->y;
        const int left = std::max(originX + run->left, bounds.left());
        const int right = std::min(originX + run->right, bounds.right() + 1);
        // Must come before the copy: a negative length would turn into a huge unsigned size.
        if (left >= right) {
            continue;
        }
        // A run from 3 to before 9 with originX 20 and a clip starting at 25 copies 4 pixels, from
        // image column 5 on.
        std::memcpy(reinterpret_cast<QRgb*>(target.scanLine(y)) + left,
                    reinterpret_cast<const QRgb*>(image_.constScanLine(run->y)) + (left - originX),
                    static_cast<std::size_t>(right - left) * sizeof(QRgb));
    }
    return true;
}
