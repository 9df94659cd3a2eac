/*
 * Checks the main tool bar against a table of expected entries: order, tooltips, enabled state,
 * pictures and the command number each button sends. A callback collects the numbers, so a
 * triggered action can be compared with what arrived. Further tests build the bar from other
 * resource folders, to see long tooltips cut, missing pictures tolerated and a bitmap strip split
 * into its pieces. The expected texts are written out here and do not come from the resources.
 */
#include "commands/toolbar.h"

#include "commands/commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>
#include <vector>

namespace {

struct EntryCase {
    int command;  // 0: separator
    const char* toolTip;
};

// The row order is the order on the bar. Nine rows are commands and four are separators, which
// gives the thirteen entries.
const std::vector<EntryCase> kEntries = {
    {32792, "Az egész program törlése (Ctrl+N)"},
    {32789, "Program betöltése (Ctrl+O)"},
    {32790, "Program mentése (Ctrl+S)"},
    {0, nullptr},
    {32793, "A program szerkesztése (Ctrl+E)"},
    {0, nullptr},
    {32799, "A szoba tartalmának törlése (Ctrl+R)"},
    {32786, "Szoba betöltése (Ctrl+P)"},
    {32788, "Szoba mentése (Ctrl+D)"},
    {0, nullptr},
    {32800, "A szoba alapméretének beállítása (8 x 8 x 10)"},
    {0, nullptr},
    {32795, "A programról"},
};

class ToolBarTest : public ::testing::Test {
  protected:
    std::vector<int> received_;
    QWidget window_;
    // Stands after window_ and received_, because it is built on the window and its callback
    // writes into the list.
    CMainToolBar* toolBar_ =
        new CMainToolBar(&window_, [this](int command) { received_.push_back(command); });
};

TEST_F(ToolBarTest, HasTheThirteenEntriesWithTheirTooltips) {
    const QList<QAction*> actions = toolBar_->actions();
    // Stops the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(kEntries.size()));
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        const EntryCase& entry = kEntries[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(actions[i]->isSeparator(), entry.command == 0);
        if (entry.command == 0) {
            continue;
        }
        EXPECT_EQ(actions[i]->data().toInt(), entry.command);
        EXPECT_EQ(toolBar_->Action(entry.command), actions[i]);
        EXPECT_EQ(actions[i]->toolTip(), QString::fromUtf8(entry.toolTip));
        EXPECT_EQ(ToolTipFor(entry.command), QString::fromUtf8(entry.toolTip));
        // The menu's actions own the keys; a second owner would make every key ambiguous.
        EXPECT_TRUE(actions[i]->shortcuts().isEmpty());
        const auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(actions[i]));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->autoRaise());
        // A command still to come has a grey button that does nothing.
        const bool pending = IsCommandPending(entry.command);
        EXPECT_EQ(actions[i]->isEnabled(), !pending);
        // Emptied for each button, so the comparison sees only what this trigger sent.
        received_.clear();
        actions[i]->trigger();
        EXPECT_EQ(received_, pending ? std::vector<int>{} : std::vector<int>{entry.command});
    }
    // Save as is a command without a button, so asking for its action gives null and its tooltip
    // is empty. The same goes for the tooltip of 0, the separator's number.
    EXPECT_EQ(toolBar_->Action(command::kSaveProgramAs), nullptr);
    EXPECT_TRUE(ToolTipFor(0).isEmpty());
    EXPECT_TRUE(ToolTipFor(command::kSaveProgramAs).isEmpty());
}

TEST_F(ToolBarTest, NinePicturesThatDifferFromEachOther) {
    EXPECT_EQ(CMainToolBar::ImageCount(), 9);
    std::vector<QImage> pictures;
    for (const EntryCase& entry : kEntries) {
        if (entry.command == 0) {
            continue;
        }
        const QIcon icon = toolBar_->Action(entry.command)->icon();
        ASSERT_FALSE(icon.isNull()) << entry.command;
        // The pixel ratio is given outright, so the result does not depend on the screen the test
        // runs on.
        const QImage picture = icon.pixmap(kToolBarImageSize, 1.0).toImage();
        EXPECT_EQ(picture.size(), kToolBarImageSize);
        // A dense screen gets a picture drawn at its own resolution, not an enlarged one.
        const QPixmap dense = icon.pixmap(kToolBarImageSize, 2.0);
        EXPECT_EQ(dense.size(), kToolBarImageSize * 2);
        // QImage compares formats as well as pixels. With one common format, a difference can only
        // come from the pictures themselves.
        pictures.push_back(picture.convertToFormat(QImage::Format_ARGB32));
    }
    ASSERT_EQ(pictures.size(), 9u);
    for (std::size_t a = 0; a < pictures.size(); ++a) {
        // Starting at a + 1 compares each pair once, 36 pairs for nine pictures.
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            EXPECT_NE(pictures[a], pictures[b]) << a << " and " << b;
        }
    }
}

