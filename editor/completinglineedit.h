#pragma once

#include <QLineEdit>

#include "editor/completionpopup.h"

// A one-line edit whose words complete as the program editor's do: Ctrl+Space, or three letters
// typed.
class CompletingLineEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit CompletingLineEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

    void SetCompletionSource(CompletionPopup::Source source);
    CompletionPopup* Completion() const { return completion_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The word's characters before the caret, when the caret ends it; else empty.
    QString WordBeforeCaret() const;

    CompletionPopup* completion_ = nullptr;
};
