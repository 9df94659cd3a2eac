/*
 * Drives the graphics page of the settings sheet with simulated keys and mouse clicks, and
 * compares its controls with the process-wide appSettings(). A test first changes the settings it
 * needs, then opens the sheet, which reads them, and then types sizes or picks colours. Prompts
 * and colour choosers are answered from the fixture's script, which also records what was asked.
 * Sizes and picked colours reach the settings on OK, while the defaults button writes the colour
 * tables at once.
 */
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <vector>

#include "settings/colorswatch.h"
#include "settings/graphicspage.h"
#include "settings/interpreterpage.h"
#include "settings/numberedit.h"
#include "settings/roompreview.h"
#include "sheetfixture.h"

namespace {

// Colours hold red in the lowest byte, then green, then blue: kRed is 0x0000FF, and kTeal,
// 0x808000, is red 0, green 128, blue 128.
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0xFF0000;
constexpr std::uint32_t kTeal = 0x808000;

const QString kNotAnInteger = QStringLiteral("Please enter an integer.");
const QString kOutOfRange = QStringLiteral("Please enter an integer between 1 and 20.");

// The member defaults are the settings' own defaults, so an empty {} in a test case means that
// nothing was stored. Two sizes differ from what their edits show: the height edit shows MaxZ less
// 6, and the climb edit shows MaxJump less 1.
struct Sizes {
    int MaxX = 8;
    int MaxY = 8;
    int MaxZ = 16;
    int MaxJump = 2;
    bool operator==(const Sizes&) const = default;
};

Sizes StoredSizes() {
    const AppSettings& s = appSettings();
    return {s.MaxX, s.MaxY, s.MaxZ, s.MaxJump};
}

class GraphicsPageTest : public SheetTest {
  protected:
    CGraphicsPage& Page() { return sheet->Graphics(); }
    QLineEdit* Edit(int control) { return Page().SizeEdit(control)->Edit(); }
    // The answer is queued before the double click because the chooser asks for it while the
    // gesture is being handled. An empty colour stands for a cancelled chooser.
    void ChooseFor(int control, std::optional<std::uint32_t> color) {
        script.colors.push_back(color);
        CColorSwatch* swatch = Page().Swatch(control);
        QTest::mouseDClick(swatch, Qt::LeftButton);
        Settle();
    }
};

TEST_F(GraphicsPageTest, OpensWithTheStoredSizesAndColours) {
    // Set before the sheet opens, since the page takes its colours from the table at that moment.
    // A value other than the default shows that the swatch reads the stored entry.
    appSettings().brushes[1] = kTeal;
    OpenSheet();
    EXPECT_EQ(sheet->CurrentPage(), &Page());
    EXPECT_EQ(Edit(1033)->text(), QStringLiteral("8"));
    EXPECT_EQ(Edit(1034)->text(), QStringLiteral("8"));
    // MaxZ is 16 by default and is shown as 16 - 6 = 10; the climb below is MaxJump 2 shown as 1.
    EXPECT_EQ(Edit(1037)->text(), QStringLiteral("10"));
    EXPECT_EQ(Edit(1039)->text(), QStringLiteral("1"));
    EXPECT_EQ(Page().Swatch(1043)->Color(), kTeal);
    EXPECT_EQ(Page().Swatch(1052)->Color(), appSettings().pens[0]);
    EXPECT_EQ(Page().Swatch(1050)->Color(), appSettings().pens[5]);
}

// ---- Sizes ----------------------------------------------------------------------------------

struct SizeCase {
    const char* name;
    int control;
    QString typed;
    QString shown;    // what the edit holds after typing
    QString message;  // empty: OK is accepted
    Sizes stored;     // after OK (the defaults when refused)
};

// Joins the sheet fixture with the case parameter, so that a table row runs on a sheet of its own.
class SizeEntry : public GraphicsPageTest, public testing::WithParamInterface<SizeCase> {};

// Types the text, checks what the edit let through, and presses OK. An accepted size closes the
// sheet without a message; a refused one gives a single warning and leaves the stored sizes at
// their defaults.
TEST_P(SizeEntry, IsStoredOrRefusedWithItsMessage) {
    const SizeCase& c = GetParam();
    OpenSheet();
    SheetDriver::Retype(Edit(c.control), c.typed);
    EXPECT_EQ(Edit(c.control)->text(), c.shown);
    driver->Ok();
    EXPECT_EQ(StoredSizes(), c.stored);
    if (c.message.isEmpty()) {
        EXPECT_TRUE(script.messages.empty());
        EXPECT_EQ(sheet->result(), QDialog::Accepted);
        EXPECT_FALSE(sheet->isVisible());
        return;
    }
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, c.message);
    EXPECT_EQ(script.messages[0].icon, Prompts::Icon::Warning);
    // The sheet stays, with the focus on the edit and the learner's text in it.
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Edit(c.control));
    EXPECT_EQ(Edit(c.control)->text(), c.shown);
}

