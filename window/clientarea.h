#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

class CommandBar;
class CRoomView;
class PositionBar;
class QMenu;

// The main window's client area: it places the room view, the command bar and the position
// labels, paints the two mode frames and the etched lines, picks the mode from where a click
// lands, and shows the context menus.
class ClientArea : public QWidget {
    Q_OBJECT
  public:
    // The accessible name while a mode is active: %1 its frame's caption.
    static constexpr int kActiveModeString = 633;

    struct Hooks {
        // A run has begun and not yet ended, its wind-down after a stop included.
        std::function<bool()> runActive;
        // A left click inside a mode's frame outside a run.
        std::function<void(int mode)> framePressed;
        // A context menu's command, carried out once the menu has closed.
        std::function<void(int command)> onCommand;
    };

    ClientArea(QWidget* parent, Hooks hooks);
    ~ClientArea() override;

    // The controls it places; they are children of this area. toolbarBottom is the toolbar's
    // height + 8.
    void Attach(CRoomView* roomView, CommandBar* commandBar, PositionBar* positions,
                int toolbarBottom);

    // The frame colours from the button face: times 0.625 (active) and 5/6 (inactive).
    void SetFrameColours(const QColor& buttonFace);
    // The frames are drawn for this mode: the active one dark, both light while running.
    void ShowMode(int mode);

    void Layout(int width, int height);
    void PlaceCommandBar(int width, int height);
    int LineHeight() const;
    void DrawModeFrame(QPainter& painter, const QRect& rect, const QString& text, bool active);

    QRect CommandFrame() const { return commandFrame_; }
    QRect DirectFrame() const { return directFrame_; }
    int ToolbarBottom() const { return toolbarBottom_; }
    CRoomView& RoomView() const { return *roomView_; }
    // The context menu on show, if any.
    QMenu* ContextMenu() const { return contextMenu_.get(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    bool RunActive() const;
    // The context menu rules for a right click at a point of the area.
    bool ShowContextMenu(const QPoint& point, const QPoint& globalPoint);

    Hooks hooks_;
    CRoomView* roomView_ = nullptr;
    CommandBar* commandBar_ = nullptr;
    PositionBar* positions_ = nullptr;
    int toolbarBottom_ = 0;
    int mode_ = -1;
    QColor lightColour_;
    QColor darkColour_;
    QRect commandFrame_;
    QRect directFrame_;
    std::unique_ptr<QMenu> contextMenu_;
};
