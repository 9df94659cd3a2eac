/*
 * Filters the key events of the whole application and turns two of them into a stop request to the
 * run session, provided the widget receiving them belongs to the given window.
 */
#include "window/stopkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "window/runsession.h"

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
    // A dialog is its own window(), so its keys pass by, as do those sent to objects that are not
    // widgets.
    if (widget == nullptr || widget->window() != window_) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress && key->key() == Qt::Key_Escape) {
        if (session_.Active() && key->modifiers() == Qt::NoModifier) {
            session_.RequestStop();
            return true;
        }
        // Escape never closes the window; the close box, Alt+F4 and the exit command do. The
        // controls still see it first.
        return watched == window_;
    }
    if (type == QEvent::KeyRelease && key->key() == Qt::Key_Space &&
        key->modifiers().testFlag(Qt::AltModifier) && session_.Running()) {
        // The release is not swallowed; should it travel on to a parent widget, Running() is
        // already false.
        session_.RequestStop();
    }
    return false;
}
