#pragma once

#include <array>
#include <cstdint>

struct AppSettings;

// One colour swatch of the Graphics page: its control number, the dialog text of its label, and
// the entry of the colour table it shows when the page opens.
struct SwatchEntry {
    int control = 0;
    int label = 0;
    bool pen = false;  // a pen colour, else a brush colour
    int index = 0;
};

inline constexpr int kSwatchCount = 13;

// In the order the page shows them: the room's colours first, then Robik's.
inline constexpr std::array<SwatchEntry, kSwatchCount> kSwatches{{
    {.control = 1042, .label = -7, .pen = false, .index = 0},   // room fill
    {.control = 1043, .label = -8, .pen = false, .index = 1},   // brick fill
    {.control = 1044, .label = -9, .pen = false, .index = 2},   // wall fill
    {.control = 1052, .label = -10, .pen = true, .index = 0},   // boundary lines
    {.control = 1047, .label = -11, .pen = false, .index = 9},  // mark fill
    {.control = 1053, .label = -12, .pen = true, .index = 9},   // mark line
    {.control = 1054, .label = -13, .pen = true, .index = 3},   // Robik's lines
    {.control = 1045, .label = -14, .pen = false, .index = 3},  // skin
    {.control = 1048, .label = -15, .pen = true, .index = 7},   // mouth
    {.control = 1049, .label = -16, .pen = true, .index = 8},   // eyes
    {.control = 1046, .label = -17, .pen = false, .index = 4},  // clothes
    {.control = 1050, .label = -18, .pen = true, .index = 5},   // limbs
    {.control = 1051, .label = -19, .pen = false, .index = 6},  // shoes
}};

// Colours in the order of kSwatches.
using SwatchColors = std::array<std::uint32_t, kSwatchCount>;

SwatchColors SwatchColorsOf(const AppSettings& settings);

// Writes the swatches into the colour table: one swatch may stand for several pens (the boundary
// lines for pens 0-2, Robik's lines for pens 3, 4 and 6); brushes 5, 7 and 8 are left alone.
void StoreSwatchColors(const SwatchColors& colors, AppSettings& settings);

// The position of a control in kSwatches; -1 for none.
int SwatchPosition(int control);
