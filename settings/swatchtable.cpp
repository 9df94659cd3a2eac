/*
 * Carries the colours between the page's swatches and the settings' separate pen and brush tables,
 * through an array in kSwatches order.
 */
#include "settings/swatchtable.h"

#include "base/appsettings.h"

int SwatchPosition(int control) {
    for (int i = 0; i < kSwatchCount; ++i) {
        if (kSwatches[i].control == control) {
            return i;
        }
    }
    return -1;
}

SwatchColors SwatchColorsOf(const AppSettings& settings) {
    SwatchColors colors{};
    for (int i = 0; i < kSwatchCount; ++i) {
        const SwatchEntry& entry = kSwatches[i];
        colors[i] = entry.pen ? settings.pens[entry.index] : settings.brushes[entry.index];
    }
    return colors;
}

void StoreSwatchColors(const SwatchColors& colors, AppSettings& settings) {
    // Each control number passed here must stand in kSwatches, as the position found is used
    // directly as an index.
    const auto of = [&colors](int control) { return colors[SwatchPosition(control)]; };
    for (const int control : {1042, 1043, 1044, 1045, 1046, 1051, 1047}) {
        settings.brushes[kSwatches[SwatchPosition(control)].index] = of(control);
    }
    for (const int pen : {0, 1, 2}) {
        settings.pens[pen] = of(1052);
    }
    // Pen 5 gets this colour too, so its own swatch has to be written after the loop.
    for (const int pen : {3, 4, 5, 6}) {
        settings.pens[pen] = of(1054);
    }
    // The limbs have their own colour, over the one of Robik's lines.
    settings.pens[5] = of(1050);
    settings.pens[7] = of(1048);
    settings.pens[8] = of(1049);
    settings.pens[9] = of(1053);
}
