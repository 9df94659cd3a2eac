/*
 * Shows the robot's position and the counter in three labels and keeps their texts readable when
 * they grow. Place stores the planned rectangles, and RefreshPositions rewrites changed texts;
 * both end in FitFonts, which first shrinks a label's font and then widens the labels to the left
 * into free space. The planned rectangles stay unchanged, so each fitting starts from them and not
 * from an earlier widening.
 */
#include "window/positionbar.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "base/appsettings.h"
#include "base/resources.h"
#include "commands/contextmenus.h"
#include "world/graphics.h"

namespace {

constexpr int kDialog = 102;
// The label formats, each with one "%d".
constexpr int kXFormat = 162;
constexpr int kYFormat = 163;
constexpr int kCounterFormat = 164;

QString WithNumber(const QString& format, int value) {
    QString text = format;
    return text.replace(QStringLiteral("%d"), QString::number(value));
}

// The gap kept to the control left of the labels when they widen.
constexpr int kGap = 4;

// The label's font for its text: the normal one, or a smaller one down to the smallest size as
// far as the text needs; the width still missing at that size is returned.
int FitFont(QLabel& label, int width, const QFont& normal) {
    // Starts from the normal font each time, so a label gets its full size back when its text
    // becomes shorter.
    QFont font = normal;
    qreal size = normal.pointSizeF();
    const QString text = label.text();
    // A font set in pixels keeps its size: the label only widens.
    while (size > PositionBar::kSmallestPointSize &&
           QFontMetrics(font).horizontalAdvance(text) > width) {
        // Goes down in half points and stops exactly at the smallest size, which also ends the
        // loop.
        size = std::max(PositionBar::kSmallestPointSize, size - 0.5);
        font.setPointSizeF(size);
    }
    label.setFont(font);
    return std::max(0, QFontMetrics(font).horizontalAdvance(text) - width);
}

QLabel* MakeLabel(QWidget* parent, int id) {
    // The parent widget owns the label; PositionBar keeps a plain pointer.
    auto* label = new QLabel(resources().DialogText(kDialog, id), parent);
    label->setObjectName(QStringLiteral("label%1").arg(id));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

PositionBar::PositionBar(QWidget* parent)
    : parent_(parent),
      labelX_(MakeLabel(parent, 1075)),
      labelY_(MakeLabel(parent, 1076)),
      labelCounter_(MakeLabel(parent, 1077)) {}

QLabel* PositionBar::Label(int id) const {
    switch (id) {
        case 1075:
            return labelX_;
        case 1076:
            return labelY_;
        case 1077:
            return labelCounter_;
        default:
            return nullptr;
    }
}

// New rectangles can change every width, so all three labels are fitted again.
void PositionBar::Place(const QRect& x, const QRect& y, const QRect& counter) {
    placeX_ = x;
    placeY_ = y;
    placeCounter_ = counter;
    FitFonts(true, true, true);
}

// Finds where the labels may begin when they widen: right of the siblings that share their height
// and start left of the X label. Hidden siblings count too. Windows are skipped, as their geometry
// is not in the parent's coordinates. With no such sibling the result is 0.
int PositionBar::FreeLeftEdge() const {
    int edge = 0;
    const int top = placeX_.top();
    const int bottom = std::max({placeX_.bottom(), placeY_.bottom(), placeCounter_.bottom()});
    for (const QObject* child : parent_->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget == nullptr || widget->isWindow() || widget == labelX_ || widget == labelY_ ||
            widget == labelCounter_) {
            continue;
        }
        const QRect place = widget->geometry();
        if (place.bottom() >= top && place.top() <= bottom && place.left() < placeX_.left()) {
            // QRect::right() is the last pixel inside: a toolbar at 4 with width 300 has right()
            // 303 and gives 308.
            edge = std::max(edge, place.right() + 1 + kGap);
        }
    }
    return edge;
}

// The flags choose which fonts are measured again; the other labels keep their missing width from
// before, since all three geometries are set anew.
void PositionBar::FitFonts(bool x, bool y, bool counter) {
    const QFont& font = parent_->font();
    if (x) {
        missingX_ = FitFont(*labelX_, placeX_.width(), font);
    }
    if (y) {
        missingY_ = FitFont(*labelY_, placeY_.width(), font);
    }
    if (counter) {
        missingCounter_ = FitFont(*labelCounter_, placeCounter_.width(), font);
    }
    // The free space goes to the counter first, the label most likely to grow.
    int free = std::max(0, placeX_.left() - FreeLeftEdge());
    // With 92 pixels free and 60, 40 and 10 missing for counter, Y and X, they get 60, 32 and 0.
    const int widenCounter = std::min(missingCounter_, free);
    free -= widenCounter;
    const int widenY = std::min(missingY_, free);
    free -= widenY;
    const int widenX = std::min(missingX_, free);
    // Each label keeps its right edge against its neighbour: the Y label moves left by the
    // counter's gain, the X label by both gains.
    labelCounter_->setGeometry(placeCounter_.adjusted(-widenCounter, 0, 0, 0));
    labelY_->setGeometry(placeY_.translated(-widenCounter, 0).adjusted(-widenY, 0, 0, 0));
    labelX_->setGeometry(placeX_.translated(-widenCounter - widenY, 0).adjusted(-widenX, 0, 0, 0));
}

void PositionBar::ShowPositions(bool show) {
    labelX_->setVisible(show);
    labelY_->setVisible(show);
    labelCounter_->setVisible(show);
    appSettings().ShowPositionBar = show ? 1 : 0;
}

void PositionBar::RefreshPositions(const CGraphics& graphics) {
    const ResourceSource& res = resources();
    // A fast run posts one notification per operation: only changed values are rewritten.
    const bool x = graphics.robotX + 1 != shownX_;
    const bool y = graphics.robotY + 1 != shownY_;
    const bool counter = graphics.counter != shownCounter_;
    if (x) {
        // The world counts cells from 0, the label from 1.
        shownX_ = graphics.robotX + 1;
        labelX_->setText(WithNumber(res.String(kXFormat), shownX_));
    }
    if (y) {
        shownY_ = graphics.robotY + 1;
        labelY_->setText(WithNumber(res.String(kYFormat), shownY_));
    }
    if (counter) {
        shownCounter_ = graphics.counter;
        labelCounter_->setText(WithNumber(res.String(kCounterFormat), shownCounter_));
    }
    // Comes after the texts are set, because FitFont measures the label's current text.
    if (x || y || counter) {
        FitFonts(x, y, counter);
    }
}

// The point must be in the parent's coordinates, like the labels' geometry. The setting is tested
// first because hidden labels keep their rectangles; -1 means no popup.
int PositionBar::PopupAt(const QPoint& point) const {
    if (appSettings().ShowPositionBar != 1) {
        return -1;
    }
    if (labelX_->geometry().contains(point) || labelY_->geometry().contains(point)) {
        return kPositionsPopup;
    }
    if (labelCounter_->geometry().contains(point)) {
        return kCounterPopup;
    }
    return -1;
}
