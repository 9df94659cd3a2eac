/*
 * Lays out and paints the area around the room view and turns mouse input into calls on the hooks.
 * Attach has to hand over the controls first; until then Layout, PlaceCommandBar and
 * ShowContextMenu return without doing anything. A resize runs Layout, which stores the two frame
 * rectangles; paintEvent draws these and eventFilter tests clicks against them, so picture and
 * click agree. A click does not change the mode here: it is only reported through framePressed,
 * and ShowMode sets what is drawn.
 */
#include "window/clientarea.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "base/accessibletext.h"
#include "base/resources.h"
#include "commands/contextmenus.h"
#include "run/runstate.h"
#include "window/commandbar.h"
#include "window/mainlayout.h"
#include "window/positionbar.h"
#include "window/roomview.h"

namespace {

// The captions of the two mode frames.
constexpr int kDirectCaption = 113;
constexpr int kCommandLineCaption = 114;

}  // namespace

// The filter sits on the application, so it is called for events of objects outside this area too,
// and eventFilter has to narrow them down.
ClientArea::ClientArea(QWidget* parent, Hooks hooks) : QWidget(parent), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("client"));
    qApp->installEventFilter(this);
}

ClientArea::~ClientArea() {
    qApp->removeEventFilter(this);
}

// A hook that was not set counts as no run.
bool ClientArea::RunActive() const {
    return hooks_.runActive && hooks_.runActive();
}

// The pointers are kept without taking ownership, and nothing is placed here; the next Layout does
// that.
void ClientArea::Attach(CRoomView* roomView, CommandBar* commandBar, PositionBar* positions,
                        int toolbarBottom) {
    roomView_ = roomView;
    commandBar_ = commandBar;
    positions_ = positions;
    toolbarBottom_ = toolbarBottom;
}

void ClientArea::SetFrameColours(const QColor& buttonFace) {
    darkColour_ = DarkColour(buttonFace);
    lightColour_ = LightColour(buttonFace);
}

void ClientArea::ShowMode(int mode) {
    mode_ = mode;
    // The frames' colours say which mode is active; a screen reader is told it in words.
    const int frameText = mode == kModeDirect ? 113 : mode == kModeCommandLine ? 114 : 0;
    // A mode other than these two clears the name, and since neither comparison in paintEvent then
    // holds, both frames turn light.
    setAccessibleName(frameText == 0 ? QString()
                                     : resources()
                                           .String(kActiveModeString)
                                           .arg(AccessibleText(resources().String(frameText))));
    update();
}

int ClientArea::LineHeight() const {
    const QFontMetrics metrics(font());
    return metrics.height() + metrics.leading();
}

void ClientArea::PlaceCommandBar(int width, int height) {
    if (commandBar_ == nullptr) {
        return;
    }
    QComboBox* line = commandBar_->Line();
    const MainLayout layout =
        ComputeLayout(width, height, line->height(), LineHeight(), toolbarBottom_);
    line->setGeometry(layout.commandLine);
    commandBar_->DoItButton()->setGeometry(layout.doItButton);
}

void ClientArea::Layout(int width, int height) {
    if (commandBar_ == nullptr) {
        return;
    }
    const MainLayout layout =
        ComputeLayout(width, height, commandBar_->Line()->height(), LineHeight(), toolbarBottom_);
    commandFrame_ = layout.commandFrame;
    directFrame_ = layout.directFrame;
    // Computes the layout again from the same sizes, which lets it also be called alone to move
    // just the line and the button.
    PlaceCommandBar(width, height);
    roomView_->setGeometry(layout.roomView);
    roomView_->show();
    update();
    roomView_->update();
    positions_->Place(layout.labelX, layout.labelY, layout.labelCounter);
}

void ClientArea::DrawModeFrame(QPainter& painter, const QRect& rect, const QString& text,
                               bool active) {
    const QColor colour = active ? darkColour_ : lightColour_;
    const int lineHeight = LineHeight();
    painter.save();
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect reaches one pixel past the width and height: a rect 100 wide
    // would paint 101 columns, the last one outside the frame.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), lineHeight), colour);
    painter.setPen(Qt::white);
    // The y given to drawText is the baseline: with the top at 40 and an ascent of 12 it is 52,
    // which keeps the letters inside the strip.
    painter.drawText(QPoint(rect.left() + 5, rect.top() + painter.fontMetrics().ascent()), text);
    painter.restore();
}

void ClientArea::paintEvent(QPaintEvent*) {
    const ResourceSource& res = resources();
    QPainter painter(this);
    painter.setFont(font());
    DrawModeFrame(painter, commandFrame_, res.String(kCommandLineCaption),
                  mode_ == kModeCommandLine);
    DrawModeFrame(painter, directFrame_, res.String(kDirectCaption), mode_ == kModeDirect);
    for (const int y : {0, toolbarBottom_}) {
        painter.fillRect(QRect(0, y, width(), 1), palette().color(QPalette::Dark));
        painter.fillRect(QRect(0, y + 1, width(), 1), palette().color(QPalette::Light));
    }
}

void ClientArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout(width(), height());
}

void ClientArea::contextMenuEvent(QContextMenuEvent* event) {
    if (!ShowContextMenu(event->pos(), event->globalPos())) {
        event->ignore();
    }
}

bool ClientArea::eventFilter(QObject* watched, QEvent* event) {
    // A press anywhere in the area picks the mode by its frame, also on the disabled command
    // line and button, which never see the click themselves. A stopped run still carries out its
    // last requests: the window stays in Running mode meanwhile.
    if (event->type() == QEvent::MouseButtonPress && hooks_.framePressed && !RunActive()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // The press may also be seen on the native window object, which is no widget, so the cast
        // drops it; widgets of other windows fail isAncestorOf.
        if (mouse->button() == Qt::LeftButton && widget != nullptr &&
            (widget == this || isAncestorOf(widget))) {
            // The event's own position is relative to the widget that was hit, so it goes through
            // global coordinates to match the frames.
            const QPoint point = mapFromGlobal(mouse->globalPosition().toPoint());
            if (commandFrame_.contains(point)) {
                hooks_.framePressed(kModeCommandLine);
            }
            if (directFrame_.contains(point)) {
                hooks_.framePressed(kModeDirect);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ClientArea::ShowContextMenu(const QPoint& point, const QPoint& globalPoint) {
    if (roomView_ == nullptr || RunActive()) {
        return false;
    }
    // The room view wins over the labels.
    int popup = positions_->PopupAt(point);
    if (roomView_->geometry().contains(point)) {
        popup = kGraphicsPopup;
    }
    if (popup < 0) {
        return false;
    }
    // The menu is held in a member because popup() returns at once, while the menu is still open.
    contextMenu_ = BuildContextPopup(popup, this, [this](int id) {
        // Carried out after the menu has closed, as a command posted to the window.
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                if (hooks_.onCommand) {
                    hooks_.onCommand(id);
                }
            },
            Qt::QueuedConnection);
    });
    if (contextMenu_ == nullptr) {
        return false;
    }
    contextMenu_->popup(globalPoint);
    return true;
}
