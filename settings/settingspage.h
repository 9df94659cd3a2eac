#pragma once

#include <QWidget>

// A page of the settings sheet. It takes its values from the settings when it is first shown and
// stores them only in its OK step, which the sheet runs only for pages that were shown.
class SettingsPage : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

    bool WasShown() const { return shown_; }

    // Whether the page may be left (and the sheet closed with OK) as it stands.
    virtual bool IsValid() const { return true; }
    // Tells the learner what is wrong and puts the focus there.
    virtual void ReportInvalid() {}
    // The OK step: the page's values into the settings.
    virtual void Store() = 0;

  protected:
    // Fills the page from the settings, the first time it is shown.
    virtual void Open() = 0;
    void showEvent(QShowEvent* event) override;

  private:
    bool shown_ = false;
};
