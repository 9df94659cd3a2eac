#pragma once

#include <QPoint>
#include <QWidget>
#include <vector>

#include "base/appsettings.h"
#include "world/files/roomfile.h"
#include "world/scenegraphics.h"

// A small picture of a task's goal room, painted by the room's own painter in a component of its
// own (with its own copy of the settings, so the learner's room and settings stay untouched),
// scaled to the view; cells that a check found different are outlined on it.
class GoalView : public QWidget {
  public:
    explicit GoalView(QWidget* parent = nullptr);

    // False when the room cannot be built; the view then shows nothing.
    bool SetRoom(const RoomData& room);
    // The room seen as the main window's view is turned.
    void SetViewRotation(int quarterTurns);
    // Cells (x, y counted from 0) to outline; empty clears the outlines.
    void MarkCells(std::vector<QPoint> cells);
    const std::vector<QPoint>& MarkedCells() const { return marked_; }
    const CGraphics& Graphics() const { return graphics_; }
    // The picture as the view paints it, marks included, at the scene's own size.
    QImage Picture();

    QSize sizeHint() const override { return {320, 240}; }

    // Its accessible name.
    static constexpr int kGoalNameString = 629;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // A screen reader reads the goal room in words, with the cells a check found different.
    void TellInWords();

    AppSettings settings_;
    CSceneGraphics graphics_;
    bool hasRoom_ = false;
    std::vector<QPoint> marked_;
};
