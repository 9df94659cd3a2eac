#include "views/toolplacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <tuple>

#include "views/windowframe.h"

namespace {

// Between the main window and a tool placed beside it.
constexpr int kGap = 8;

std::int64_t Overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : std::int64_t{common.width()} * common.height();
}

// The frame of a window on the screen, with the estimated frame while it has reported none.
QRect FrameRect(const QWidget& window) {
    return window.geometry().marginsAdded(FrameOf(window));
}

}  // namespace

QRect PlaceTool(const QSize& frame, const QSize& least, const QRect& available,
                const QRect& mainFrame, const QRect& roomView, const std::vector<QRect>& others) {
    const QSize whole = frame.boundedTo(available.size());
    // The sizes that would fit a strip of the screen beside, above or below the room view, and
    // the least one, for a screen where the tool covers some of the room wherever it goes.
    std::vector<QSize> sizes{whole, least.boundedTo(whole)};
    const int strips[] = {available.right() - roomView.right(), roomView.left() - available.left()};
    for (const int strip : strips) {
        if (strip < whole.width() && strip >= least.width()) {
            sizes.emplace_back(strip, whole.height());
        }
    }
    const int bands[] = {available.bottom() - roomView.bottom(), roomView.top() - available.top()};
    for (const int band : bands) {
        if (band < whole.height() && band >= least.height()) {
            sizes.emplace_back(whole.width(), band);
        }
    }
    QRect best;
    std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t> bestScore;
    for (const QSize& size : sizes) {
        const int w = size.width();
        const int h = size.height();
        // The room view's least cover is reached with an edge on a screen edge or on an edge of
        // the room view or the main window: those are all the places worth weighing.
        const int xs[] = {mainFrame.right() + 1 + kGap,
                          mainFrame.left() - kGap - w,
                          available.left(),
                          available.right() + 1 - w,
                          roomView.right() + 1,
                          roomView.left() - w,
                          mainFrame.left(),
                          mainFrame.right() + 1 - w};
        const int ys[] = {mainFrame.top(),       available.top(),    available.bottom() + 1 - h,
                          roomView.bottom() + 1, roomView.top() - h, mainFrame.bottom() + 1 - h};
        for (const int x : xs) {
            for (const int y : ys) {
                const QRect place(std::clamp(x, available.left(), available.right() + 1 - w),
                                  std::clamp(y, available.top(), available.bottom() + 1 - h), w, h);
                std::int64_t coveredTools = 0;
                for (const QRect& other : others) {
                    coveredTools += Overlap(place, other);
                }
                const std::int64_t dx = place.left() - (mainFrame.right() + 1 + kGap);
                const std::int64_t dy = place.top() - mainFrame.top();
                // A tool kept whole is better than a shrunk one that covers no less.
                const std::int64_t lost =
                    std::int64_t{whole.width()} * whole.height() - std::int64_t{w} * h;
                const auto score =
                    std::make_tuple(Overlap(place, roomView), coveredTools,
                                    Overlap(place, mainFrame), lost, dx * dx + dy * dy);
                if (best.isNull() || score < bestScore) {
                    best = place;
                    bestScore = score;
                }
            }
        }
    }
    return best;
}

ToolPlacement::ToolPlacement(QWidget& tool, const QWidget& window, const QWidget& roomView)
    : QObject(&tool), tool_(tool), window_(window), roomView_(roomView) {
    Place();
    tool.installEventFilter(this);
}

void ToolPlacement::Place() {
    const QScreen* screen = window_.screen();
    if (screen == nullptr) {
        return;
    }
    std::vector<QRect> others;
    for (const QWidget* other : window_.findChildren<QWidget*>()) {
        if (other != &tool_ && other->isWindow() && other->isVisible() &&
            other->windowType() == Qt::Tool) {
            others.push_back(FrameRect(*other));
        }
    }
    const QMargins frame = FrameOf(tool_);
    const QRect room(roomView_.mapToGlobal(QPoint(0, 0)), roomView_.size());
    // Before its first showing the layout may still ask for more than the size it was given.
    const QSize inside = tool_.size().expandedTo(tool_.minimumSizeHint());
    const QRect place = PlaceTool(inside.grownBy(frame), tool_.minimumSizeHint().grownBy(frame),
                                  screen->availableGeometry(), FrameRect(window_), room, others);
    tool_.setGeometry(place.marginsRemoved(frame));
}

bool ToolPlacement::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == &tool_ &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) {
        const QMargins frame = ReportedFrame(tool_);
        if (!frame.isNull()) {
            tool_.removeEventFilter(this);
            const QScreen* screen = window_.screen();
            if (screen != nullptr &&
                !screen->availableGeometry().contains(tool_.geometry().marginsAdded(frame))) {
                Place();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
