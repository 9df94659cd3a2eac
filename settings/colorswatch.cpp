/*
 * Paints a colour patch and lets mouse or keyboard replace its colour through the chooser. Every
 * accepted gesture ends in Choose, which hands the result to SetColor, and that repaints and
 * reports a change. The mouse handlers share flags and a timestamp so that one double click does
 * not open the chooser twice.
 */
#include "settings/colorswatch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "prompts/prompts.h"

namespace {

// The lowest byte is red: 0x000080FF gives red 255, green 128, blue 0.
QColor FromColorRef(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace

CColorSwatch::CColorSwatch(QWidget* parent) : QWidget(parent) {
    // A plain QWidget takes no focus by default; without this the space bar would not reach the
    // swatch.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize CColorSwatch::sizeHint() const {
    return QSize(48, 20);
}

void CColorSwatch::SetColor(std::uint32_t color) {
    const bool changed = color != color_;
    color_ = color;
    update();
    if (changed) {
        // Sent after color_ is set, so a receiver that calls Color() gets the new value.
        emit colorChanged(color_);
    }
}

void CColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    if (focused_) {
        // The classic dotted focus rectangle: the style's own is too faint on a coloured patch.
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline is drawn one pixel beyond the rectangle's width and height; the
        // adjustment keeps its right and bottom edges visible.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    } else {
        painter.setPen(Qt::white);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
    painter.fillRect(area.adjusted(1, 1, -1, -1), FromColorRef(color_));
}

void CColorSwatch::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        pressed_ = true;
    }
    QWidget::mousePressEvent(event);
}

void CColorSwatch::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Releasing outside the swatch cancels the click.
        const bool click =
            pressed_ && !endsDoubleClick_ && rect().contains(event->position().toPoint());
        pressed_ = false;
        endsDoubleClick_ = false;
        if (click) {
            // Noted before the chooser opens, so a following double click can be measured against
            // this release.
            chosenByClickAt_ = event->timestamp();
            Choose();
        }
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CColorSwatch::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Its first click has opened the chooser when it was released on the swatch; the release
        // that ends the double click opens nothing more.
        endsDoubleClick_ = true;
        // With an interval of 400 ms, a click at 1000 and a double click at 1200 open nothing
        // more; without a recent choosing click, the chooser opens here.
        if (!chosenByClickAt_ || event->timestamp() - *chosenByClickAt_ >
                                     static_cast<quint64>(QApplication::doubleClickInterval())) {
            Choose();
        }
        chosenByClickAt_.reset();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CColorSwatch::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        Choose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CColorSwatch::focusInEvent(QFocusEvent* event) {
    focused_ = true;
    update();
    QWidget::focusInEvent(event);
}

void CColorSwatch::focusOutEvent(QFocusEvent* event) {
    focused_ = false;
    update();
    QWidget::focusOutEvent(event);
}

void CColorSwatch::Choose() {
    // No value means nothing was chosen, and the colour stays.
    if (const std::optional<std::uint32_t> chosen = prompts().ChooseColor(this, color_)) {
        SetColor(*chosen);
    }
}
