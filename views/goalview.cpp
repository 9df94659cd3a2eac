/*
 * Shows a goal room as a picture and as words for screen readers. SetRoom builds the room in the
 * view's own graphics component, and its result decides whether there is anything to draw or
 * describe. Changing the room or the marks renews the words and asks for a repaint, which fetches
 * a fresh image through Picture.
 */
#include "views/goalview.h"

#include <QPainter>

#include "base/resources.h"
#include "world/roomwords.h"
#include "world/scenepicture.h"

GoalView::GoalView(QWidget* parent)
    : QWidget(parent), settings_(appSettings()), graphics_(settings_) {
    setMinimumSize(160, 120);
}

bool GoalView::SetRoom(const RoomData& room) {
    // The marks belong to the room before, so they go before the new words are put together.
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
    ::MarkCells(picture, graphics_, marked_);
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
    // A 640x320 scene in a 320x240 view shrinks to 320x160 and is drawn at y = 40; one that fits
    // is only centred.
    if (size.width() > width() || size.height() > height()) {
        size.scale(this->size(), Qt::KeepAspectRatio);
    }
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, picture);
}
