#pragma once

#include "settings/settingspage.h"

class QCheckBox;
class QLabel;
class QSlider;

// The Speeds page (dialog 165): how long a run waits after each world operation, on a slider of
// 41 positions from 1000 ms (0) down to no wait (40), and where that wait applies.
class CSpeedsPage : public SettingsPage {
    Q_OBJECT
  public:
    static constexpr int kDialog = 165;
    static constexpr int kLastPosition = 40;
    static constexpr int kStepMs = 25;
    static constexpr int kLongestWait = kLastPosition * kStepMs;

    explicit CSpeedsPage(QWidget* parent = nullptr);

    // The slider position for a stored wait of 0..1000 ms (rounded down to a step).
    static int PositionOfWait(int slowDown);
    static int WaitOfPosition(int position) { return kLongestWait - kStepMs * position; }

    QSlider* Slider() const { return slider_; }
    QLabel* WaitText() const { return waitText_; }
    QCheckBox* FastModeBox() const { return fastMode_; }
    QCheckBox* SlowFastBox() const { return slowFast_; }

    void Store() override;

  protected:
    void Open() override;

  private:
    // The wait text and the check boxes for a wait in milliseconds.
    void ShowWait(int waitMs);

    QSlider* slider_ = nullptr;
    QLabel* waitText_ = nullptr;
    QCheckBox* fastMode_ = nullptr;
    QCheckBox* slowFast_ = nullptr;
    // A stored wait the slider cannot show is kept until the slider is moved.
    bool keepStoredWait_ = false;
};
