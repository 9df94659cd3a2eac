#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <random>

#include "base/appsettings.h"
#include "world/scenegraphics.h"

// Settings for one room: the component reads its sizes from the process-wide record.
inline void UseRoomSettings(int maxX, int maxY, int roomHeight, int maxJump = 2) {
    AppSettings& settings = appSettings();
    settings = AppSettings{};
    settings.MaxX = maxX;
    settings.MaxY = maxY;
    settings.MaxZ = roomHeight + 6;
    settings.MaxJump = maxJump;
}

// Stacks of up to `tallest` units, a few of them with wall blocks, and some marks.
inline void FillRandomStacks(CGraphics& g, std::uint32_t seed, int tallest) {
    std::mt19937 random(seed);
    for (int x = 0; x < g.Width(); ++x) {
        for (int y = 0; y < g.Depth(); ++y) {
            const int height = static_cast<int>(random() % static_cast<unsigned>(tallest + 1));
            if (random() % 4 == 0 && height >= 5) {
                g.AddWall(x, y);
            }
            while (g.GetHeight(x, y) < height) {
                g.AddBrick(x, y);
            }
            if (random() % 5 == 0) {
                g.SetMark(x, y, 1);
            }
        }
    }
}

inline void FillFull(CGraphics& g) {
    for (int x = 0; x < g.Width(); ++x) {
        for (int y = 0; y < g.Depth(); ++y) {
            while (g.GetHeight(x, y) < g.MaxHeight()) {
                g.AddBrick(x, y);
            }
        }
    }
}

inline QRect Box(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}