TEST_F(ToolBarTest, MaximumSizeFitsTheButtons) {
    const QSize size = toolBar_->MaximumSize();
    EXPECT_EQ(size, toolBar_->sizeHint());
    EXPECT_GE(size.width(), 9 * kToolBarImageSize.width());
    EXPECT_GE(size.height(), kToolBarImageSize.height());
    EXPECT_FALSE(toolBar_->isMovable());
}

struct CutCase {
    const char* name;
    QString text;
    qsizetype expectedLength;
};

class ToolTipCut : public ::testing::TestWithParam<CutCase> {};

// The result must be the plain beginning of the text, so no dots may be added where it was cut.
TEST_P(ToolTipCut, KeepsAtMost79Characters) {
    const CutCase& c = GetParam();
    const QString cut = CutToolTip(c.text);
    EXPECT_EQ(cut.size(), c.expectedLength);
    EXPECT_TRUE(c.text.startsWith(cut));
}

// Lengths count UTF-16 units. In the last row 78 letters are followed by a character of two units,
// so a cut at 79 would keep half of it; the cut has to fall back to 78.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ToolTipCut,
    ::testing::Values(CutCase{"empty", QString(), 0},
                      CutCase{"short", QStringLiteral("A programról"), 12},
                      CutCase{"exactly_79", QString(79, u'é'), 79},
                      CutCase{"80", QString(80, u'é'), 79}, CutCase{"long", QString(300, u'x'), 79},
                      // A character outside the basic plane is not split in two.
                      CutCase{"surrogate_at_the_cut",
                              QString(78, u'a') + QString::fromUtf8("\xF0\x9F\xA7\xB1") + u'b',
                              78}),
    [](const auto& info) { return std::string(info.param.name); });

// Without pictures the bar must still have all its entries, with empty icons, and a tooltip that
// is too long loses only its end.
TEST(ToolBarFromOtherResources, CutsALongTooltipAndGoesOnWithoutPictures) {
    const ResourceSource longTips(QStringLiteral(ROBIK_TEST_DATA_DIR "/menus/longtips"));
    QWidget window;
    CMainToolBar toolBar(
        &window, [](int) {}, longTips);
    ASSERT_EQ(toolBar.actions().size(), 13);
    const QString tip = toolBar.Action(command::kNewProgram)->toolTip();
    EXPECT_EQ(tip.size(), kToolTipLength);
    EXPECT_TRUE(longTips.String(145).startsWith(tip));
    EXPECT_EQ(toolBar.Action(command::kLoadProgram)->toolTip(),
              QStringLiteral("Program betöltése (Ctrl+O)"));
    EXPECT_TRUE(toolBar.Action(command::kNewProgram)->icon().isNull());
}

// A module may bring its own strip as a bitmap, at one or two pixels per picture pixel.
class ToolBarFromABitmapStrip : public ::testing::TestWithParam<int> {};

TEST_P(ToolBarFromABitmapStrip, CutsThePicturesInTableOrder) {
    const int scale = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("bitmaps")));
    // Nine pictures of 16 by 15 lie side by side, which makes 144 by 15, or 288 by 30 at scale 2.
    QImage strip(144 * scale, 15 * scale, QImage::Format_RGB32);
    for (int i = 0; i < 9; ++i) {
        // At scale 2, picture 2 covers the columns 64 to 95. QRect's right and bottom are the last
        // pixels inside, hence the <= in the loops.
        const QRect piece(i * 16 * scale, 0, 16 * scale, 15 * scale);
        for (int y = piece.top(); y <= piece.bottom(); ++y) {
            for (int x = piece.left(); x <= piece.right(); ++x) {
                // The colour carries the index: picture 3 is (60, 195, 100). A piece cut from the
                // wrong place therefore shows up as a wrong colour.
                strip.setPixel(x, y, qRgb(20 * i, 255 - 20 * i, 100));
            }
        }
    }
    // The strip has to be on disk before the tool bar is built from this folder.
    ASSERT_TRUE(strip.save(dir.filePath(QStringLiteral("bitmaps/161.png"))));
    const ResourceSource source(dir.path());
    QWidget window;
    CMainToolBar toolBar(
        &window, [](int) {}, source);
    int image = 0;
    for (const QAction* action : toolBar.actions()) {
        if (action->isSeparator()) {
            continue;
        }
        const QImage picture = action->icon().pixmap(kToolBarImageSize, scale).toImage();
        EXPECT_EQ(picture.size(), kToolBarImageSize * scale);
        EXPECT_EQ(picture.pixel(0, 0), qRgb(20 * image, 255 - 20 * image, 100)) << image;
        // The two opposite corners together catch a cut shifted by even one column, which would
        // bring in a neighbour's colour.
        EXPECT_EQ(picture.pixel(picture.width() - 1, picture.height() - 1),
                  qRgb(20 * image, 255 - 20 * image, 100))
            << image;
        // Counts pictures and not actions: separators take no piece of the strip.
        ++image;
    }
    EXPECT_EQ(image, 9);
}

INSTANTIATE_TEST_SUITE_P(Scales, ToolBarFromABitmapStrip, ::testing::Values(1, 2));

}  // namespace
