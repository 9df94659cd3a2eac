/*
 * Shows the room and turns keys, wheel and mouse drags into moves, zooming and scrolling. A key
 * changes graphics_ between two calls to history_, then InvalidateDirty queues a repaint of the
 * changed area. ShownScale, the scroll bars and SceneOrigin together decide where the scene lies,
 * and painting, tooltips and invalidation all rely on them, so UpdateScrollBars must follow each
 * change of size or zoom. At other scales than one device pixel to a scene pixel, a kept picture
 * of the room lies under cells painted afresh at each repaint.
 */
#include "window/roomview.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "base/appsettings.h"
#include "lang/keywords.h"
#include "run/runstate.h"
#include "run/windowmessage.h"

namespace {

// The fitted scale is a whole number of these parts of a device pixel, so that the sprites'
// copies stay exact; and never smaller than the last of them.
constexpr double kScaleParts = 256.0;
constexpr double kSmallestFit = 1.0 / 16.0;
// A fitted scale this close to a fixed step is no step of its own: one press would hardly change
// the picture.
constexpr double kDistinctFit = 1.05;

// The order of the two does not matter. With 1.0 and 1.04 the larger is below 1.05, so they are
// close; 1.0 and 1.06 are not.
bool CloseScales(double a, double b) {
    return std::max(a, b) < std::min(a, b) * kDistinctFit;
}

}  // namespace

// runActive is called untested at every focus change to the view and every key press without Alt,
// so it must hold a function. Without a parent the scroll bars become children of the view itself,
// and no event filter is installed.
CRoomView::CRoomView(QWidget* owner, QWidget* parent, std::function<bool()> runActive)
    : QWidget(parent),
      owner_(owner),
      runActive_(std::move(runActive)),
      graphics_(appSettings()),
      history_(&appSettings()) {
    setObjectName(QStringLiteral("roomView"));
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt does not clear the background for an opaque widget, so paintEvent must fill the margins
    // around the scene itself; a pixel it leaves out would keep old contents.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The view repaints only what each operation changed.
    graphics_.TrackChanges(true);
    // This signal also names the widget that lost the focus, which OnFocusChanged needs to give
    // the focus back during a run.
    connect(qApp, &QApplication::focusChanged, this, &CRoomView::OnFocusChanged);
    // The view lets the mouse through, so the wheel reaches the client area under it; the
    // scroll bars lie over the view in that area, where the mouse reaches them.
    QWidget* barParent = parent != nullptr ? parent : this;
    horizontal_ = new QScrollBar(Qt::Horizontal, barParent);
    vertical_ = new QScrollBar(Qt::Vertical, barParent);
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // UpdateScrollBars sets ranges and values one after another, and each may send this
            // signal while the others are still old. The flag keeps those steps from asking for
            // repaints.
            if (!updatingBars_) {
                update();
            }
        });
    }
    horizontal_->setObjectName(QStringLiteral("roomHorizontalBar"));
    vertical_->setObjectName(QStringLiteral("roomVerticalBar"));
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
}

void CRoomView::PostMessage(int message, int wparam) {
    // The event is allocated because Qt's queue takes ownership and deletes it after delivery. The
    // owner gets it from the event loop, after the key or focus handling in progress has returned.
    QCoreApplication::postEvent(owner_, new CWindowMessage(message, wparam));
}

void CRoomView::OnFocusChanged(QWidget* old, QWidget* now) {
    if (now != this) {
        return;
    }
    if (runActive_()) {
        // The view takes no part while a run is active: the focus goes back where it came from.
        if (old != nullptr && old != this) {
            // This sends focusChanged again, with the other widget as the new one, so the nested
            // call ends at the first test.
            old->setFocus(Qt::OtherFocusReason);
        } else {
            clearFocus();
        }
        return;
    }
    PostMessage(WM_SET_MODE, kModeDirect);
}