// A height of 12 is stored as 12 + 6 = 18 and a climb of 3 as 3 + 1 = 4. Letters never reach the
// edit, so the old 8 stays and OK accepts it. Leading zeros are kept in the edit, but 007 is
// stored as 7. 99999999999 does not fit a 32-bit int and therefore gets the message for a
// non-integer, not the one for the range.
INSTANTIATE_TEST_SUITE_P(
    GraphicsPage, SizeEntry,
    testing::Values(
        SizeCase{"WidthNine", 1033, "9", "9", {}, {9, 8, 16, 2}},
        SizeCase{"WidthOne", 1033, "1", "1", {}, {1, 8, 16, 2}},
        SizeCase{"LengthTwenty", 1034, "20", "20", {}, {8, 20, 16, 2}},
        SizeCase{"HeightTwelveIsMaxZEighteen", 1037, "12", "12", {}, {8, 8, 18, 2}},
        SizeCase{"ClimbThreeIsMaxJumpFour", 1039, "3", "3", {}, {8, 8, 16, 4}},
        SizeCase{"LettersAreNotTyped", 1033, "abc", "8", {}, {8, 8, 16, 2}},
        SizeCase{"WidthZero", 1033, "0", "0", kOutOfRange, {}},
        SizeCase{"HeightTwentyOne", 1037, "21", "21", kOutOfRange, {}},
        SizeCase{"LengthLeadingZeros", 1034, "007", "007", {}, {8, 7, 16, 2}},
        SizeCase{"ClimbEmpty", 1039, "", "", kNotAnInteger, {}},
        SizeCase{
            "LengthTooLongForAnInteger", 1034, "99999999999", "99999999999", kNotAnInteger, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphicsPageTest, ARefusedSizeCanBeMendedAndIsThenStored) {
    OpenSheet();
    SheetDriver::Retype(Edit(1033), QStringLiteral("21"));
    driver->Ok();
    ASSERT_EQ(script.messages.size(), 1u);
    // Removes the last digit of 21, which leaves 2. The message count staying at 1 shows that the
    // second OK raised no new warning.
    QTest::keyClick(Edit(1033), Qt::Key_End);
    QTest::keyClick(Edit(1033), Qt::Key_Backspace);
    Settle();
    driver->Ok();
    EXPECT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(appSettings().MaxX, 2);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(GraphicsPageTest, AnInvalidSizeKeepsThePageFromBeingLeft) {
    OpenSheet();
    SheetDriver::Retype(Edit(1037), QStringLiteral("0"));
    // Turning to another page checks the sizes just as OK does. The refused turn must leave the
    // tab, the page and the focus where they were, and the interpreter page must not have been
    // shown even briefly.
    driver->Turn(1);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, kOutOfRange);
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 0);
    EXPECT_EQ(sheet->CurrentPage(), &Page());
    EXPECT_FALSE(sheet->Interpreter().WasShown());
    EXPECT_EQ(QApplication::focusWidget(), Edit(1037));

    // With a valid height the same turn succeeds, and no further message appears.
    SheetDriver::Retype(Edit(1037), QStringLiteral("5"));
    driver->Turn(1);
    EXPECT_EQ(sheet->CurrentPage(), &sheet->Interpreter());
    EXPECT_EQ(script.messages.size(), 1u);
}

TEST_F(GraphicsPageTest, TheArrowsStepTheNumberWithinOneToTwenty) {
    struct Case {
        const char* start;
        Qt::Key key;
        int presses;
        const char* shown;
    };
    // Stepping stops at 1 and 20: three presses up from 19 give 20. A typed number outside the
    // range moves as if it had first been brought to the nearest bound, so 25 goes down to 19 and
    // 0 goes up to 2.
    const Case cases[] = {
        {"19", Qt::Key_Up, 3, "20"},   {"2", Qt::Key_Down, 3, "1"}, {"8", Qt::Key_Up, 1, "9"},
        {"25", Qt::Key_Down, 1, "19"}, {"0", Qt::Key_Up, 1, "2"},
    };
    OpenSheet();
    QLineEdit* edit = Edit(1033);
    for (const Case& c : cases) {
        SheetDriver::Retype(edit, QString::fromLatin1(c.start));
        for (int i = 0; i < c.presses; ++i) {
            QTest::keyClick(edit, c.key);
        }
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.start;
    }
    // The up-down's buttons do the same.
    SheetDriver::Retype(edit, QStringLiteral("20"));
    QTest::mouseClick(Page().SizeEdit(1033)->UpButton(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("20"));
    QTest::mouseClick(Page().SizeEdit(1033)->DownButton(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("19"));
}

TEST_F(GraphicsPageTest, TheLabelsAccessKeysReachTheirControls) {
    OpenSheet();
    struct Case {
        Qt::Key key;
        QWidget* control;
    };
    const Case cases[] = {
        {Qt::Key_M, Edit(1037)},          {Qt::Key_H, Edit(1034)},
        {Qt::Key_R, Edit(1039)},          {Qt::Key_G, Page().Swatch(1043)},
        {Qt::Key_T, Page().Swatch(1050)}, {Qt::Key_N, Page().Swatch(1053)},
        {Qt::Key_S, Edit(1033)},
    };
    for (const Case& c : cases) {
        // The key goes to the widget that has the focus, which is the control the row before
        // reached. The rows thus also show that the access keys work from edits and swatches
        // alike.
        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
        Settle();
        EXPECT_EQ(QApplication::focusWidget(), c.control) << c.key;
    }
}

// ---- Colours --------------------------------------------------------------------------------

struct ColorEntry {
    // True selects the pens table, false the brushes table; index counts within that table.
    bool pen;
    int index;
    std::uint32_t color;
};

struct SwatchCase {
    const char* name;
    std::vector<std::pair<int, std::uint32_t>> chosen;  // swatch -> colour, in turn
    std::vector<ColorEntry> changed;                    // every other entry keeps its default
};

class SwatchMapping : public GraphicsPageTest, public testing::WithParamInterface<SwatchCase> {};

// Picks the colours in turn, then compares both whole tables after OK, so a swatch that writes an
// entry too many fails as surely as one that misses its own.
TEST_P(SwatchMapping, WritesItsEntriesOfTheColourTable) {
    const SwatchCase& c = GetParam();
    OpenSheet();
    for (const auto& [control, color] : c.chosen) {
        ChooseFor(control, color);
        EXPECT_EQ(Page().Swatch(control)->Color(), color) << control;
    }
    // Nothing is stored before OK.
    EXPECT_EQ(appSettings().pens, AppSettings::DefaultPens());
    EXPECT_EQ(appSettings().brushes, AppSettings::DefaultBrushes());
    driver->Ok();
    // The expected tables start from the defaults and take only the entries the case lists.
    auto pens = AppSettings::DefaultPens();
    auto brushes = AppSettings::DefaultBrushes();
    for (const ColorEntry& entry : c.changed) {
        (entry.pen ? pens : brushes)[entry.index] = entry.color;
    }
    EXPECT_EQ(appSettings().pens, pens);
    EXPECT_EQ(appSettings().brushes, brushes);
}

// One swatch may stand for several entries: 1052 writes pens 0, 1 and 2, and 1054 writes pens 3, 4
// and 6. Pen 5, the limbs, is left out of 1054 because swatch 1050 owns it; the case that sets
// both expects blue in 3, 4 and 6 and green in 5.
INSTANTIATE_TEST_SUITE_P(
    GraphicsPage, SwatchMapping,
    testing::Values(SwatchCase{"RoomFill", {{1042, kTeal}}, {{false, 0, kTeal}}},
                    SwatchCase{"BrickFill", {{1043, kTeal}}, {{false, 1, kTeal}}},
                    SwatchCase{"WallFill", {{1044, kTeal}}, {{false, 2, kTeal}}},
                    SwatchCase{"BoundaryLinesAreThreePens",
                               {{1052, kRed}},
                               {{true, 0, kRed}, {true, 1, kRed}, {true, 2, kRed}}},
                    SwatchCase{"MarkFill", {{1047, kTeal}}, {{false, 9, kTeal}}},
                    SwatchCase{"MarkLine", {{1053, kTeal}}, {{true, 9, kTeal}}},
                    SwatchCase{"RobiksLinesWithoutTheLimbs",
                               {{1054, kBlue}},
                               {{true, 3, kBlue}, {true, 4, kBlue}, {true, 6, kBlue}}},
                    SwatchCase{
                        "RobiksLinesAndTheLimbs",
                        {{1054, kBlue}, {1050, kGreen}},
                        {{true, 3, kBlue}, {true, 4, kBlue}, {true, 6, kBlue}, {true, 5, kGreen}}},
                    SwatchCase{"Skin", {{1045, kTeal}}, {{false, 3, kTeal}}},
                    SwatchCase{"Mouth", {{1048, kTeal}}, {{true, 7, kTeal}}},
                    SwatchCase{"Eyes", {{1049, kTeal}}, {{true, 8, kTeal}}},
                    SwatchCase{"Clothes", {{1046, kTeal}}, {{false, 4, kTeal}}},
                    SwatchCase{"Limbs", {{1050, kTeal}}, {{true, 5, kTeal}}},
                    SwatchCase{"Shoes", {{1051, kTeal}}, {{false, 6, kTeal}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphicsPageTest, BrushesWithoutASwatchAreNotWritten) {
    // These entries get values other than their defaults first; otherwise an OK that reset them to
    // the defaults would go unnoticed.
    appSettings().brushes[5] = kRed;
    appSettings().brushes[7] = kGreen;
    appSettings().brushes[8] = kBlue;
    OpenSheet();
    driver->Ok();
    EXPECT_EQ(appSettings().brushes[5], kRed);
    EXPECT_EQ(appSettings().brushes[7], kGreen);
    EXPECT_EQ(appSettings().brushes[8], kBlue);
}

TEST_F(GraphicsPageTest, TheChooserOpensOnTheSwatchsColourAndCancelLeavesIt) {
    OpenSheet();
    CColorSwatch* swatch = Page().Swatch(1043);
    // A cancelled chooser still records the colour it was offered, which has to be the swatch's
    // current one.
    ChooseFor(1043, std::nullopt);
    ASSERT_EQ(script.colorsOffered.size(), 1u);
    EXPECT_EQ(script.colorsOffered[0], AppSettings::DefaultBrushes()[1]);
    EXPECT_EQ(swatch->Color(), AppSettings::DefaultBrushes()[1]);

    // The space bar opens it on the focused swatch.
    script.colors.push_back(kGreen);
    swatch->setFocus(Qt::TabFocusReason);
    QTest::keyClick(swatch, Qt::Key_Space);
    // The record still holds the cancelled chooser, so 2 means that the space bar opened exactly
    // one more.
    EXPECT_EQ(script.colorsOffered.size(), 2u);
    EXPECT_EQ(swatch->Color(), kGreen);
}

// Each way of reaching the chooser opens it once, on the swatch's colour, and gives the swatch the
// focus; a press that ends outside the swatch, or another button, opens nothing.
TEST_F(GraphicsPageTest, AClickOrADoubleClickOpensTheChooserOnce) {
    // A way of using the mouse on a swatch, with the number of choosers it should open.
    struct Gesture {
        const char* name;
        std::function<void(CColorSwatch&)> make;
        std::size_t choosers;
    };
    const std::vector<Gesture> gestures = {
        {"click", [](CColorSwatch& s) { QTest::mouseClick(&s, Qt::LeftButton); }, 1},
        {"double click", [](CColorSwatch& s) { QTest::mouseDClick(&s, Qt::LeftButton); }, 1},
        // As a window system sends it: the first click's release comes before the double click.
        {"platform double click",
         [](CColorSwatch& s) {
             // The times are set by hand, so the two presses are 100 ms apart however slow the
             // machine is. The first release, at 1010, completes a click before the double click
             // arrives at 1100, and the two together may still open only one chooser.
             const struct {
                 QEvent::Type type;
                 quint64 ms;
             } events[] = {{QEvent::MouseButtonPress, 1000},
                           {QEvent::MouseButtonRelease, 1010},
                           {QEvent::MouseButtonPress, 1100},
                           {QEvent::MouseButtonDblClick, 1100},
                           {QEvent::MouseButtonRelease, 1110}};
             for (const auto& e : events) {
                 // Qt reports a release with the button already up: the event's own button is the
                 // left one, but the set of held buttons is empty.
                 const Qt::MouseButtons held =
                     e.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
                 QMouseEvent event(e.type, QPointF(5, 5), s.mapToGlobal(QPointF(5, 5)),
                                   Qt::LeftButton, held, Qt::NoModifier);
                 event.setTimestamp(e.ms);
                 QApplication::sendEvent(&s, &event);
             }
         },
         1},
        {"right click", [](CColorSwatch& s) { QTest::mouseClick(&s, Qt::RightButton); }, 0},
        {"dragged off",
         [](CColorSwatch& s) {
             QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
             // The release lands 20 pixels beyond the lower right corner, so the press that began
             // inside must not count as a click.
             QTest::mouseRelease(&s, Qt::LeftButton, Qt::NoModifier,
                                 QPoint(s.width() + 20, s.height() + 20));
         },
         0},
    };
    OpenSheet();
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        CColorSwatch* swatch = Page().Swatch(1044);
        // Each gesture starts from the same state: the swatch is teal and another swatch has the
        // focus, so the focus check below shows that the gesture itself moved it.
        swatch->SetColor(kTeal);
        Page().Swatch(1042)->setFocus();
        script.colorsOffered.clear();
        // Assigned rather than appended, because a gesture that opens no chooser leaves its answer
        // unused, and the next one would find it in the queue.
        script.colors = {kGreen};
        g.make(*swatch);
        Settle();
        EXPECT_EQ(QApplication::focusWidget(), swatch);
        // Has to stop the test on a mismatch, since the first offered colour is read below.
        ASSERT_EQ(script.colorsOffered.size(), g.choosers);
        EXPECT_EQ(swatch->Color(), g.choosers > 0 ? kGreen : kTeal);
        if (g.choosers > 0) {
            EXPECT_EQ(script.colorsOffered[0], kTeal);
        }
    }
}

TEST_F(GraphicsPageTest, ASwatchIsFramedWhiteOrWithTheFocusAroundItsColour) {
    OpenSheet();
    CColorSwatch* swatch = Page().Swatch(1043);
    const QColor fill(0xCE, 0x06, 0x56);
    // Samples the leftmost pixel column at half height, which belongs to the frame; inside samples
    // the centre, which belongs to the colour.
    const auto edge = [](const QImage& image) { return image.pixelColor(0, image.height() / 2); };
    const auto inside = [](const QImage& image) {
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };

    // Moves the focus to another swatch, so that the first picture shows the frame without focus.
    QTest::mouseClick(Page().Swatch(1042), Qt::LeftButton);
    EXPECT_FALSE(swatch->HasFocusMark());
    QImage image = swatch->grab().toImage();
    EXPECT_EQ(edge(image), QColor(Qt::white));
    EXPECT_EQ(inside(image), fill);
    // The second column already has the swatch's colour, so the frame is one pixel wide.
    EXPECT_EQ(image.pixelColor(1, image.height() / 2), fill);

    QTest::mouseClick(swatch, Qt::LeftButton);
    EXPECT_TRUE(swatch->HasFocusMark());
    image = swatch->grab().toImage();
    // Only a difference from white is asked for, which leaves the look of the focus mark open.
    EXPECT_NE(edge(image), QColor(Qt::white));
    EXPECT_EQ(inside(image), fill);
}

TEST_F(GraphicsPageTest, TheDefaultsButtonSetsTheColourTableAtOnceAndCancelKeepsIt) {
    AppSettings& s = appSettings();
    // Nothing is left at its default here, so the test can tell what the button resets, the two
    // colour tables, from what it must leave alone: the size, the slow-down and the language file.
    s.pens.fill(kRed);
    s.brushes.fill(kGreen);
    s.MaxX = 12;
    s.SlowDown = 300;
    s.RLDFile = QStringLiteral("Magyar");
    OpenSheet();
    // Visits the other pages first, so that they too have been shown when the sheet is cancelled.
    driver->Turn(1);
    driver->Turn(2);
    driver->Turn(0);
    QTest::mouseClick(Page().DefaultsButton(), Qt::LeftButton);
    EXPECT_EQ(s.pens, AppSettings::DefaultPens());
    EXPECT_EQ(s.brushes, AppSettings::DefaultBrushes());
    EXPECT_EQ(Page().Swatch(1043)->Color(), AppSettings::DefaultBrushes()[1]);
    // The button restores colours only; the width edit keeps the stored 12.
    EXPECT_EQ(Edit(1033)->text(), QStringLiteral("12"));

    // Cancel does not bring the old red and green back, because the button had already written the
    // defaults to the settings.
    driver->Cancel();
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_EQ(s.pens, AppSettings::DefaultPens());
    EXPECT_EQ(s.brushes, AppSettings::DefaultBrushes());
    EXPECT_EQ(s.MaxX, 12);
    EXPECT_EQ(s.SlowDown, 300);
    EXPECT_EQ(s.RLDFile, QStringLiteral("Magyar"));
}

TEST_F(GraphicsPageTest, ThePreviewPaintsTheRoomCornerWithThePagesColours) {
    OpenSheet();
    RoomPreview* preview = Page().Preview();
    // Tells whether at least one pixel of the preview has exactly this colour. The value is
    // unpacked from the lowest byte up, so kTeal becomes QColor(0, 128, 128). The picture is
    // fetched anew on each call and therefore shows the latest choice.
    const auto holds = [preview](std::uint32_t color) {
        const QColor wanted(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
        const QImage picture = preview->Picture();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixelColor(x, y) == wanted) {
                    return true;
                }
            }
        }
        return false;
    };
    // Brick, wall, mark and Robik's clothes are in the picture from the start.
    for (const std::uint32_t color :
         {AppSettings::DefaultBrushes()[1], AppSettings::DefaultBrushes()[2],
          AppSettings::DefaultBrushes()[9], AppSettings::DefaultBrushes()[4]}) {
        EXPECT_TRUE(holds(color)) << std::hex << color;
    }
    // Teal has to be absent beforehand, or finding it after the choice would prove nothing.
    EXPECT_FALSE(holds(kTeal));
    ChooseFor(1043, kTeal);
    EXPECT_TRUE(holds(kTeal));
    // The old brick colour must be gone completely; one pixel left in it would fail here.
    EXPECT_FALSE(holds(AppSettings::DefaultBrushes()[1]));
    EXPECT_EQ(preview->PaintedWith().brushes[1], kTeal);
    // The process-wide table waits for OK.
    EXPECT_EQ(appSettings().brushes[1], AppSettings::DefaultBrushes()[1]);
}

}  // namespace
