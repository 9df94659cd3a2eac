#pragma once

class CSceneGraphics;
class QWidget;
class RoomHistory;

// What the learner's commands need of the room view: its world, its zoom, turn and grid, and
// its history.
class RoomViewControl {
  public:
    virtual CSceneGraphics& Graphics() = 0;
    // The zoom in percent.
    virtual int Zoom() const = 0;
    virtual void SetZoom(int percent) = 0;
    // The room fitted to the view, whatever its size (a zoom step of its own).
    virtual bool Fitted() const = 0;
    virtual void FitToView() = 0;
    // The view's quarter turns and its floor grid.
    virtual int Rotation() const = 0;
    virtual void SetRotation(int quarterTurns) = 0;
    virtual bool FloorGrid() const = 0;
    virtual void SetFloorGrid(bool on) = 0;
    // The room as it was before the last run, repainted; false when there was none.
    virtual bool BackToBeforeRun() = 0;
    virtual RoomHistory& History() = 0;
    // The view itself, which tool windows keep clear of.
    virtual const QWidget& View() const = 0;

  protected:
    ~RoomViewControl() = default;
};
