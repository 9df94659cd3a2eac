/*
 * Checks how the speed page turns a stored wait into a slider position, a text and two enabled or
 * disabled tick boxes, and what OK writes back. The slider runs from 0 to 40 and each step is
 * worth 25 ms, counted from the right: wait = (40 - position) * 25. A test that needs stored
 * values writes them before it opens the page, and reads the settings again only after OK.
 */
#include <QCheckBox>
#include <QLabel>
#include <QSlider>

#include "settings/speedspage.h"
#include "sheetfixture.h"

namespace {

const QString kNoWait = QStringLiteral("Nem vár.");

QString Waits(int ms) {
    return QStringLiteral("%1 ezredmásodpercet vár.").arg(ms);
}

class SpeedsPageTest : public SheetTest {
  protected:
    CSpeedsPage& Page() { return sheet->Speeds(); }
    void OpenPage() {
        OpenSheet();
        driver->Turn(2);
    }
    void SliderKey(Qt::Key key) {
        Page().Slider()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Page().Slider(), key);
        Settle();
    }
};

struct WaitCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    int slowDown;
    int position;
    QString text;
    bool boxesEnabled;
    int stored;  // after OK without touching the slider
};

class StoredWait : public SpeedsPageTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(StoredWait, SetsTheSliderTheTextAndTheBoxes) {
    const WaitCase& c = GetParam();
    appSettings().SlowDown = c.slowDown;
    OpenPage();
    EXPECT_EQ(Page().Slider()->minimum(), 0);
    EXPECT_EQ(Page().Slider()->maximum(), 40);
    EXPECT_EQ(Page().Slider()->value(), c.position);
    EXPECT_EQ(Page().WaitText()->text(), c.text);
    EXPECT_EQ(Page().FastModeBox()->isEnabled(), c.boxesEnabled);
    EXPECT_EQ(Page().SlowFastBox()->isEnabled(), c.boxesEnabled);
    driver->Ok();
    EXPECT_EQ(appSettings().SlowDown, c.stored);
}

// 310 / 25 is 12 whole steps, so the slider stands at 40 - 12 = 28 and OK stores 300; 10 is less
// than one step, so it ends at 40 and is stored as 0.
INSTANTIATE_TEST_SUITE_P(
    SpeedsPage, StoredWait,
    testing::Values(WaitCase{"NoWaitStandsAtTheRightEnd", 0, 40, kNoWait, false, 0},
                    WaitCase{"ThreeHundred", 300, 28, Waits(300), true, 300},
                    WaitCase{"ThreeHundredTenIsRoundedDown", 310, 28, Waits(300), true, 300},
                    WaitCase{"LessThanAStepIsNoWait", 10, 40, kNoWait, false, 0},
                    WaitCase{"OneSecondStandsAtTheLeftEnd", 1000, 0, Waits(1000), true, 1000},
                    // No position shows a longer wait: the left end, the stored text, kept on OK.
                    WaitCase{"LongerThanASecondIsKept", 1500, 0, Waits(1500), true, 1500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpeedsPageTest, MovingTheSliderChangesTheTextAndTheStoredWait) {
    struct Case {
        Qt::Key key;
        int position;
        QString text;
        bool enabled;
    };
    // Each key starts from where the last one left the slider, and Home comes first so that the
    // opening position does not matter. Left from 40 gives 39, which is one step or 25 ms. The
    // closing Home sets what OK is expected to store.
    const Case cases[] = {
        {Qt::Key_Home, 0, Waits(1000), true}, {Qt::Key_Right, 1, Waits(975), true},
        {Qt::Key_End, 40, kNoWait, false},    {Qt::Key_Left, 39, Waits(25), true},
        {Qt::Key_Home, 0, Waits(1000), true},
    };
    OpenPage();
    for (const Case& c : cases) {
        SliderKey(c.key);
        EXPECT_EQ(Page().Slider()->value(), c.position);
        EXPECT_EQ(Page().WaitText()->text(), c.text);
        EXPECT_EQ(Page().FastModeBox()->isEnabled(), c.enabled);
    }
    driver->Ok();
    EXPECT_EQ(appSettings().SlowDown, 1000);
}

TEST_F(SpeedsPageTest, AWaitLongerThanASecondIsReplacedOnceTheSliderMoves) {
    appSettings().SlowDown = 1500;
    OpenPage();
    // The slider already stands at 0 for 1500, so Home would not move it; Right goes to 1, and (40
    // - 1) * 25 = 975.
    SliderKey(Qt::Key_Right);
    EXPECT_EQ(Page().WaitText()->text(), Waits(975));
    driver->Ok();
    EXPECT_EQ(appSettings().SlowDown, 975);
}

TEST_F(SpeedsPageTest, TicksStayWhenTheSliderMovesAndAreStoredWhileDisabled) {
    // The box must be enabled to take the click below, which needs a wait of at least one step.
    appSettings().SlowDown = 300;
    OpenPage();
    QTest::mouseClick(Page().FastModeBox(), Qt::LeftButton);
    EXPECT_TRUE(Page().FastModeBox()->isChecked());
    SliderKey(Qt::Key_End);
    EXPECT_FALSE(Page().FastModeBox()->isEnabled());
    EXPECT_TRUE(Page().FastModeBox()->isChecked());
    EXPECT_FALSE(Page().SlowFastBox()->isChecked());
    driver->Ok();
    EXPECT_EQ(appSettings().SlowDown, 0);
    EXPECT_EQ(appSettings().SpeedInFastMode, 1);
    EXPECT_EQ(appSettings().SpeedForSlowFast, 0);
}

TEST_F(SpeedsPageTest, StoredTicksAreShownAndKeptWhileThereIsNoWait) {
    // SlowDown is left at its default, which the disabled box below shows to be no wait.
    appSettings().SpeedInFastMode = 1;
    appSettings().SpeedForSlowFast = 1;
    OpenPage();
    EXPECT_FALSE(Page().FastModeBox()->isEnabled());
    EXPECT_TRUE(Page().FastModeBox()->isChecked());
    EXPECT_TRUE(Page().SlowFastBox()->isChecked());
    driver->Ok();
    EXPECT_EQ(appSettings().SpeedInFastMode, 1);
    EXPECT_EQ(appSettings().SpeedForSlowFast, 1);
}

}  // namespace
