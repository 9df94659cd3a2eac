#pragma once

#include <QPoint>
#include <QRect>
#include <QtGlobal>

class CGraphics;
class QLabel;
class QWidget;

// The three labels at the top right of the main window: Robik's X and Y, counted from 1, and the
// operation counter. A text wider than its label is drawn in a smaller font, down to 7 points;
// one still too wide widens its label to the left over the free space beside the labels, moving
// the labels on its left along.
class PositionBar {
  public:
    // The labels are children of parent and take its font.
    explicit PositionBar(QWidget* parent);

    // 1075 X, 1076 Y, 1077 the counter; nullptr for any other number.
    QLabel* Label(int id) const;

    // The labels' places when their texts fit.
    void Place(const QRect& x, const QRect& y, const QRect& counter);

    // Shows or hides the labels and keeps the ShowPositionBar setting with them.
    void ShowPositions(bool show);

    // Rewrites the labels whose value changed since they were last written.
    void RefreshPositions(const CGraphics& graphics);

    // The context popup for a point of the parent: the positions or the counter popup while the
    // labels are shown, -1 elsewhere.
    int PopupAt(const QPoint& point) const;

    // The smallest font size a label text shrinks to.
    static constexpr qreal kSmallestPointSize = 7;

  private:
    // Fits the fonts of the named labels to their texts, then widens the labels whose texts
    // still need it.
    void FitFonts(bool x, bool y, bool counter);
    // The leftmost x the labels may grow to: right of every other control that starts left of
    // them on their row.
    int FreeLeftEdge() const;

    QWidget* parent_;
    QLabel* labelX_;
    QLabel* labelY_;
    QLabel* labelCounter_;
    int shownX_ = -1;
    int shownY_ = -1;
    int shownCounter_ = -1;
    QRect placeX_;
    QRect placeY_;
    QRect placeCounter_;
    // The widths the texts lack at the smallest font size.
    int missingX_ = 0;
    int missingY_ = 0;
    int missingCounter_ = 0;
};
