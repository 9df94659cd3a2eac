#include "window/windowcycle.h"

#include <QApplication>
#include <QDialog>
#include <QShortcut>
#include <QWidget>
#include <algorithm>
#include <vector>

WindowCycle::WindowCycle(QWidget& mainWindow) : QObject(&mainWindow), mainWindow_(mainWindow) {
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), &mainWindow);
    // The key works from each of the windows beside the main window too.
    key->setContext(Qt::ApplicationShortcut);
    connect(key, &QShortcut::activated, this, [this] { Next(); });
}

bool WindowCycle::Next() {
    // The main window first, then its visible tool windows in the order they were made.
    std::vector<QWidget*> windows{&mainWindow_};
    for (QWidget* child : mainWindow_.findChildren<QWidget*>()) {
        if (child->isWindow() && child->isVisible() &&
            (child->windowType() == Qt::Tool || child->windowType() == Qt::Window) &&
            qobject_cast<QDialog*>(child) == nullptr) {
            windows.push_back(child);
        }
    }
    if (windows.size() < 2) {
        return false;
    }
    const auto active = std::find(windows.begin(), windows.end(), QApplication::activeWindow());
    QWidget* next =
        active == windows.end() || active + 1 == windows.end() ? windows.front() : *(active + 1);
    next->raise();
    next->activateWindow();
    // The control that had the focus there gets it back; a window never focused, its first one.
    QWidget* focus =
        next->focusWidget() != nullptr ? next->focusWidget() : next->nextInFocusChain();
    if (focus != nullptr && focus->window() == next) {
        focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return true;
}
