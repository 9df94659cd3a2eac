#pragma once

#include <QPoint>
#include <QRect>

class CGraphics;
class QLabel;
class QWidget;

// The three labels at the top right of the main window: Robik's X and Y, counted from 1, and the
// operation counter. A text wider than its label is drawn in a smaller font instead of being cut.
class PositionBar {
  public:
    // The labels are children of parent and take its font.
    explicit PositionBar(QWidget* parent);

    // 1075 X, 1076 Y, 1077 the counter; nullptr for any other number.
    QLabel* Label(int id) const;

    void Place(const QRect& x, const QRect& y, const QRect& counter);

    // Shows or hides the labels and keeps the ShowPositionBar setting with them.
    void ShowPositions(bool show);

    // Rewrites the labels whose value changed since they were last written.
    void RefreshPositions(const CGraphics& graphics);

    // The context popup for a point of the parent: the positions or the counter popup while the
    // labels are shown, -1 elsewhere.
    int PopupAt(const QPoint& point) const;

  private:
    QWidget* parent_;
    QLabel* labelX_;
    QLabel* labelY_;
    QLabel* labelCounter_;
    int shownX_ = -1;
    int shownY_ = -1;
    int shownCounter_ = -1;
};
