/*
 * Puts an event filter on the room view that offers each key press to a callback and swallows
 * those it takes.
 */
#include "window/replaykeys.h"

#include <QKeyEvent>
#include <QWidget>

ReplayKeys::ReplayKeys(QWidget& roomView, std::function<bool(const QKeyEvent&)> take)
    : QObject(&roomView), take_(std::move(take)) {
    roomView.installEventFilter(this);
}

bool ReplayKeys::eventFilter(QObject* /*watched*/, QEvent* event) {
    return event->type() == QEvent::KeyPress && take_(*static_cast<QKeyEvent*>(event));
}
