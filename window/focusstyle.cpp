/*
 * Wraps a base style and adds a highlight-coloured outline to push buttons and scroll areas that
 * got the focus by keyboard. The base draws first, so the outline lies on top.
 */
#include "window/focusstyle.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// The focus was moved by keys to this control: only then do styles show it.
bool HasKeyboardFocus(const QStyleOption& option) {
    return (option.state & QStyle::State_HasFocus) != 0 &&
           (option.state & QStyle::State_KeyboardFocusChange) != 0;
}

void DrawOutline(QPainter& painter, const QRect& rect, const QPalette& palette) {
    painter.save();
    painter.setPen(QPen(palette.color(QPalette::Highlight), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

}  // namespace

// A null base makes QProxyStyle use the native style; otherwise it takes ownership of the created
// one.
FocusStyle::FocusStyle(const QString& baseName)
    : QProxyStyle(baseName.isEmpty() ? nullptr : QStyleFactory::create(baseName)) {}

void FocusStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (option == nullptr || painter == nullptr || !HasKeyboardFocus(*option)) {
        return;
    }
    if (element == CE_PushButton) {
        DrawOutline(*painter, subElementRect(SE_PushButtonFocusRect, option, widget),
                    option->palette);
    } else if (element == CE_ShapedFrame &&
               qobject_cast<const QAbstractScrollArea*>(widget) != nullptr) {
        // Other framed widgets such as labels draw this element too, so the cast limits the
        // outline to scroll areas, around their whole rect.
        DrawOutline(*painter, option->rect, option->palette);
    }
}
