/*
 * Draws controls as the base style does, then adds a thin frame in the highlight colour to a push
 * button focused from the keyboard.
 */
#include "langpick/selectorstyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

SelectorStyle::SelectorStyle(const QString& baseName)
    : QProxyStyle(baseName.isEmpty() ? nullptr : QStyleFactory::create(baseName)) {}

void SelectorStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    // Only a focus moved by keys is shown, as the style shows it on the other controls.
    if (element != CE_PushButton || option == nullptr || painter == nullptr ||
        (option->state & State_HasFocus) == 0 || (option->state & State_KeyboardFocusChange) == 0) {
        return;
    }
    painter->save();
    painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1));
    painter->setBrush(Qt::NoBrush);
    // A 1-pixel pen makes drawRect cover one pixel more each way, so a 20 by 10 area is drawn as
    // 19 by 9 to stay inside.
    painter->drawRect(
        subElementRect(SE_PushButtonFocusRect, option, widget).adjusted(0, 0, -1, -1));
    painter->restore();
}
