/*
 * Checks the sheet as a whole: its frame, turning pages by keyboard, and which values are stored
 * when it closes. The pages are Graphics, Interpreter and Speeds, at indexes 0 to 2, and the sheet
 * opens on the first. A page writes to appSettings() on OK only if it has been shown, and Cancel
 * must leave the edits of all three unsaved.
 */
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTemporaryDir>

#include "settings/colorswatch.h"
#include "settings/graphicspage.h"
#include "settings/interpreterpage.h"
#include "settings/numberedit.h"
#include "settings/speedspage.h"
#include "sheetfixture.h"

namespace {

TEST_F(SheetTest, HasItsCaptionThreePagesInOrderAndOnlyOkAndCancel) {
    OpenSheet();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Beállítások"));
    ASSERT_EQ(sheet->Tabs()->count(), 3);
    EXPECT_EQ(sheet->Tabs()->tabText(0), QStringLiteral("Grafika"));
    EXPECT_EQ(sheet->Tabs()->tabText(1), QStringLiteral("Értelmező"));
    EXPECT_EQ(sheet->Tabs()->tabText(2), QStringLiteral("Sebesség"));
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 0);
    EXPECT_EQ(sheet->CurrentPage(), &sheet->Graphics());
    EXPECT_TRUE(sheet->Graphics().isVisible());
    const QList<QPushButton*> buttons =
        sheet->findChild<QDialogButtonBox*>()->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(sheet->OkButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(sheet->CancelButton()->text(), QStringLiteral("Mégsem"));
}

// Stored values the pages would change merely by being shown and confirmed.
struct ShownCase {
    const char* name;
    // Pages turned to after opening, in order. Page 0 is already shown then, so an empty list
    // means Graphics alone.
    std::vector<int> turns;
    bool interpreterStores;
    bool speedsStores;
};

class PagesShown : public SheetTest, public testing::WithParamInterface<ShownCase> {};

TEST_P(PagesShown, OnlyThePagesShownStoreOnOk) {
    const ShownCase& c = GetParam();
    // A folder without language files leaves the built-in set as the only item the stored name can
    // match.
    const QTemporaryDir empty;
    const ScopedModuleDir moduleDir(empty.path());
    // Chosen so that storing leaves a trace: the speeds page turns 310 into 300, and the
    // interpreter page completes "<< Angol" to the whole label. An unchanged value shows that the
    // page did not store.
    appSettings().SlowDown = 310;
    appSettings().RLDFile = QStringLiteral("<< Angol");
    OpenSheet();
    for (const int page : c.turns) {
        driver->Turn(page);
    }
    driver->Ok();
    EXPECT_EQ(appSettings().SlowDown, c.speedsStores ? 300 : 310);
    EXPECT_EQ(appSettings().RLDFile, c.interpreterStores
                                         ? QStringLiteral("<< Angol - beépített nyelv >>")
                                         : QStringLiteral("<< Angol"));
}

// {1, 0} returns to Graphics before OK, so a page counts once it has been shown and need not be
// the current one.
INSTANTIATE_TEST_SUITE_P(SettingsSheet, PagesShown,
                         testing::Values(ShownCase{"GraphicsOnly", {}, false, false},
                                         ShownCase{"AndInterpreter", {1, 0}, true, false},
                                         ShownCase{"AndSpeeds", {2}, false, true},
                                         ShownCase{"All", {1, 2}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SheetTest, CancelStoresNothingOfAnyPage) {
    // A copy, not a reference, so it keeps the old values whatever the sheet does.
    const AppSettings before = appSettings();
    OpenSheet();
    SheetDriver::Retype(sheet->Graphics().SizeEdit(1033)->Edit(), QStringLiteral("12"));
    script.colors.push_back(0x123456);
    QTest::mouseDClick(sheet->Graphics().Swatch(1042), Qt::LeftButton);
    driver->Turn(1);
    QTest::keyClicks(sheet->Interpreter().FolderEdit(), QStringLiteral("x"));
    driver->Turn(2);
    sheet->Speeds().Slider()->setFocus();
    QTest::keyClick(sheet->Speeds().Slider(), Qt::Key_Home);
    // Escape is pressed in the slider and not on the sheet, so the key has to travel up from the
    // focused control to cancel.
    QTest::keyClick(sheet->Speeds().Slider(), Qt::Key_Escape);
    Settle();
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_FALSE(sheet->isVisible());
    const AppSettings& after = appSettings();
    // Compares one value for each change made above: width, colour, language folder and speed.
    EXPECT_EQ(after.MaxX, before.MaxX);
    EXPECT_EQ(after.brushes, before.brushes);
    EXPECT_EQ(after.DirToRLDFiles, before.DirToRLDFiles);
    EXPECT_EQ(after.SlowDown, before.SlowDown);
}

TEST_F(SheetTest, CtrlTabTurnsThePagesBothWays) {
    OpenSheet();
    QTest::keyClick(sheet->Graphics().SizeEdit(1033)->Edit(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(sheet->CurrentPage(), &sheet->Interpreter());
    // Turning the page moves the focus, so the next key goes to whichever widget holds it now.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(sheet->CurrentPage(), &sheet->Speeds());
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so this is Ctrl+Shift+Tab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(sheet->CurrentPage(), &sheet->Interpreter());
}

TEST_F(SheetTest, ReturnConfirmsTheSheet) {
    OpenSheet();
    SheetDriver::Retype(sheet->Graphics().SizeEdit(1034)->Edit(), QStringLiteral("5"));
    // Return is pressed inside the number field, which must let it through to confirm the sheet
    // with the freshly typed 5.
    QTest::keyClick(sheet->Graphics().SizeEdit(1034)->Edit(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(appSettings().MaxY, 5);
}

}  // namespace
