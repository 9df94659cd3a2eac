#include "settings/roompreview.h"

#include <QPainter>

namespace {

// A room two cells wide and deep, as high as a wall block, with headroom for Robik.
constexpr int kPreviewCells = 2;
constexpr int kPreviewMaxZ = 5 + 6;
// The empty headroom above the wall is not shown.
constexpr int kHiddenTop = 96;

}  // namespace

RoomPreview::RoomPreview(QWidget* parent)
    : QWidget(parent), settings_(appSettings()), graphics_(settings_) {
    settings_.MaxX = kPreviewCells;
    settings_.MaxY = kPreviewCells;
    settings_.MaxZ = kPreviewMaxZ;
    graphics_.Init();
    graphics_.AddWall(0, 0);
    graphics_.AddBrick(1, 0);
    graphics_.SetMark(0, 1, 1);
    // Robik in front, looking at the brick.
    graphics_.robotX = 1;
    graphics_.robotY = 1;
    graphics_.direction = 3;
    graphics_.RedrawAll();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RoomPreview::SetColors(const SwatchColors& colors) {
    StoreSwatchColors(colors, settings_);
    graphics_.CreatePens();
    graphics_.RedrawAll();
    update();
}

QSize RoomPreview::sizeHint() const {
    return QSize(graphics_.GetSceneWidth(), graphics_.GetSceneHeight() - kHiddenTop);
}

void RoomPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QSize size = sizeHint();
    graphics_.PaintAt(painter, (width() - size.width()) / 2,
                      (height() - size.height()) / 2 - kHiddenTop);
}