// The changed area comes in one of two coordinate systems. While PaintPlaces holds it is already
// in the view's and can be used as it is; otherwise it is in the scene's and ViewRectOf has to
// convert it. Without a changed area nothing is repainted.
void CRoomView::InvalidateDirty() {
    if (PaintPlaces()) {
        if (const std::optional<QRect> dirty = graphics_.TakeDirtyRect()) {
            update(*dirty);
        }
        return;
    }
    if (const std::optional<QRect> dirty = graphics_.TakeDirtyRectLocal()) {
        update(ViewRectOf(*dirty));
    }
}

// Device pixels for each scene pixel, whereas ShownScale counts the view's logical pixels. At 100
// percent on a screen with ratio 1.5 this is 1.5, so the scene is then painted through the zoomed
// picture.
double CRoomView::Scale() const {
    return ShownScale() * devicePixelRatioF();
}

// The tighter direction decides. A scene of 600 by 400 in a view of 500 by 400 at ratio 1 gives
// 0.8333, or 213.3 parts, rounded down to 213 / 256 = 0.832. Rounding up could make the scene
// wider than the view and bring a scroll bar.
double CRoomView::FitScale() const {
    const int sceneWidth = graphics_.GetSceneWidth();
    const int sceneHeight = graphics_.GetSceneHeight();
    // Without a scene or before the view has a size there is nothing to fit, and the division
    // below would have a zero divisor or give a scale of zero.
    if (sceneWidth <= 0 || sceneHeight <= 0 || width() <= 0 || height() <= 0) {
        return 1.0;
    }
    const double ratio = devicePixelRatioF();
    const double fit = std::min(static_cast<double>(width()) / sceneWidth,
                                static_cast<double>(height()) / sceneHeight);
    const double parts = std::floor(fit * ratio * kScaleParts);
    return std::clamp(parts / kScaleParts / ratio, kSmallestFit,
                      kZoomSteps[std::size(kZoomSteps) - 1] / 100.0);
}

// The automatic kind shows the scene at its own size when it fits and otherwise shrinks it, but
// never enlarges it; Fit may enlarge up to the last fixed step. Both follow the view's size, since
// nothing is stored for them.
double CRoomView::ShownScale() const {
    switch (zoomKind_) {
        case ZoomKind::Step:
            return zoomPercent_ / 100.0;
        case ZoomKind::Fit:
            return FitScale();
        case ZoomKind::Automatic:
        default: {
            const bool fits =
                graphics_.GetSceneWidth() <= width() && graphics_.GetSceneHeight() <= height();
            return fits ? 1.0 : std::min(1.0, FitScale());
        }
    }
}

// Rounds down to a fixed step, or up to the first when percent lies below them all. With
// neighbouring steps of 100 and 150, 120 would give 100. The search needs kZoomSteps in ascending
// order.
void CRoomView::SetZoom(int percent) {
    const int* step = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), percent);
    const int chosen = step == std::begin(kZoomSteps) ? kZoomSteps[0] : *(step - 1);
    // zoomPercent_ keeps the last fixed step while the scale is fitted, so the kind must be
    // compared too; otherwise going from the fitted scale back to that step would do nothing.
    if (chosen == zoomPercent_ && zoomKind_ == ZoomKind::Step) {
        return;
    }
    zoomPercent_ = chosen;
    zoomKind_ = ZoomKind::Step;
    ZoomChanged();
}

void CRoomView::FitToView() {
    if (zoomKind_ == ZoomKind::Fit) {
        return;
    }
    zoomKind_ = ZoomKind::Fit;
    ZoomChanged();
}

void CRoomView::ZoomChanged() {
    // A tooltip tells the cell that was under the mouse before the picture moved.
    QToolTip::hideText();
    // An empty picture never has the wanted size, so the next paintEvent that needs it draws it
    // anew, even if the repaint covers only part of the view or the new picture would be as large
    // as the old.
    zoomedRoom_ = QImage();
    UpdateScrollBars();
    update();
}

