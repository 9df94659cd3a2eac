/*
 * Creates, places and updates the position and counter labels, and tells which context popup
 * belongs to a point. Each update compares the world's values with those last written, and only a
 * difference leads to a new text and a new font fit. The visibility of the labels and the
 * ShowPositionBar setting are changed together, and the popup test relies on the setting.
 */
#include "ui/positionbar.h"

#include <QFontMetrics>
#include <QLabel>

#include "base/appsettings.h"
#include "base/resources.h"
#include "ui/menus/contextmenus.h"
#include "world/graphics.h"

namespace {

constexpr int kDialog = 102;

// Works on a copy because QString::replace changes the string in place. A format without %d comes
// back unchanged.
QString WithNumber(const QString& format, int value) {
    QString text = format;
    return text.replace(QStringLiteral("%d"), QString::number(value));
}

// The labels keep their fixed pixel sizes; a text wider than its label is drawn in a smaller
// font instead of being cut, so a large counter stays readable.
void SetFittingText(QLabel& label, const QString& text, const QFont& normal) {
    // Starts from the normal font each time, not from the label's present one, so the text grows
    // back when it gets shorter. For example, from 9 points it tries 8.5, then 8, and stops at 6
    // even if the text is still too wide. A font sized in pixels reports -1 points, so the loop
    // leaves it alone.
    QFont font = normal;
    qreal size = normal.pointSizeF();
    while (size > 6 && QFontMetrics(font).horizontalAdvance(text) > label.width()) {
        size -= 0.5;
        font.setPointSizeF(size);
    }
    label.setFont(font);
    label.setText(text);
}

QLabel* MakeLabel(QWidget* parent, int id) {
    auto* label = new QLabel(resources().DialogText(kDialog, id), parent);
    // The object name carries the number, as in label1075, so a label can also be found through
    // Qt's object tree.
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

void PositionBar::Place(const QRect& x, const QRect& y, const QRect& counter) {
    labelX_->setGeometry(x);
    labelY_->setGeometry(y);
    labelCounter_->setGeometry(counter);
}

void PositionBar::ShowPositions(bool show) {
    labelX_->setVisible(show);
    labelY_->setVisible(show);
    labelCounter_->setVisible(show);
    // Stored as 1 or 0; PopupAt tests for exactly 1.
    appSettings().ShowPositionBar = show ? 1 : 0;
}

void PositionBar::RefreshPositions(const CGraphics& graphics) {
    const ResourceSource& res = resources();
    // The parent's font is the normal size for the fit, since a label's own font may already have
    // been made smaller.
    const QFont& font = parent_->font();
    // A fast run posts one notification per operation: only changed values are rewritten.
    if (graphics.robotX + 1 != shownX_) {
        // The 1-based value is the one remembered, so robotX 0 is kept and shown as 1. The
        // starting value -1 differs from it, which makes the first call write the label.
        shownX_ = graphics.robotX + 1;
        SetFittingText(*labelX_, WithNumber(res.String(162), shownX_), font);
    }
    if (graphics.robotY + 1 != shownY_) {
        shownY_ = graphics.robotY + 1;
        SetFittingText(*labelY_, WithNumber(res.String(163), shownY_), font);
    }
    if (graphics.counter != shownCounter_) {
        shownCounter_ = graphics.counter;
        SetFittingText(*labelCounter_, WithNumber(res.String(164), shownCounter_), font);
    }
}

// The point must be in the parent's coordinates, because geometry() of a child widget is relative
// to its parent.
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
