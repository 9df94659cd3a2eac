#include "views/goalview.h"

#include <QPainter>
#include <QPolygon>

#include "base/resources.h"
#include "world/roomwords.h"

namespace {

// A cell's top face in the scene, as the painter places a block's picture at the view's turn.
QPolygon TopFace(const CGraphics& graphics, int x, int y) {
    const QPoint anchor = graphics.CellAnchor(x, y, graphics.GetHeight(x, y));
    const int anchorX = anchor.x();
    const int anchorY = anchor.y();
    QPolygon face;
    face << QPoint(anchorX + 32, anchorY) << QPoint(anchorX + 64, anchorY + 16)
         << QPoint(anchorX + 32, anchorY + 32) << QPoint(anchorX, anchorY + 16);
    return face;
}

}  // namespace

GoalView::GoalView(QWidget* parent)
    : QWidget(parent), settings_(appSettings()), graphics_(settings_) {
    setMinimumSize(160, 120);
}

bool GoalView::SetRoom(const RoomData& room) {
    marked_.clear();
    hasRoom_ = ApplyRoom(graphics_, room, settings_);
    TellInWords();
    update();
    return hasRoom_;
}

void GoalView::SetViewRotation(int quarterTurns) {
    graphics_.SetViewRotation(quarterTurns);
    update();
}

void GoalView::MarkCells(std::vector<QPoint> cells) {
    marked_ = std::move(cells);
    TellInWords();
    update();
}

void GoalView::TellInWords() {
    const RoomWordsTexts texts = LoadRoomWordsTexts(resources());
    setAccessibleName(resources().String(kGoalNameString));
    QString words = hasRoom_ ? DescribeRoom(graphics_, texts) : QString();
    if (hasRoom_ && !marked_.empty()) {
        words += QLatin1Char('\n') + DescribeDifferences(marked_, texts);
    }
    setAccessibleDescription(words);
}

QImage GoalView::Picture() {
    if (!hasRoom_) {
        return {};
    }
    QImage picture = graphics_.SceneImage();
    QPainter painter(&picture);
    QPen pen(Qt::red);
    pen.setWidth(3);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QPoint& cell : marked_) {
        if (cell.x() >= 0 && cell.y() >= 0 && cell.x() < graphics_.Width() &&
            cell.y() < graphics_.Depth()) {
            painter.drawPolygon(TopFace(graphics_, cell.x(), cell.y()));
        }
    }
    return picture;
}

void GoalView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QImage picture = Picture();
    if (picture.isNull()) {
        return;
    }
    // Never larger than the scene itself: a small room keeps its own pixels.
    QSize size = picture.size();
    if (size.width() > width() || size.height() > height()) {
        size.scale(this->size(), Qt::KeepAspectRatio);
    }
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, picture);
}
