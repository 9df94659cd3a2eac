#pragma once

#include <QDialog>
#include <array>

class CGraphicsPage;
class CInterpreterPage;
class CSpeedsPage;
class QDialogButtonBox;
class QPushButton;
class QStackedWidget;
class QTabBar;
class SettingsPage;

// The settings sheet: the Graphics, Interpreter and Speeds pages behind their tabs, with OK and
// Cancel. It opens on the Graphics page; OK runs the OK step of every page that was shown.
// A page that is not valid cannot be left, and the sheet not closed with OK.
class CSettingsSheet : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kCaptionText = 124;

    explicit CSettingsSheet(QWidget* parent = nullptr);

    QTabBar* Tabs() const { return tabs_; }
    CGraphicsPage& Graphics() const { return *graphics_; }
    CInterpreterPage& Interpreter() const { return *interpreter_; }
    CSpeedsPage& Speeds() const { return *speeds_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    SettingsPage* CurrentPage() const;

    void accept() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Turns to a page unless the current one may not be left.
    void TurnTo(int index);

    QTabBar* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    CGraphicsPage* graphics_ = nullptr;
    CInterpreterPage* interpreter_ = nullptr;
    CSpeedsPage* speeds_ = nullptr;
    std::array<SettingsPage*, 3> pages_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
