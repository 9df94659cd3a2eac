/*
 * Turns two key strokes in one window into stop requests for the run session, by filtering the
 * whole application's events from construction to destruction. Escape is swallowed while the
 * session is active; letting go of Space with Alt held also asks for a stop, but that event
 * travels on.
 */
#include "ui/stopkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "ui/runsession.h"

StopKeys::StopKeys(QWidget* window, RunSession& session) : window_(window), session_(session) {
    qApp->installEventFilter(this);
}

StopKeys::~StopKeys() {
    qApp->removeEventFilter(this);
}

bool StopKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // A dialog is its own window(), so Escape typed there still reaches it.
    if (widget == nullptr || widget->window() != window_) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // The close box and Alt+F4 still close during a run.
    if (type == QEvent::KeyPress && session_.Active() && key->key() == Qt::Key_Escape &&
        key->modifiers() == Qt::NoModifier) {
        session_.RequestStop();
        return true;
    }
    if (type == QEvent::KeyRelease && key->key() == Qt::Key_Space &&
        key->modifiers().testFlag(Qt::AltModifier) && session_.Running()) {
        session_.RequestStop();
    }
    return false;
}