// Goes to the nearest larger scale, fixed or fitted. With 1.0 shown and 1.5 the next step, a
// fitted 1.2 is taken first, while a fitted 1.03 is passed over for 1.5. Above the last step
// nothing happens.
void CRoomView::ZoomIn() {
    // The fitted scale is a step of its own between the fixed ones.
    const double shown = ShownScale();
    const double fit = FitScale();
    const int* step = std::find_if(std::begin(kZoomSteps), std::end(kZoomSteps),
                                   [shown](int percent) { return percent / 100.0 > shown; });
    // The test for the end comes first, because step must not be read when no larger step exists.
    const bool fitNext =
        fit > shown && !CloseScales(fit, shown) &&
        (step == std::end(kZoomSteps) || (fit < *step / 100.0 && !CloseScales(fit, *step / 100.0)));
    if (fitNext) {
        FitToView();
    } else if (step != std::end(kZoomSteps)) {
        SetZoom(*step);
    }
}

// The mirror of ZoomIn: below becomes the largest fixed step under the shown scale, or stays null
// when there is none, and the fitted scale is taken first if it lies distinctly between the two.
void CRoomView::ZoomOut() {
    const double shown = ShownScale();
    const double fit = FitScale();
    const int* below = nullptr;
    // Taken by reference so that below points into kZoomSteps; the address of a copy would be dead
    // after the loop.
    for (const int& percent : kZoomSteps) {
        if (percent / 100.0 < shown) {
            below = &percent;
        }
    }
    const bool fitNext =
        fit < shown && !CloseScales(fit, shown) &&
        (below == nullptr || (fit > *below / 100.0 && !CloseScales(fit, *below / 100.0)));
    if (fitNext) {
        FitToView();
    } else if (below != nullptr) {
        SetZoom(*below);
    }
}

// In the view's logical pixels, rounded up so that a started pixel counts. ZoomedSize is the same
// in device pixels: a scene 600 wide at zoom 0.5 and ratio 2 is 300 wide here and 600 there.
QSize CRoomView::ShownSize() const {
    const double zoom = ShownScale();
    return {static_cast<int>(std::ceil(graphics_.GetSceneWidth() * zoom)),
            static_cast<int>(std::ceil(graphics_.GetSceneHeight() * zoom))};
}

// isHidden() tells whether the bar itself was hidden, whereas isVisible() would also be false
// while the window is not yet shown and would give the bars' room away.
QRect CRoomView::Viewport() const {
    return QRect(0, 0, width() - (vertical_->isHidden() ? 0 : vertical_->width()),
                 height() - (horizontal_->isHidden() ? 0 : horizontal_->height()));
}

// True when graphics_ can place the scene in the view by itself. InvalidateDirty and paintEvent
// must decide by this same test, or the areas asked for would not match where the scene is
// painted.
bool CRoomView::PaintPlaces() const {
    return Scale() == 1.0 && horizontal_->isHidden() && vertical_->isHidden();
}

