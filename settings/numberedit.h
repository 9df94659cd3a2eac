#pragma once

#include <QWidget>
#include <optional>

class QLineEdit;
class QToolButton;

// An edit that takes digits only, with an up-down control beside it: the arrows (buttons or keys)
// step the number within its range and write it into the edit. What the learner types stays as
// typed, also out of range; the page checks it when it is left.
class NumberEdit : public QWidget {
    Q_OBJECT
  public:
    NumberEdit(int minimum, int maximum, QWidget* parent = nullptr);

    QLineEdit* Edit() const { return edit_; }
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }

    void SetValue(int value);
    // The text as an integer; nullopt when it is none (empty, or too long for one).
    std::optional<int> Value() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void StepBy(int steps);

    QLineEdit* edit_;
    QToolButton* up_;
    QToolButton* down_;
    int minimum_;
    int maximum_;
    int position_;  // the up-down's own position, kept when the text is no number
};
