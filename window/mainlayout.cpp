/*
 * Computes the main window's rectangles, first size and frame colours from plain numbers, without
 * touching a widget. The command frame is fixed to the bottom edge, and the direct frame with the
 * room view takes what is left below the toolbar.
 */
#include "window/mainlayout.h"

#include <algorithm>

namespace {

// Avoids QRect's two-corner constructor, which counts the right and bottom edges as inside.
QRect FromEdges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace

MainLayout ComputeLayout(int width, int height, int comboHeight, int lineHeight,
                         int toolbarBottom) {
    MainLayout layout;
    const int commandTop = height - comboHeight - lineHeight - 25;
    layout.commandFrame = FromEdges(5, commandTop, width - 5, height - 5);
    layout.directFrame = FromEdges(5, toolbarBottom + 7, width - 5, commandTop - 5);
    layout.commandLine = QRect(15, height - comboHeight - 15, width - 95, comboHeight);
    layout.doItButton = QRect(width - 75, height - comboHeight - 15, 60, comboHeight);
    layout.roomView =
        QRect(6, layout.directFrame.top() + lineHeight, layout.directFrame.width() - 2,
              layout.directFrame.height() - lineHeight - 1);
    layout.labelX = QRect(width - 200, 8, 45, 16);
    layout.labelY = QRect(width - 150, 8, 45, 16);
    layout.labelCounter = QRect(width - 100, 8, 95, 16);
    return layout;
}

// Above the minimum, the room view becomes 28 pixels wider and 22 higher than the scene.
QSize StartSize(const QSize& sceneSize, int toolbarBottom, int lineHeight, int comboHeight) {
    return QSize(std::max(kMinimumWidth, sceneSize.width() + 40),
                 std::max(kMinimumHeight,
                          sceneSize.height() + toolbarBottom + 2 * lineHeight + comboHeight + 60));
}

// Multiplying first matters in integers: 240 * 5 / 8 is 150, while 5 / 8 alone is 0.
QColor DarkColour(const QColor& buttonFace) {
    return QColor(buttonFace.red() * 5 / 8, buttonFace.green() * 5 / 8, buttonFace.blue() * 5 / 8);
}

QColor LightColour(const QColor& buttonFace) {
    return QColor(buttonFace.red() * 5 / 6, buttonFace.green() * 5 / 6, buttonFace.blue() * 5 / 6);
}