void CRoomView::UpdateScrollBars() {
    const QSize scene = ShownSize();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // In a view of 400 by 300 with bars 16 thick, a scene of 390 by 310 first needs only the
    // vertical bar. That leaves 384 across, less than 390, so the horizontal one is needed as
    // well.
    bool across = scene.width() > width();
    bool down = scene.height() > height();
    // One bar takes room from the other direction.
    across = across || (down && scene.width() > width() - extent);
    down = down || (across && scene.height() > height() - extent);
    const int viewWidth = std::max(0, width() - (down ? extent : 0));
    const int viewHeight = std::max(0, height() - (across ? extent : 0));
    // The scene's point in the middle of the view, as a part of the scene, before the change.
    const QRect before = Viewport();
    // Read before the bars change, since a shown bar's value still holds the old place. With 400
    // pixels in view, a value of 300 and an old width of 1000, the middle is (200 + 300) / 1000 =
    // 0.5; at a new width of 2000 the value becomes 0.5 * 2000 - 200 = 800.
    const QPoint origin = SceneOrigin();
    const QSizeF oldScene = barsSceneSize_.isEmpty() ? QSizeF(scene) : QSizeF(barsSceneSize_);
    const double middleX = (before.width() / 2.0 - origin.x()) / oldScene.width();
    const double middleY = (before.height() / 2.0 - origin.y()) / oldScene.height();
    const bool hadAcross = !horizontal_->isHidden();
    const bool hadDown = !vertical_->isHidden();
    updatingBars_ = true;
    // The largest value puts the scene's far edge at the edge of the viewport. A bar that is not
    // needed gets the range 0 to 0, which also brings its value back to 0. The range must be set
    // before the value, which Qt limits to it.
    horizontal_->setRange(0, across ? scene.width() - viewWidth : 0);
    horizontal_->setPageStep(std::max(1, viewWidth));
    horizontal_->setSingleStep(32);
    vertical_->setRange(0, down ? scene.height() - viewHeight : 0);
    vertical_->setPageStep(std::max(1, viewHeight));
    vertical_->setSingleStep(16);
    if (across) {
        // A bar that appears starts where the scene would be placed without it: centred across.
        horizontal_->setValue(
            hadAcross ? static_cast<int>(std::lround(middleX * scene.width() - viewWidth / 2.0))
                      : (scene.width() - viewWidth) / 2);
    }
    if (down) {
        // ... and aligned to the bottom, with the floor in view.
        vertical_->setValue(
            hadDown ? static_cast<int>(std::lround(middleY * scene.height() - viewHeight / 2.0))
                    : scene.height() - viewHeight);
    }
    // Under a parent the bars are siblings of the view, so their places are in the parent's
    // coordinates and must be set again when the view only moves.
    const QRect place = geometry();
    horizontal_->setGeometry(place.x(), place.y() + viewHeight, viewWidth, extent);
    vertical_->setGeometry(place.x() + viewWidth, place.y(), extent, viewHeight);
    horizontal_->setVisible(across);
    vertical_->setVisible(down);
    // The bars lie within the view's own rectangle, so they have to be above it to be seen and
    // reached by the mouse.
    if (across || down) {
        horizontal_->raise();
        vertical_->raise();
    }
    // paintEvent compares this with ShownSize() to notice a scene whose size changed without a
    // call to this method.
    barsSceneSize_ = scene;
    updatingBars_ = false;
}

// The scene's top left corner in the view, negative when it lies outside. A scene 420 high in a
// view of 300 without a bar gets y = -120, its floor at the bottom edge; a vertical bar at its
// largest value, 120, gives the same place.
QPoint CRoomView::SceneOrigin() const {
    // Paint's placement, with the scene's size at the zoom, in the part the bars leave.
    const QSize scene = ShownSize();
    const QRect view = Viewport();
    const int x =
        !horizontal_->isHidden() ? -horizontal_->value() : (view.width() - scene.width()) / 2;
    int y = view.height() > scene.height() ? (view.height() - scene.height()) / 2
                                           : view.height() - scene.height();
    if (!vertical_->isHidden()) {
        y = -vertical_->value();
    }
    return {x, y};
}

// Rounds outwards so that pixels only partly covered are repainted too. At zoom 0.75 a rectangle
// from 10 to 15 covers 7.5 to 11.25 and becomes 7 to 12.
QRect CRoomView::ViewRectOf(const QRect& sceneRect) const {
    const double zoom = ShownScale();
    const QPoint origin = SceneOrigin();
    const int left = static_cast<int>(std::floor(sceneRect.x() * zoom));
    const int top = static_cast<int>(std::floor(sceneRect.y() * zoom));
    const int right = static_cast<int>(std::ceil((sceneRect.x() + sceneRect.width()) * zoom));
    const int bottom = static_cast<int>(std::ceil((sceneRect.y() + sceneRect.height()) * zoom));
    return QRect(origin.x() + left, origin.y() + top, right - left, bottom - top);
}

// Draws the part of the picture that is kept between repaints. PaintZoomed adds the cells over a
// copy of it, with the last two arguments the other way round.
void CRoomView::RenderZoomedRoom() {
    const double zoom = ShownScale();
    const QRect scene(0, 0, graphics_.GetSceneWidth(), graphics_.GetSceneHeight());
    // The format has four bytes to a pixel, which the row copies in PaintZoomed count on.
    zoomedRoom_ = QImage(ZoomedSize(), QImage::Format_RGB32);
    zoomedScale_ = Scale();
    // A picture that could not be allocated has an empty size, so the next zoomed repaint finds a
    // mismatch and tries again.
    if (zoomedRoom_.isNull()) {
        return;
    }
    zoomedRoom_.setDevicePixelRatio(devicePixelRatioF());
    // The scene may end inside the last row and column of pixels.
    zoomedRoom_.fill(graphics_.SceneBackground());
    QPainter room(&zoomedRoom_);
    // The image's device pixel ratio already scales the painter by it.
    room.scale(zoom, zoom);
    graphics_.PaintScene(room, scene, true, false);
}

