#pragma once

#include <QDialog>

class QPlainTextEdit;

// The whole room in words, row by row, in a read-only text a screen reader reads line by line
// and the learner can walk with the arrow keys.
class CRoomWordsDlg : public QDialog {
    Q_OBJECT
  public:
    // Strings: the caption, and the Close button.
    static constexpr int kCaption = 627;
    static constexpr int kClose = 628;

    CRoomWordsDlg(const QString& words, QWidget* parent);

    QPlainTextEdit* Text() const { return text_; }

  private:
    QPlainTextEdit* text_;
};
