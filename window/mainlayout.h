#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

// The main window's pixel layout for a client area of width x height.
struct MainLayout {
    QRect commandFrame;
    QRect directFrame;
    QRect commandLine;
    QRect doItButton;
    QRect roomView;
    QRect labelX;
    QRect labelY;
    QRect labelCounter;
};

inline constexpr int kMinimumWidth = 600;
inline constexpr int kMinimumHeight = 440;

// comboHeight is the command line's height, lineHeight the font's height with its leading, and
// toolbarBottom the toolbar's height + 8. Frames are the rectangles as drawn: right and bottom
// exclusive (QRect(left, top, right - left, bottom - top)).
MainLayout ComputeLayout(int width, int height, int comboHeight, int lineHeight, int toolbarBottom);

// The window's first size for a scene of sceneSize: the scene with the frames, captions and
// command line around it, at least the minimum size.
QSize StartSize(const QSize& sceneSize, int toolbarBottom, int lineHeight, int comboHeight);

// The frame colours: each of red, green and blue of the button face times 0.625 (active) and
// times 5/6 (inactive), cut to integers.
QColor DarkColour(const QColor& buttonFace);
QColor LightColour(const QColor& buttonFace);