QSize CRoomView::ZoomedSize() const {
    const double scale = Scale();
    return {static_cast<int>(std::ceil(graphics_.GetSceneWidth() * scale)),
            static_cast<int>(std::ceil(graphics_.GetSceneHeight() * scale))};
}

// Composes one rectangle of the view: copies the kept room into scratch_, paints the present cells
// over it, then draws the result in one go, so no half-painted state reaches the view. zoomedRoom_
// itself stays free of cells.
void CRoomView::PaintZoomed(QPainter& painter, const QRect& viewRect) {
    const double scale = Scale();
    const double ratio = devicePixelRatioF();
    const QPoint origin = SceneOrigin();
    // The view's rectangle in the zoomed picture's pixels, widened to whole pixels.
    const QRectF logical = QRectF(viewRect).translated(-origin);
    // The corners given to QRect are both inside it, hence the - 1. At ratio 1.5 with the origin
    // at 0, a rectangle from 10 to 15 covers 15 to 22.5 and becomes pixels 15 to 22. The
    // intersection keeps the copy below within the picture and drops what lies in the margins.
    const QRect pixels = QRect(QPoint(static_cast<int>(std::floor(logical.left() * ratio)),
                                      static_cast<int>(std::floor(logical.top() * ratio))),
                               QPoint(static_cast<int>(std::ceil(logical.right() * ratio)) - 1,
                                      static_cast<int>(std::ceil(logical.bottom() * ratio)) - 1))
                             .intersected(zoomedRoom_.rect());
    if (pixels.isEmpty()) {
        return;
    }
    // A small picture of just these pixels stays in the cache, where the whole zoomed scene would
    // not; one repaint after another reuses it.
    if (scratch_.size() != pixels.size()) {
        scratch_ = QImage(pixels.size(), QImage::Format_RGB32);
        if (scratch_.isNull()) {
            return;
        }
    }
    // Set back to 1 because the last call left the screen's ratio on a reused picture, and the
    // painter below must count real pixels.
    scratch_.setDevicePixelRatio(1.0);
    const auto rowBytes = static_cast<std::size_t>(pixels.width()) * sizeof(QRgb);
    // Copied row by row because the two pictures differ in row length. Each pixel is overwritten,
    // so nothing of an earlier use of scratch_ remains.
    for (int y = 0; y < pixels.height(); ++y) {
        std::memcpy(scratch_.scanLine(y),
                    reinterpret_cast<const QRgb*>(zoomedRoom_.constScanLine(pixels.top() + y)) +
                        pixels.left(),
                    rowBytes);
    }
    // The scene's cells that reach these pixels; the picture's edges cut off the rest.
    const QRect part(QPoint(static_cast<int>(std::floor(pixels.left() / scale)),
                            static_cast<int>(std::floor(pixels.top() / scale))),
                     QPoint(static_cast<int>(std::ceil((pixels.right() + 1) / scale)) - 1,
                            static_cast<int>(std::ceil((pixels.bottom() + 1) / scale)) - 1));
    {
        // The block ends this painter before the picture's ratio is changed and the picture is
        // drawn.
        QPainter scene(&scratch_);
        // Whole pixels of shift keep every outline on the pixels it has in the whole picture.
        scene.translate(-pixels.left(), -pixels.top());
        // Scaling after the shift leaves the shift in device pixels; the other way round it would
        // be multiplied by the scale.
        scene.scale(scale, scale);
        graphics_.PaintSceneFromSprites(scene, part, false, true);
    }
    scratch_.setDevicePixelRatio(ratio);
    // The painter places in logical pixels, so the offset is divided by the ratio: pixel 15 at
    // ratio 1.5 lies at 10.
    painter.drawImage(QPointF(origin) + QPointF(pixels.topLeft()) / ratio, scratch_);
}

