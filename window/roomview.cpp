#include "window/roomview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "base/appsettings.h"
#include "lang/keywords.h"
#include "run/runstate.h"
#include "run/windowmessage.h"

CRoomView::CRoomView(QWidget* owner, QWidget* parent, std::function<bool()> runActive)
    : QWidget(parent),
      owner_(owner),
      runActive_(std::move(runActive)),
      graphics_(appSettings()),
      history_(&appSettings()) {
    setObjectName(QStringLiteral("roomView"));
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The view repaints only what each operation changed.
    graphics_.TrackChanges(true);
    connect(qApp, &QApplication::focusChanged, this, &CRoomView::OnFocusChanged);
    // The view lets the mouse through, so the wheel reaches the client area under it.
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
}

void CRoomView::PostMessage(int message, int wparam) {
    QCoreApplication::postEvent(owner_, new CWindowMessage(message, wparam));
}

void CRoomView::OnFocusChanged(QWidget* old, QWidget* now) {
    if (now != this) {
        return;
    }
    if (runActive_()) {
        // The view takes no part while a run is active: the focus goes back where it came from.
        if (old != nullptr && old != this) {
            old->setFocus(Qt::OtherFocusReason);
        } else {
            clearFocus();
        }
        return;
    }
    PostMessage(WM_SET_MODE, kModeDirect);
}

void CRoomView::InvalidateDirty() {
    if (Scale() == 1.0) {
        if (const std::optional<QRect> dirty = graphics_.TakeDirtyRect()) {
            update(*dirty);
        }
        return;
    }
    if (const std::optional<QRect> dirty = graphics_.TakeDirtyRectLocal()) {
        update(ViewRectOf(*dirty));
    }
}

double CRoomView::Scale() const {
    return zoomPercent_ / 100.0 * devicePixelRatioF();
}

void CRoomView::SetZoom(int percent) {
    const int* step = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), percent);
    const int chosen = step == std::begin(kZoomSteps) ? kZoomSteps[0] : *(step - 1);
    if (chosen == zoomPercent_) {
        return;
    }
    zoomPercent_ = chosen;
    zoomedRoom_ = QImage();
    update();
}

void CRoomView::ZoomIn() {
    const int* step = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoomPercent_);
    if (step != std::end(kZoomSteps)) {
        SetZoom(*step);
    }
}

void CRoomView::ZoomOut() {
    const int* step = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoomPercent_);
    if (step != std::begin(kZoomSteps)) {
        SetZoom(*(step - 1));
    }
}

QPoint CRoomView::SceneOrigin() const {
    // Paint's placement, with the scene's size at the zoom.
    const int sceneWidth =
        static_cast<int>(std::ceil(graphics_.GetSceneWidth() * zoomPercent_ / 100.0));
    const int sceneHeight =
        static_cast<int>(std::ceil(graphics_.GetSceneHeight() * zoomPercent_ / 100.0));
    const int x = (width() - sceneWidth) / 2;
    const int y = height() > sceneHeight ? (height() - sceneHeight) / 2 : height() - sceneHeight;
    return {x, y};
}

QRect CRoomView::ViewRectOf(const QRect& sceneRect) const {
    const double zoom = zoomPercent_ / 100.0;
    const QPoint origin = SceneOrigin();
    const int left = static_cast<int>(std::floor(sceneRect.x() * zoom));
    const int top = static_cast<int>(std::floor(sceneRect.y() * zoom));
    const int right = static_cast<int>(std::ceil((sceneRect.x() + sceneRect.width()) * zoom));
    const int bottom = static_cast<int>(std::ceil((sceneRect.y() + sceneRect.height()) * zoom));
    return QRect(origin.x() + left, origin.y() + top, right - left, bottom - top);
}

void CRoomView::RenderZoomedRoom() {
    const double zoom = zoomPercent_ / 100.0;
    const QRect scene(0, 0, graphics_.GetSceneWidth(), graphics_.GetSceneHeight());
    zoomedRoom_ = QImage(ZoomedSize(), QImage::Format_RGB32);
    if (zoomedRoom_.isNull()) {
        return;
    }
    zoomedRoom_.setDevicePixelRatio(devicePixelRatioF());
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

void CRoomView::PaintZoomed(QPainter& painter, const QRect& viewRect) {
    const double scale = Scale();
    const double ratio = devicePixelRatioF();
    const QPoint origin = SceneOrigin();
    // The view's rectangle in the zoomed picture's pixels, widened to whole pixels.
    const QRectF logical = QRectF(viewRect).translated(-origin);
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
    scratch_.setDevicePixelRatio(1.0);
    const auto rowBytes = static_cast<std::size_t>(pixels.width()) * sizeof(QRgb);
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
        QPainter scene(&scratch_);
        // Whole pixels of shift keep every outline on the pixels it has in the whole picture.
        scene.translate(-pixels.left(), -pixels.top());
        scene.scale(scale, scale);
        graphics_.PaintSceneFromSprites(scene, part, false, true);
    }
    scratch_.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(origin) + QPointF(pixels.topLeft()) / ratio, scratch_);
}

bool CRoomView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint at = wheel->position().toPoint();
        if (wheel->modifiers().testFlag(Qt::ControlModifier) && geometry().contains(at) &&
            isVisible()) {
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

bool CRoomView::DirectKey(const QKeyEvent& key) {
    const bool keypad = key.modifiers().testFlag(Qt::KeypadModifier);
    const int code = key.key();
    // A letter held with Ctrl or Alt is a command key, grey or not, never a letter command.
    const bool commandKey =
        (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    auto is = [&](Qt::Key main, Qt::Key pad) { return code == main || (keypad && code == pad); };
    if (code == Qt::Key_Tab || code == Qt::Key_Backtab) {
        PostMessage(WM_SET_MODE, kModeCommandLine);
        return true;
    }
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
    history_.BeforeChange(graphics_);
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
        PostMessage(WM_DIRECT_KEY, 'A' + (code - Qt::Key_A));
        return true;
    } else {
        return false;
    }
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
    if (!runActive_()) {
        DirectKey(*event);
    }
    event->accept();
}

void CRoomView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (Scale() == 1.0) {
        painter.fillRect(event->rect(), palette().color(QPalette::Button));
        graphics_.Paint(painter, rect());
        return;
    }
    // Around the scene only: the scene's picture covers the rest.
    const QRect sceneRect(SceneOrigin(), (QSizeF(ZoomedSize()) / devicePixelRatioF()).toSize());
    for (const QRect& margin : QRegion(event->rect()).subtracted(sceneRect)) {
        painter.fillRect(margin, palette().color(QPalette::Button));
    }
    // A whole repaint also catches what changed without a changed area (new colours, a new room).
    if (event->rect() == rect() || zoomedRoom_.size() != ZoomedSize()) {
        RenderZoomedRoom();
    }
    // The cells are painted as they are now, so a changed area inside this one is already done.
    if (const std::optional<QRect> dirty = graphics_.TakeDirtyRectLocal()) {
        update(ViewRectOf(*dirty));
    }
    for (const QRect& part : event->region()) {
        PaintZoomed(painter, part);
    }
}
