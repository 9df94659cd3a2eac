#pragma once

#include <QDialog>
#include <string_view>

#include "base/textcodec.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The run-error dialog: the message, which text holds the error ("Program." or "Parancssor.")
// and that text read-only with the caret at the error and its line at the top.
class CRunErrorDlg : public QDialog {
    Q_OBJECT
  public:
    // The result of the "&Szerkesztő" button.
    static constexpr int kEditorResult = 1068;

    // position points into programText (its terminator included) or into commandText; null when
    // the error has no position. errorCode (-1 .. -9) chooses the help link under the message,
    // after the hint's lines; 0 shows neither.
    CRunErrorDlg(QWidget* parent, const QString& message, const char* position,
                 std::string_view programText, std::string_view commandText, int errorCode = 0,
                 const QString& hint = {});

    // The help anchor of each run error code: "hiba1" .. "hiba9".
    static QString HelpAnchor(int errorCode);
    // The anchor whose link the learner followed; empty when none. The dialog closes then, and
    // the help opens once it has.
    QString HelpAsked() const { return helpAsked_; }

    // The error's offset in the program text; 0 when the error lies in the command text.
    int Offset() const { return offset_; }
    bool InProgram() const { return inProgram_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ScrollCaretLineToTop();

    int offset_ = 0;
    QPushButton* editorButton_;
    QPlainTextEdit* text_;
    QString message_;
    QString place_;
    bool inProgram_ = false;
    int caret_ = 0;
    QString helpAsked_;
};
