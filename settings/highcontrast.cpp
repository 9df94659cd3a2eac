#include "settings/highcontrast.h"

// The lines are black on a white floor, so whatever they outline lies between the two in
// lightness (relative luminance 0.1 to 0.3) and stands 3:1 apart from both.
std::array<std::uint32_t, AppSettings::kColorCount> HighContrastPens() {
    // 0x00BBGGRR: every line black but the mouth, red, and the mark's outline, yellow.
    return {0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000,
            0x00000000, 0x00000000, 0x000000FF, 0x00000000, 0x0000D2FF};
}

std::array<std::uint32_t, AppSettings::kColorCount> HighContrastBrushes() {
    return {
        0x00FFFFFF,  // the room's floor and back walls: white
        0x00E66428,  // a brick: blue (40, 100, 230)
        0x008C8C8C,  // a wall block: grey (140, 140, 140)
        0x00BDE0FF,  // Robik's skin (255, 224, 189)
        0x000064DC,  // Robik's clothes: orange (220, 100, 0)
        0x00000000,  // not used for painting
        0x00787878,  // Robik's shoes (120, 120, 120)
        0x00000000,  // not used for painting
        0x00000000,  // not used for painting
        0x00000000,  // a mark: black, outlined in yellow, darker than any brick
    };
}