void CRoomView::SetRotation(int quarterTurns) {
    // Brings any number of turns, negative ones too, into 0 to 3 before comparing: -1 becomes 3
    // and 5 becomes 1.
    if ((quarterTurns % 4 + 4) % 4 == graphics_.ViewRotation()) {
        return;
    }
    graphics_.SetViewRotation(quarterTurns);
    ZoomChanged();
}

void CRoomView::SetFloorGrid(bool on) {
    if (on == graphics_.FloorGrid()) {
        return;
    }
    graphics_.SetFloorGrid(on);
    // TipAt gives no text without the grid, so a tip still open would tell a cell that can no
    // longer be asked for.
    if (!on) {
        QToolTip::hideText();
    }
    ZoomChanged();
}

void CRoomView::SetCellTipTexts(CellTipTexts texts) {
    tipTexts_ = std::move(texts);
}

QString CRoomView::TipAt(const QPoint& viewPoint) const {
    if (!graphics_.FloorGrid() || !Viewport().contains(viewPoint)) {
        return {};
    }
    const double zoom = ShownScale();
    // Undoes the placement and then the zoom. The result may be negative beside the scene, where
    // floor turns -0.5 into -1; a plain cast would make it 0, a point inside the scene.
    const QPointF scenePoint = QPointF(viewPoint - SceneOrigin()) / zoom;
    const std::optional<QPoint> cell =
        graphics_.CellAtScenePoint(QPoint(static_cast<int>(std::floor(scenePoint.x())),
                                          static_cast<int>(std::floor(scenePoint.y()))));
    return cell ? CellTip(graphics_, *cell, tipTexts_) : QString();
}

void CRoomView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateScrollBars();
}

void CRoomView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    UpdateScrollBars();
}

// Handles the parent's mouse events that scroll the scene and returns true for those it used up.
// Their positions are in the parent's coordinates, so pos() is taken off before the test against
// Viewport().
bool CRoomView::ScrollEvent(QEvent* event) {
    const bool scrolls = !horizontal_->isHidden() || !vertical_->isHidden();
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint() - pos();
            if (mouse->button() != Qt::MiddleButton || !scrolls || !Viewport().contains(at)) {
                return false;
            }
            // A set dragFrom_ is what marks a drag as going on. Global positions are used, so the
            // distance does not depend on which widget the events are measured in.
            dragFrom_ = mouse->globalPosition().toPoint();
            dragValues_ = QPoint(horizontal_->value(), vertical_->value());
            parentWidget()->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        case QEvent::MouseMove: {
            if (!dragFrom_) {
                return false;
            }
            // Measured from where the drag began, not from the last move, so pulling past the end
            // of a bar and back leads to the same place again.
            const QPoint moved =
                static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - *dragFrom_;
            // The scene follows the mouse.
            horizontal_->setValue(dragValues_.x() - moved.x());
            vertical_->setValue(dragValues_.y() - moved.y());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // Releasing another button leaves the drag going.
            if (!dragFrom_ || static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton) {
                return false;
            }
            dragFrom_.reset();
            parentWidget()->unsetCursor();
            return true;
        }
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            const QPoint at = wheel->position().toPoint() - pos();
            if (!scrolls || !Viewport().contains(at)) {
                return false;
            }
            // The wheel scrolls across with Shift or when there is no vertical bar. With Shift but
            // no horizontal bar the event is left to others.
            const bool across =
                wheel->modifiers().testFlag(Qt::ShiftModifier) || vertical_->isHidden();
            QScrollBar* bar = across ? horizontal_ : vertical_;
            if (bar->isHidden()) {
                return false;
            }
            QApplication::sendEvent(bar, wheel);
            return true;
        }
        default:
            return false;
    }
}

