#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "window/celltip.h"

#include "commands/roomviewcontrol.h"
#include "world/roomhistory.h"
#include "world/scenegraphics.h"

// The room view: holds the one CGraphics, paints its scene and turns the keys of direct
// control into world operations. Mouse clicks pass through to the main window, which decides
// the mode from where they land.
class QScrollBar;

class CRoomView : public QWidget, public RoomViewControl {
    Q_OBJECT
  public:
    // owner receives the posted WM_SET_MODE and WM_DIRECT_KEY messages; runActive tells whether
    // a run has begun and not yet ended, its wind-down after a stop included.
    CRoomView(QWidget* owner, QWidget* parent, std::function<bool()> runActive);

    CSceneGraphics& Graphics() override { return graphics_; }
    const CSceneGraphics& Graphics() const { return graphics_; }

    // Invalidates the scene's changed area, if any, without erasing.
    void InvalidateDirty();

    // Undo and redo of the direct changes, and the room before the last run.
    RoomHistory& History() override { return history_; }
    const QWidget& View() const override { return *this; }
    // Ctrl+Z, Ctrl+Y and going back before the run: the room as it was, repainted; false when
    // there was nothing to go back to.
    bool Undo();
    bool Redo();
    bool BackToBeforeRun() override;
    // The zoom in percent, one of kZoomSteps; the scene is painted at the screen's device pixel
    // ratio times the zoom, so its lines stay one device pixel wide.
    static constexpr int kZoomSteps[] = {50, 75, 100, 125, 150, 200, 250, 300, 400};
    int Zoom() const override { return zoomPercent_; }
    // A value between the steps takes the nearest one at or below it; outside them, the end.
    void SetZoom(int percent) override;
    bool Fitted() const override { return zoomKind_ == ZoomKind::Fit; }
    void FitToView() override;
    // One step up or down among kZoomSteps and the scale that fits the room to the view.
    void ZoomIn();
    void ZoomOut();
    // The scale the scene is shown at now: the chosen step; the fitted scale; or, until a zoom is
    // chosen, 100 % while the room fits the view and the fitted scale when it does not.
    double ShownScale() const;
    // The largest scale at which the whole scene fits the view, at most the largest step.
    double FitScale() const;
    // The scene's size in view pixels at the scale shown.
    QSize ShownSize() const;
    // Where a rectangle of the scene lies in the view, at the zoom and placement of the view.
    QRect ViewRectOf(const QRect& sceneRect) const;
    // The scene's top-left corner in the view: centred across, centred or bottom-aligned down
    // while it fits; where the scroll bars put it when it does not.
    QPoint SceneOrigin() const;
    // The part of the view that shows the scene: all of it but the scroll bars on show.
    QRect Viewport() const;
    // The scroll bars, shown while the scene at its scale is wider or taller than the view.
    QScrollBar& HorizontalBar() const { return *horizontal_; }
    QScrollBar& VerticalBar() const { return *vertical_; }

    // The view turned by quarter turns, its pictures with it.
    void SetRotation(int quarterTurns) override;
    int Rotation() const override { return graphics_.ViewRotation(); }
    // The floor grid with its numbers; while it is on, the tooltip tells the cell under the mouse.
    void SetFloorGrid(bool on) override;
    bool FloorGrid() const override { return graphics_.FloorGrid(); }
    void SetCellTipTexts(CellTipTexts texts);
    // The tooltip for a point of the view; empty outside the room's cells or with the grid off.
    QString TipAt(const QPoint& viewPoint) const;

    // Told after the room changed as a whole (the position labels follow it).
    void SetRoomReplaced(std::function<void()> replaced) { roomReplaced_ = std::move(replaced); }
    // Told after each key of direct control that acted on the room or on Robik.
    void SetDirectChange(std::function<void()> changed) { directChange_ = std::move(changed); }
    // Told of each move of direct control that a command of the language also makes, by its
    // keyword (STEP, LEFT, RIGHT, PUT, GET, CHECK, UNCHECK); walls have none.
    void SetDirectMove(std::function<void(int keyword)> moved) { directMove_ = std::move(moved); }

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void OnFocusChanged(QWidget* old, QWidget* now);
    void PostMessage(int message, int wparam);
    // One key of direct control; false for the keys the view leaves alone.
    bool DirectKey(const QKeyEvent& key);
    // After the history put a room back: paint it and tell the window.
    void Replaced();
    double Scale() const;
    // The scene's size in pixels at the zoom and the screen's device pixel ratio.
    QSize ZoomedSize() const;
    // The empty room at the zoom, painted anew.
    void RenderZoomedRoom();
    // The scene as it is now within `viewRect` (view coordinates), at the zoom.
    void PaintZoomed(QPainter& painter, const QRect& viewRect);
    // After the zoom, the view's size or the scene's size changed: the scroll bars' ranges and
    // places, keeping the scene's point in the middle of the view where it was.
    void UpdateScrollBars();
    // A new scale or turn: the zoomed picture is made anew and the bars follow.
    void ZoomChanged();
    // Whether the scene is shown where and as Paint would place it (no bars, scale 1).
    bool PaintPlaces() const;
    // The middle button drags the scene; the wheel without Ctrl scrolls it.
    bool ScrollEvent(QEvent* event);

    QWidget* owner_;
    std::function<bool()> runActive_;
    CSceneGraphics graphics_;
    RoomHistory history_;
    enum class ZoomKind { Automatic, Step, Fit };
    ZoomKind zoomKind_ = ZoomKind::Automatic;
    int zoomPercent_ = 100;
    QScrollBar* horizontal_ = nullptr;
    QScrollBar* vertical_ = nullptr;
    // The scene's size the bars were last set for.
    QSize barsSceneSize_;
    bool updatingBars_ = false;
    // A drag with the middle button: where it began and the bars' values then.
    std::optional<QPoint> dragFrom_;
    QPoint dragValues_;
    CellTipTexts tipTexts_;
    // The empty room at the zoom: a repainted area is copied from it before its cells are painted.
    QImage zoomedRoom_;
    // The scale it was painted at: a fitted scale may change without changing its size.
    double zoomedScale_ = 0.0;
    // The repainted area's pixels, kept between repaints of one size.
    QImage scratch_;
    std::function<void()> roomReplaced_;
    std::function<void()> directChange_;
    std::function<void(int keyword)> directMove_;
};
