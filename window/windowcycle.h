#pragma once

#include <QObject>

class QWidget;

// Ctrl+F6 goes from the main window to the next open window beside it (run view, task window,
// help) and at the end back to the main window, so the keyboard alone reaches every window.
class WindowCycle : public QObject {
  public:
    explicit WindowCycle(QWidget& mainWindow);

    // The next window after the active one, activated with its focus; false when none is open.
    bool Next();

  private:
    QWidget& mainWindow_;
};
