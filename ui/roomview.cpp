/*
 * Shows the room and turns key presses into direct commands on it. Keys that act on the room
 * change the graphics object at once, between two calls to the history, and then only the dirty
 * rectangle is repainted. Mode changes and letter keys are posted to the owner window as messages
 * instead. While a run is active, the view gives the focus back and ignores direct keys, so that
 * the user does not change the room under the running program.
 */
#include "ui/roomview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include "run/runstate.h"
#include "run/windowmessage.h"

CRoomView::CRoomView(QWidget* owner, QWidget* parent, std::function<bool()> runActive)
    : QWidget(parent), owner_(owner), runActive_(std::move(runActive)) {
    setObjectName(QStringLiteral("roomView"));
    setFocusPolicy(Qt::TabFocus);
    // Mouse events pass through to the widget below, so a click does not reach this view.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Tells Qt not to clear the background first, which obliges paintEvent to cover the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(qApp, &QApplication::focusChanged, this, &CRoomView::OnFocusChanged);
}

// The event must be allocated with new, because postEvent takes ownership and deletes it after
// delivery. The call returns before the owner handles the message.
void CRoomView::PostMessage(int message, int wparam) {
    QCoreApplication::postEvent(owner_, new CWindowMessage(message, wparam));
}

// The signal comes from the application for every focus change, so changes that do not end at this
// view are dropped first. That also stops the setFocus below from being handled again when it
// raises the signal itself.
void CRoomView::OnFocusChanged(QWidget* old, QWidget* now) {
    if (now != this) {
        return;
    }
    if (runActive_()) {
        // The view takes no part while a run is active: the focus goes back where it came from.
        if (old != nullptr && old != this) {
            old->setFocus(Qt::OtherFocusReason);
        } else {
            clearFocus();
        }
        return;
    }
    PostMessage(WM_SET_MODE, kModeDirect);
}

// Taking the rectangle may give nothing, and then no repaint is requested.
void CRoomView::InvalidateDirty() {
    if (const std::optional<QRect> dirty = graphics_.TakeDirtyRect()) {
        update(*dirty);
    }
}

bool CRoomView::event(QEvent* event) {
    // Tab would move the focus before keyPressEvent sees it; the view wants every key.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

// Returns true when the key was used here. Undo and redo are handled before BeforeChange, as they
// step through the history rather than add a change to it.
bool CRoomView::DirectKey(const QKeyEvent& key) {
    const bool keypad = key.modifiers().testFlag(Qt::KeypadModifier);
    const int code = key.key();
    // A letter held with Ctrl or Alt is a command key, grey or not, never a letter command.
    const bool commandKey =
        (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    // The second key counts only with the keypad modifier: 8 on the keypad steps like the up
    // arrow, while 8 in the main row matches nothing.
    auto is = [&](Qt::Key main, Qt::Key pad) { return code == main || (keypad && code == pad); };
    if (code == Qt::Key_Tab || code == Qt::Key_Backtab) {
        PostMessage(WM_SET_MODE, kModeCommandLine);
        return true;
    }
    if (key.modifiers().testFlag(Qt::ControlModifier)) {
        if (code == Qt::Key_Z) {
            Undo();
            return true;
        }
        if (code == Qt::Key_Y) {
            Redo();
            return true;
        }
    }
    history_.BeforeChange(graphics_);
    if (is(Qt::Key_Up, Qt::Key_8)) {
        graphics_.Step();
    } else if (is(Qt::Key_Left, Qt::Key_4)) {
        graphics_.TurnLeft();
    } else if (is(Qt::Key_Right, Qt::Key_6)) {
        graphics_.TurnRight();
    } else if (is(Qt::Key_Home, Qt::Key_7)) {
        graphics_.PutBrick();
    } else if (is(Qt::Key_End, Qt::Key_1)) {
        graphics_.TakeBrick();
    } else if (is(Qt::Key_PageUp, Qt::Key_9)) {
        graphics_.PutWall();
    } else if (is(Qt::Key_PageDown, Qt::Key_3)) {
        graphics_.TakeWall();
    } else if (is(Qt::Key_Insert, Qt::Key_5) || code == Qt::Key_Clear) {
        if (graphics_.IsMarkHere() != 0) {
            graphics_.RemoveMark();
        } else {
            graphics_.PutMark();
        }
    } else if (code >= Qt::Key_A && code <= Qt::Key_Z && !commandKey) {
        // Maps the Qt key code to a capital letter, whatever the shift state: Key_C is 2 past
        // Key_A, so 'A' + 2 gives 'C'. The room is not touched here; the owner acts on the letter.
        PostMessage(WM_DIRECT_KEY, 'A' + (code - Qt::Key_A));
        return true;
    } else {
        return false;
    }
    history_.AfterChange(graphics_);
    InvalidateDirty();
    return true;
}

// False means that the history had nothing to put back, and then neither a repaint nor the
// callback follows.
bool CRoomView::Undo() {
    if (!history_.Undo(graphics_)) {
        return false;
    }
    Replaced();
    return true;
}

bool CRoomView::Redo() {
    if (!history_.Redo(graphics_)) {
        return false;
    }
    Replaced();
    return true;
}

bool CRoomView::BackToBeforeRun() {
    if (!history_.BackToBeforeRun(graphics_)) {
        return false;
    }
    Replaced();
    return true;
}

// Shared end of undo, redo and the return to the state before a run. The optional callback lets
// the owner refresh what depends on the room.
void CRoomView::Replaced() {
    InvalidateDirty();
    if (roomReplaced_) {
        roomReplaced_();
    }
}

void CRoomView::keyPressEvent(QKeyEvent* event) {
    // Alt combinations are the window's (menus, the stop key); everything else ends here, as in
    // a control that asks for all keys.
    if (event->modifiers().testFlag(Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!runActive_()) {
        DirectKey(*event);
    }
    // Accepted even when the key did nothing or a run is active, so that keys such as Escape do
    // not travel on to the parent widget.
    event->accept();
}

void CRoomView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Fills the exposed part because of the opaque paint attribute. Paint still gets the full
    // rect(), so the picture's placement does not depend on which part is being repainted.
    painter.fillRect(event->rect(), palette().color(QPalette::Button));
    graphics_.Paint(painter, rect());
}
