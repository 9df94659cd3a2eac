/*
 * Pairs a line edit with two arrow buttons that step its number. The text is what Value() reports,
 * while position_ remembers where stepping goes on when the text is no number. Buttons and arrow
 * keys meet in StepBy(), which keeps its result within the range; SetValue() and typing may leave
 * a number outside it in the edit.
 */
#include "settings/numberedit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

NumberEdit::NumberEdit(int minimum, int maximum, QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)),
      minimum_(minimum),
      maximum_(maximum),
      position_(minimum) {
    // The pattern also accepts an empty text and sets no limit on the length, so Value() can still
    // fail.
    edit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit_));
    edit_->setMaximumWidth(edit_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    edit_->installEventFilter(this);
    setFocusProxy(edit_);

    for (QToolButton* button : {up_, down_}) {
        button->setArrowType(button == up_ ? Qt::UpArrow : Qt::DownArrow);
        button->setAutoRepeat(true);
        // Clicking an arrow leaves the focus in the edit.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, edit_->sizeHint().height() / 2);
    }
    connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });

    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_);
    layout->addLayout(arrows);
    layout->addStretch();
}

void NumberEdit::SetValue(int value) {
    // Only the position is clamped: with a range of 1 to 20, SetValue(25) shows 25 and keeps 20.
    position_ = std::clamp(value, minimum_, maximum_);
    edit_->setText(QString::number(value));
}

std::optional<int> NumberEdit::Value() const {
    bool ok = false;
    const int value = edit_->text().trimmed().toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

void NumberEdit::StepBy(int steps) {
    // Typed text overrides the kept position. With a range of 1 to 20, a typed 25 counts as 20, so
    // one step down gives 19 and one step up 20. An empty text steps from the last position.
    if (const std::optional<int> typed = Value()) {
        position_ = std::clamp(*typed, minimum_, maximum_);
    }
    position_ = std::clamp(position_ + steps, minimum_, maximum_);
    edit_->setText(QString::number(position_));
    edit_->selectAll();
}

bool NumberEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            StepBy(key->key() == Qt::Key_Up ? 1 : -1);
            // The key ends here and does not reach the edit.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
