/*
 * Turns packed colour numbers into linear light, passes them through a 3x3 matrix for one kind of
 * eye, and reduces the result to luminance and a contrast ratio. The palette tests feed pen and
 * brush entries down that path and need no window. The last test clicks real buttons on the
 * graphics page and reads the outcome from the shared appSettings().
 */
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "settings/colorswatch.h"
#include "settings/graphicspage.h"
#include "settings/highcontrast.h"
#include "sheetfixture.h"

// The high-contrast set: what the room shows stands out from the floor by at least 3:1 in WCAG's
// relative luminance, and a mark is told from a brick, also as a red-blind or green-blind eye sees
// them (Machado's simulation, full severity).
namespace {

using Rgb = std::array<double, 3>;  // linear light, 0..1

// Undoes the sRGB curve, which is linear near black: 10/255 is about 0.039 and is only divided,
// 11/255 is about 0.043 and takes the power.
double ToLinear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Red sits in the lowest byte, so 0x808000 unpacks to red 0, green 0x80, blue 0x80, which is teal.
Rgb FromColourNumber(std::uint32_t bgr) {
    return {ToLinear(static_cast<int>(bgr & 0xFF)), ToLinear(static_cast<int>((bgr >> 8) & 0xFF)),
            ToLinear(static_cast<int>((bgr >> 16) & 0xFF))};
}

double Luminance(const Rgb& c) {
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

// Equal colours give 1 and white on black gives 1.05 / 0.05 = 21. The argument order does not
// matter, and the 0.05 keeps black from dividing by zero.
double Contrast(const Rgb& a, const Rgb& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

using Matrix = std::array<Rgb, 3>;
const Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// A row makes one output channel from the three input channels. The rows sum to about 1, so greys
// pass through almost unchanged.
const Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                          {0.114503, 0.786281, 0.099216},
                          {-0.003882, -0.048116, 1.051998}}};
const Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                            {0.280085, 0.672501, 0.047413},
                            {-0.011820, 0.042940, 0.968881}}};

Rgb Seen(const Matrix& eye, const Rgb& c) {
    Rgb seen{};
    for (int row = 0; row < 3; ++row) {
        const double v = eye[row][0] * c[0] + eye[row][1] * c[1] + eye[row][2] * c[2];
        // Negative coefficients can push a channel out of range: pure blue gives a protanope's red
        // -0.204868, which becomes 0.
        seen[static_cast<std::size_t>(row)] = std::clamp(v, 0.0, 1.0);
    }
    return seen;
}

struct Pair {
    std::string what;
    std::uint32_t colour;
    std::uint32_t against;
};

TEST(HighContrastColours, EveryPartStandsOutAndMarksDifferFromBricksForEveryEye) {
    const auto pens = HighContrastPens();
    const auto brushes = HighContrastBrushes();
    const std::uint32_t floor = brushes[0];
    // Pens and brushes are numbered separately: Robik's lines on his skin pair pen 3 with brush 3,
    // but those on the floor pair pen 3 with brush 0.
    const Pair pairs[] = {
        {"room lines on the floor", pens[0], floor},
        {"brick on the floor", brushes[1], floor},
        {"brick outline on the brick", pens[1], brushes[1]},
        {"wall on the floor", brushes[2], floor},
        {"wall outline on the wall", pens[2], brushes[2]},
        {"mark on the floor", brushes[9], floor},
        {"mark on a brick", brushes[9], brushes[1]},
        {"mark outline on the mark", pens[9], brushes[9]},
        {"Robik's clothes on the floor", brushes[4], floor},
        {"Robik's lines on the floor", pens[3], floor},
        {"Robik's lines on his skin", pens[3], brushes[3]},
        {"Robik's lines on his clothes", pens[4], brushes[4]},
        {"Robik's lines on his shoes", pens[6], brushes[6]},
    };
    for (const auto& [eyeName, eye] :
         {std::pair{"normal", kNormal}, std::pair{"protanopia", kProtanopia},
          std::pair{"deuteranopia", kDeuteranopia}}) {
        for (const Pair& pair : pairs) {
            const double ratio = Contrast(Seen(eye, FromColourNumber(pair.colour)),
                                          Seen(eye, FromColourNumber(pair.against)));
            // EXPECT lets the loops go on, so one run reports each failing pair together with the
            // eye it fails for.
            EXPECT_GE(ratio, 3.0) << eyeName << ": " << pair.what;
        }
    }
}

TEST(HighContrastColours, TheDefaultMarkAndBrickAreTheRedGreenPairTheSetAvoids) {
    // What the set is for: the defaults' red brick and green mark are near each other in
    // lightness to a green-blind eye.
    const Rgb brick = FromColourNumber(AppSettings::DefaultBrushes()[1]);
    const Rgb mark = FromColourNumber(AppSettings::DefaultBrushes()[9]);
    EXPECT_LT(Contrast(Seen(kDeuteranopia, brick), Seen(kDeuteranopia, mark)), 3.0);
}

class HighContrastButtonTest : public SheetTest {
  protected:
    CGraphicsPage& Page() { return sheet->Graphics(); }
};

TEST_F(HighContrastButtonTest, TheButtonBesideTheDefaultsSetsTheSetAndTheDefaultsStillComeBack) {
    OpenSheet();
    CGraphicsPage& page = Page();
    ASSERT_NE(page.HighContrastButton(), nullptr);
    QTest::mouseClick(page.HighContrastButton(), Qt::LeftButton);
    // No OK has been pressed yet: the button writes to the settings at once, and the swatch below
    // must follow.
    EXPECT_EQ(appSettings().pens, HighContrastPens());
    EXPECT_EQ(appSettings().brushes, HighContrastBrushes());
    EXPECT_EQ(page.Swatch(1043)->Color(), HighContrastBrushes()[1]);
    QTest::mouseClick(page.DefaultsButton(), Qt::LeftButton);
    EXPECT_EQ(appSettings().pens, AppSettings::DefaultPens());
    EXPECT_EQ(appSettings().brushes, AppSettings::DefaultBrushes());
}

}  // namespace
