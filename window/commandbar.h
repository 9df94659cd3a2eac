#pragma once

#include <QString>
#include <functional>

#include "editor/completionpopup.h"

#include "window/commandhistory.h"

class QComboBox;
class QPushButton;
class QWidget;
class SettingsStore;

// The command line with its history and the Do-it button beside it, which is the stop button
// while a run is active.
class CommandBar {
  public:
    // Both controls are children of parent; a click on the button calls onDoIt.
    CommandBar(QWidget* parent, std::function<void()> onDoIt);

    QComboBox* Line() const { return line_; }
    QPushButton* DoItButton() const { return doIt_; }
    const CommandHistory& History() const { return history_; }

    void LoadHistory(const SettingsStore& store, int maxCount);
    void SaveHistory(SettingsStore& store) const;

    // The confirmed line: a non-empty one enters the history and leaves the edit field empty.
    QString TakeLine(int maxCount);

    void SetEnabled(bool line, bool button);

    // The words that complete the word before the caret (Ctrl+Space, or three letters typed).
    void SetCompletionSource(CompletionPopup::Source source);
    CompletionPopup* Completion() const;

    // The button's caption while a run is active ("Állj!", with the focus) and after it.
    void ShowRunning(bool running);

  private:
    void SyncHistoryToCombo();

    QPushButton* doIt_;
    QComboBox* line_;
    CommandHistory history_;
};
