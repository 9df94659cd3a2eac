/*
 * Turns the stored wait into a slider position and back, and shows the wait as text. Open() sets
 * the slider with its signals blocked; later moves arrive through valueChanged, which renews the
 * text and the state of the two check boxes. A stored wait outside the slider's range is kept by
 * keepStoredWait_ until the slider is moved, so OK alone does not change it.
 */
#include "settings/speedspage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "base/appsettings.h"
#include "base/resources.h"

namespace {

constexpr int kWaitText = 142;
constexpr int kNoWaitText = 143;

QString DialogLines(int dialog, int control) {
    QString text = resources().DialogText(dialog, control);
    // The dialog texts may break lines with "\r\n"; the labels need only the "\n".
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

CSpeedsPage::CSpeedsPage(QWidget* parent) : SettingsPage(parent) {
    setObjectName(QStringLiteral("speedsPage"));

    auto* speedBox = new QGroupBox(DialogLines(kDialog, -1), this);
    slider_ = new QSlider(Qt::Horizontal, speedBox);
    slider_->setObjectName(QStringLiteral("1069"));
    slider_->setRange(0, kLastPosition);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setTickInterval(1);
    slider_->setPageStep(kLastPosition / 5);
    auto* slow = new QLabel(DialogLines(kDialog, -2), speedBox);
    auto* fast = new QLabel(DialogLines(kDialog, -3), speedBox);
    fast->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    waitText_ = new QLabel(speedBox);
    waitText_->setObjectName(QStringLiteral("1070"));
    waitText_->setAlignment(Qt::AlignCenter);
    auto* note = new QLabel(DialogLines(kDialog, -4), speedBox);
    note->setAlignment(Qt::AlignCenter);

    auto* speedLayout = new QGridLayout(speedBox);
    speedLayout->addWidget(slider_, 0, 0, 1, 2);
    speedLayout->addWidget(slow, 1, 0);
    speedLayout->addWidget(fast, 1, 1);
    speedLayout->addWidget(waitText_, 2, 0, 1, 2);
    speedLayout->addWidget(note, 3, 0, 1, 2);
    speedLayout->setRowMinimumHeight(2, waitText_->sizeHint().height() * 2);

    auto* validityBox = new QGroupBox(DialogLines(kDialog, -5), this);
    fastMode_ = new QCheckBox(DialogLines(kDialog, 1072), validityBox);
    fastMode_->setObjectName(QStringLiteral("1072"));
    slowFast_ = new QCheckBox(DialogLines(kDialog, 1073), validityBox);
    slowFast_->setObjectName(QStringLiteral("1073"));
    auto* validityLayout = new QVBoxLayout(validityBox);
    validityLayout->addWidget(fastMode_);
    validityLayout->addWidget(slowFast_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(speedBox);
    layout->addWidget(validityBox);
    layout->addStretch();

    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        // A move of the slider is a choice of its own and replaces a wait that the slider could
        // not show.
        keepStoredWait_ = false;
        ShowWait(WaitOfPosition(position));
    });
}

int CSpeedsPage::PositionOfWait(int slowDown) {
    // The scale runs backwards: a wait of 0 gives kLastPosition, the fast end, and each full
    // kStepMs moves one position towards the slow end. The division drops a remainder, so a wait
    // between two steps takes the position of the shorter one.
    return kLastPosition - slowDown / kStepMs;
}

void CSpeedsPage::Open() {
    const AppSettings& settings = appSettings();
    const int stored = settings.SlowDown;
    {
        // Without this, setValue() would run the valueChanged handler, which clears
        // keepStoredWait_ and replaces the text by the wait of the position.
        const QSignalBlocker quiet(slider_);
        if (stored >= 0 && stored <= kLongestWait) {
            const int position = PositionOfWait(stored);
            slider_->setValue(position);
            // Shows the wait the position stands for, not the stored number, which may lie between
            // two steps.
            ShowWait(WaitOfPosition(position));
        } else {
            // No position shows it: the slider stands at the nearer end, the text tells the wait.
            keepStoredWait_ = true;
            // Too long a wait puts the slider at 0, the slow end; a negative one puts it at the
            // fast end and is shown as no wait.
            slider_->setValue(stored > kLongestWait ? 0 : kLastPosition);
            ShowWait(std::max(stored, 0));
        }
    }
    fastMode_->setChecked(settings.SpeedInFastMode != 0);
    slowFast_->setChecked(settings.SpeedForSlowFast != 0);
}

void CSpeedsPage::ShowWait(int waitMs) {
    const bool waits = waitMs != 0;
    waitText_->setText(
        waits ? resources().String(kWaitText).replace(QStringLiteral("%d"), QString::number(waitMs))
              : resources().String(kNoWaitText));
    // Without a wait the two boxes are greyed, but they keep their checks, and Store() still
    // writes them.
    fastMode_->setEnabled(waits);
    slowFast_->setEnabled(waits);
}

void CSpeedsPage::Store() {
    AppSettings& settings = appSettings();
    // Skipped while an out-of-range wait stands untouched; the slider's end position would
    // otherwise replace it.
    if (!keepStoredWait_) {
        settings.SlowDown = WaitOfPosition(slider_->value());
    }
    settings.SpeedInFastMode = fastMode_->isChecked() ? 1 : 0;
    settings.SpeedForSlowFast = slowFast_->isChecked() ? 1 : 0;
}
