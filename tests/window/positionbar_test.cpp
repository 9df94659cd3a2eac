/*
 * Checks that the position labels stay readable when the counter grows to many digits in a narrow
 * window. Open() builds the labels with a chosen toolbar width and font spacing and puts them
 * where ComputeLayout() says; Show() then feeds a counter through RefreshPositions(), which may
 * move, widen or shrink them. The tests read the resulting geometry and fonts back by label id, so
 * Open() must run before Show() and Place().
 */
#include "window/positionbar.h"

#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <memory>
#include <ostream>

#include "tests/scopedsettings.h"
#include "window/mainlayout.h"
#include "world/graphics.h"

namespace {

constexpr int kWidth = 600;

// The labels in a window of the smallest width, beside a toolbar of the given width.
class PositionBarFit : public testing::Test {
  protected:
    void Open(int toolbarWidth, int letterSpacingPercent) {
        QFont font = parent.font();
        font.setPointSizeF(9);
        // A wider desktop font than the test platform's own.
        font.setLetterSpacing(QFont::PercentageSpacing, letterSpacingPercent);
        parent.setFont(font);
        parent.resize(kWidth, 40);
        toolbar.setGeometry(4, 5, toolbarWidth, 22);
        labels = std::make_unique<PositionBar>(&parent);
        const MainLayout layout = ComputeLayout(kWidth, 440, 24, 17, 30);
        labels->Place(layout.labelX, layout.labelY, layout.labelCounter);
    }

    void Show(int counter) {
        world.robotX = 19;
        world.counter = counter;
        labels->RefreshPositions(world);
    }

    QRect Place(int id) const { return labels->Label(id)->geometry(); }

    // Declared before world, which is built from appSettings() and so has to find the scoped
    // settings in place.
    ScopedAppSettings settings;
    QWidget parent;
    // A child of parent, but also a member: it is declared later and so destroyed first, which
    // detaches it before parent deletes its remaining children.
    QWidget toolbar{&parent};
    std::unique_ptr<PositionBar> labels;
    CGraphics world{appSettings()};
};

struct FitCase {
    int counter;
    int letterSpacingPercent;
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << "counter " << c.counter << ", letter spacing " << c.letterSpacingPercent << "%";
}

class PositionBarFitCases : public PositionBarFit, public testing::WithParamInterface<FitCase> {};

TEST_P(PositionBarFitCases, CounterStaysReadableAndWhole) {
    Open(250, GetParam().letterSpacingPercent);
    Show(GetParam().counter);
    for (const int id : {1075, 1076, 1077}) {
        const QLabel* label = labels->Label(id);
        EXPECT_GE(label->font().pointSizeF(), PositionBar::kSmallestPointSize) << id;
        // Text no wider than its label is not cut off.
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width())
            << label->text().toStdString();
    }
    // The counter keeps its right edge; the labels stay in order, clear of the toolbar.
    EXPECT_EQ(Place(1077).right(), kWidth - 6);
    EXPECT_LT(Place(1076).right(), Place(1077).left());
    EXPECT_LT(Place(1075).right(), Place(1076).left());
    EXPECT_GT(Place(1075).left(), toolbar.geometry().right());
}

// 2147483647 is the largest 32-bit int; with the wide spacing it is the hardest case here.
INSTANTIATE_TEST_SUITE_P(Counters, PositionBarFitCases,
                         testing::Values(FitCase{0, 100}, FitCase{1234567, 100},
                                         FitCase{1234567, 130}, FitCase{2147483647, 100},
                                         FitCase{2147483647, 130}));

TEST_F(PositionBarFit, SmallCounterReturnsToItsPlaceAndFont) {
    Open(250, 130);
    const QRect place = Place(1077);
    Show(2147483647);
    EXPECT_GT(Place(1077).width(), place.width());
    Show(3);
    // Growing must not be one-way: after the long number, a short one brings back the exact
    // rectangle and font.
    EXPECT_EQ(Place(1077), place);
    EXPECT_EQ(labels->Label(1077)->font(), parent.font());
    EXPECT_EQ(Place(1075), ComputeLayout(kWidth, 440, 24, 17, 30).labelX);
}

TEST_F(PositionBarFit, WithoutFreeSpaceTheLabelsKeepTheirPlacesAndTheSmallestFont) {
    // A toolbar reaching up to the X label leaves nothing to grow into.
    Open(kWidth - 200 - 8, 130);
    const QRect counterPlace = Place(1077);
    Show(2147483647);
    EXPECT_EQ(Place(1077), counterPlace);
    // With no room to widen, the font is the only thing left to give, and it stops at its lower
    // limit.
    EXPECT_EQ(labels->Label(1077)->font().pointSizeF(), PositionBar::kSmallestPointSize);
    EXPECT_GT(Place(1075).left(), toolbar.geometry().right());
}

}  // namespace