// Sees the parent's events, as the view itself lets the mouse through. Tooltips come first, then
// scrolling, then zooming with Ctrl; what none of them uses goes on to the parent.
bool CRoomView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (geometry().contains(help->pos())) {
            const QString tip = TipAt(help->pos() - pos());
            // The event counts as handled with or without a text, so the parent shows no tip of
            // its own over the view.
            if (tip.isEmpty()) {
                QToolTip::hideText();
                event->ignore();
            } else {
                QToolTip::showText(help->globalPos(), tip, parentWidget());
            }
            return true;
        }
    }
    // Kept away from ScrollEvent, which would scroll a scene with bars instead of letting it zoom.
    const bool wheelWithCtrl =
        event->type() == QEvent::Wheel &&
        static_cast<QWheelEvent*>(event)->modifiers().testFlag(Qt::ControlModifier);
    if (watched == parentWidget() && isVisible() && !wheelWithCtrl && ScrollEvent(event)) {
        return true;
    }
    if (watched == parentWidget() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint at = wheel->position().toPoint();
        if (wheel->modifiers().testFlag(Qt::ControlModifier) && geometry().contains(at) &&
            isVisible()) {
            // One event is one step of zoom, however far the wheel turned. A purely sideways turn
            // has 0 here and changes nothing, but is still used up.
            const int delta = wheel->angleDelta().y();
            if (delta > 0) {
                ZoomIn();
            } else if (delta < 0) {
                ZoomOut();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool CRoomView::event(QEvent* event) {
    // Tab would move the focus before keyPressEvent sees it; the view wants every key.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

// Carries out one key of direct control and returns whether it was used. Keys that change the room
// run to the end, where the change is recorded, repainted and reported; mode, undo, zoom and
// letter keys return earlier.
bool CRoomView::DirectKey(const QKeyEvent& key) {
    const bool keypad = key.modifiers().testFlag(Qt::KeypadModifier);
    const int code = key.key();
    // A letter held with Ctrl or Alt is a command key, grey or not, never a letter command.
    const bool commandKey =
        (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    // The digits count only from the keypad: 8 there makes a step, while 8 in the main row does
    // nothing.
    auto is = [&](Qt::Key main, Qt::Key pad) { return code == main || (keypad && code == pad); };
    if (code == Qt::Key_Tab || code == Qt::Key_Backtab) {
        PostMessage(WM_SET_MODE, kModeCommandLine);
        return true;
    }
    // These come before BeforeChange so that an undo or a zoom is not itself taken for a change of
    // the room. Other keys go on even with Ctrl, so Ctrl with an arrow still moves.
    if (key.modifiers().testFlag(Qt::ControlModifier)) {
        if (code == Qt::Key_Z) {
            Undo();
            return true;
        }
        if (code == Qt::Key_Y) {
            Redo();
            return true;
        }
        if (code == Qt::Key_Plus || code == Qt::Key_Equal) {
            ZoomIn();
            return true;
        }
        if (code == Qt::Key_Minus) {
            ZoomOut();
            return true;
        }
        if (code == Qt::Key_0) {
            SetZoom(100);
            return true;
        }
    }
    // Called before it is known whether the key changes anything; a letter or an unknown key
    // returns without the matching AfterChange.
    history_.BeforeChange(graphics_);
    // Stays -1 for the two wall keys, which change the room but are not reported to directMove_.
    int move = -1;
    if (is(Qt::Key_Up, Qt::Key_8)) {
        graphics_.Step();
        move = kStep;
    } else if (is(Qt::Key_Left, Qt::Key_4)) {
        graphics_.TurnLeft();
        move = kLeft;
    } else if (is(Qt::Key_Right, Qt::Key_6)) {
        graphics_.TurnRight();
        move = kRight;
    } else if (is(Qt::Key_Home, Qt::Key_7)) {
        graphics_.PutBrick();
        move = kPut;
    } else if (is(Qt::Key_End, Qt::Key_1)) {
        graphics_.TakeBrick();
        move = kGet;
    } else if (is(Qt::Key_PageUp, Qt::Key_9)) {
        graphics_.PutWall();
    } else if (is(Qt::Key_PageDown, Qt::Key_3)) {
        graphics_.TakeWall();
    } else if (is(Qt::Key_Insert, Qt::Key_5) || code == Qt::Key_Clear) {
        if (graphics_.IsMarkHere() != 0) {
            graphics_.RemoveMark();
            move = kUncheck;
        } else {
            graphics_.PutMark();
            move = kCheck;
        }
    } else if (code >= Qt::Key_A && code <= Qt::Key_Z && !commandKey) {
        // Qt gives the same key code with and without Shift, so the owner gets a capital letter
        // either way: for C it is 'A' + 2.
        PostMessage(WM_DIRECT_KEY, 'A' + (code - Qt::Key_A));
        return true;
    } else {
        return false;
    }
    // The history is complete and the repaint queued before the callbacks run. directChange_ hears
    // of each key that got here, directMove_ afterwards and only of those with a command.
    history_.AfterChange(graphics_);
    InvalidateDirty();
    if (directChange_) {
        directChange_();
    }
    if (move >= 0 && directMove_) {
        directMove_(move);
    }
    return true;
}

bool CRoomView::Undo() {
    if (!history_.Undo(graphics_)) {
        return false;
    }
    Replaced();
    return true;
}

bool CRoomView::Redo() {
    if (!history_.Redo(graphics_)) {
        return false;
    }
    Replaced();
    return true;
}

bool CRoomView::BackToBeforeRun() {
    if (!history_.BackToBeforeRun(graphics_)) {
        return false;
    }
    Replaced();
    return true;
}

// The common end of undo, redo and the return to before a run. It is called only when the history
// really changed graphics_, and listeners hear of it after the repaint is queued.
void CRoomView::Replaced() {
    InvalidateDirty();
    if (roomReplaced_) {
        roomReplaced_();
    }
}

void CRoomView::keyPressEvent(QKeyEvent* event) {
    // Alt combinations are the window's (menus, the stop key); everything else ends here, as in
    // a control that asks for all keys.
    if (event->modifiers().testFlag(Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // During a run the key does nothing, yet it is accepted below, so it does not travel on to the
    // parent.
    if (!runActive_()) {
        DirectKey(*event);
    }
    event->accept();
}

// Paints in one of three ways: graphics_ places the scene itself, the scene is copied at its own
// size to where the bars put it, or it is composed through the zoomed picture. The bars are
// brought up to date first, since they decide both the way and the place.
void CRoomView::paintEvent(QPaintEvent* event) {
    // A new room may have brought a new size.
    if (ShownSize() != barsSceneSize_) {
        UpdateScrollBars();
    }
    QPainter painter(this);
    if (PaintPlaces()) {
        painter.fillRect(event->rect(), palette().color(QPalette::Button));
        graphics_.Paint(painter, rect());
        return;
    }
    // Around the scene only: the scene's picture covers the rest.
    const QRect sceneRect(SceneOrigin(), (QSizeF(ZoomedSize()) / devicePixelRatioF()).toSize());
    if (Scale() == 1.0) {
        // Scrolled at the scene's own size: its pixels copied where the bars put them.
        for (const QRect& margin : QRegion(event->rect()).subtracted(sceneRect)) {
            painter.fillRect(margin, palette().color(QPalette::Button));
        }
        if (const std::optional<QRect> dirty = graphics_.TakeDirtyRectLocal()) {
            // An update() made while painting only queues another repaint, so changes outside the
            // present area are not lost.
            update(ViewRectOf(*dirty));
        }
        graphics_.PaintAt(painter, sceneRect.x(), sceneRect.y());
        return;
    }
    for (const QRect& margin : QRegion(event->rect()).subtracted(sceneRect)) {
        painter.fillRect(margin, palette().color(QPalette::Button));
    }
    // A whole repaint also catches what changed without a changed area (new colours, a new room).
    if (event->rect() == rect() || zoomedRoom_.size() != ZoomedSize() || zoomedScale_ != Scale()) {
        RenderZoomedRoom();
    }
    // The cells are painted as they are now, so a changed area inside this one is already done.
    if (const std::optional<QRect> dirty = graphics_.TakeDirtyRectLocal()) {
        update(ViewRectOf(*dirty));
    }
    // The parts are painted one by one; their common rectangle could span nearly the whole view
    // when two small cells far apart have changed.
    for (const QRect& part : event->region()) {
        PaintZoomed(painter, part);
    }
}
