#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <functional>
#include <vector>

// A picture painted once into a transparent image and then copied wherever it is needed. Its
// outlines are painted without antialiasing at whole-pixel positions, so every pixel is either
// untouched or opaque, and the copy has exactly the pixels that painting the outlines there gives.
class Sprite {
  public:
    // How far a sprite reaches beyond the box it was built for, for the pens' outer pixels.
    static constexpr int kMargin = 4;

    bool IsEmpty() const { return image_.isNull(); }
    void Clear() { image_ = QImage(); }

    // Paints the picture of a box of `size` with its anchor at the box's top-left corner,
    // starting with the pen and brush that `like` has selected. At a `scale` other than 1 the
    // picture is painted enlarged, its anchor on a whole pixel of the image.
    void Build(QSize size, const QPainter& like,
               const std::function<void(QPainter&, int anchorX, int anchorY)>& paint,
               double scale = 1.0);

    void DrawAt(QPainter& target, int anchorX, int anchorY) const {
        target.drawImage(anchorX - anchorPixel_, anchorY - anchorPixel_, image_);
    }

    // Copies the picture's opaque pixels straight into an RGB32 or premultiplied image, within
    // `clip` (the image's pixels); false when it cannot, and nothing is copied then.
    bool CopyInto(QImage& target, int anchorX, int anchorY, const QRect& clip) const;

  private:
    // Opaque pixels of one row, from `left` to before `right`.
    struct Run {
        int y;
        int left;
        int right;
    };
    void FindRuns();

    QImage image_;
    std::vector<Run> runs_;
    // Where each row's runs begin in runs_, and one past the last row's.
    std::vector<std::size_t> rowStarts_;
    // Every pixel is either opaque or untouched, so copying the runs equals drawing the image.
    bool copyable_ = false;
    // Where the anchor lies in the image, in its pixels along both axes.
    int anchorPixel_ = kMargin;
};
