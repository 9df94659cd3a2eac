#pragma once

#include <QPoint>
#include <QRect>
#include <array>
#include <memory>
#include <optional>

class QObject;
class QPainter;
struct AppSettings;

// One cell of the room: its wall blocks (5 units each) lie under its bricks (1 unit each).
struct RoomCell {
    int walls = 0;
    int bricks = 0;
    int mark = 0;

    bool operator==(const RoomCell&) const = default;
};

// Ten integers: the five points p0..p4 of a box of Robik's figure (top face corners left, back,
// right, front; p4 straight below p3).
using BoxOutline = std::array<int, 10>;

// A line of Robik's figure, drawn from `from` towards `to` with `to` itself excluded.
struct FigureLine {
    QPoint from;
    QPoint to;
};

// The outlines of one view of Robik (front and back share them; the arms differ).
struct FigureOutlines {
    BoxOutline firstShoe;
    BoxOutline secondShoe;
    BoxOutline body;
    BoxOutline head;
    FigureLine firstLeg;
    FigureLine secondLeg;
    FigureLine frontArm;
    FigureLine mouth;
    FigureLine firstEye;
    FigureLine secondEye;
    FigureLine backArm;
};

// Robik's world: the room of cells, Robik's position and direction, the operation counter, every
// world operation and condition, the scene's size, projection and changed area. The virtual
// functions keep the component's slot order. This class paints nothing and needs no Qt Gui, so a
// run without a window loads none: its painting slots do nothing, and CSceneGraphics
// (scenegraphics.h) is the same component with its off-screen scene.
//
// Rectangles: every QRect handed in or out covers exactly the changed pixels, so its exclusive
// right and bottom edges are x() + width() and y() + height().
class CGraphics {
  public:
    // Init and CreatePens read their sizes and colours from `settings`, which must outlive the
    // component: the learner's record, a copy of one case's, a preview's own.
    explicit CGraphics(const AppSettings& settings);
    CGraphics(const CGraphics&) = delete;
    CGraphics& operator=(const CGraphics&) = delete;

    // Slot 0: the changed area in window coordinates (shifted by where Paint last put the scene),
    // or nullopt when there is none or painting is off; a returned area is cleared.
    virtual std::optional<QRect> TakeDirtyRect();
    // Slot 1: copies the scene into the window, centred across, centred or bottom-aligned down.
    // The client rectangle starts at (0, 0); only its exclusive right and bottom edges count.
    virtual void Paint(QPainter& painter, const QRect& client);
    virtual void TurnRight();
    virtual void TurnLeft();
    virtual void Step();
    virtual void TakeBrick();
    virtual void PutBrick();
    virtual void TakeWall();
    virtual void PutWall();
    virtual void DrawingOn();
    virtual void DrawingOff();
    virtual void PutMark();
    virtual void RemoveMark();
    virtual int IsMarkHere() const;
    virtual bool IsBrickAhead() const;
    virtual bool IsWallAhead() const;
    virtual bool CanStep() const;
    virtual int GetMark(int x, int y) const;
    virtual void SetMark(int x, int y, int value);
    virtual void DrawMark(int sceneX, int sceneY);
    virtual bool IsFrontInside() const;
    virtual int FrontY() const;
    virtual int FrontX() const;
    virtual void AddDirtyRect(const QRect& rect);
    virtual void SetDirtyAll();
    virtual void ClearDirtyRect();
    // Slot 26: as TakeDirtyRect, in scene coordinates.
    virtual std::optional<QRect> TakeDirtyRectLocal();
    virtual void RedrawIfOn();
    virtual void DrawRobot(int sceneX, int sceneY, int robotDirection);
    virtual void DrawBox(int sceneX, int sceneY, const BoxOutline& outline);
    virtual void DrawWallBlock(int sceneX, int sceneY, int faces);
    virtual void DrawBrick(int sceneX, int sceneY, int faces);
    virtual bool Reaches(int x, int y, int z) const;
    // Face bits: 4 top, 2 the side facing +x, 1 the side facing +y; 0 when hidden altogether.
    virtual int VisibleFaces(int x, int y, int z) const;
    virtual int GetWalls(int x, int y) const;
    virtual int GetBricks(int x, int y) const;
    virtual int GetHeight(int x, int y) const;
    virtual bool IsInside(int x, int y, int z) const;
    virtual void AddBrick(int x, int y);
    virtual void AddWall(int x, int y);
    virtual void RemoveBrick(int x, int y);
    virtual void RemoveWall(int x, int y);
    virtual void RedrawAll();
    // Slots 43, 44: select brush or pen `index` into the scene painter and return the one
    // selected before, as the index of a brush or pen equal to it (-1 when none is); an index
    // without a brush or pen keeps the current one.
    virtual int SelectBrush(int index);
    virtual int SelectPen(int index);
    virtual void DeletePens();
    virtual void CreatePens();
    virtual void DrawRoom();
    virtual int GetSceneWidth() const;
    virtual int GetSceneHeight() const;
    virtual void PaintAt(QPainter& painter, int x, int y);
    virtual void ReleaseScene();
    // Slot 52: rebuilds an empty room from the settings; 0, or -1 when the room cannot be made
    // (the settings' sizes are unusable or the cells cannot be allocated).
    virtual int Init();
    virtual void LoadSizes();
    virtual void FreeCells();
    virtual int AllocateCells();
    virtual void ClearCells();
    // Slot 57: copies text `index` (0..4) zero-terminated into buffer; 0, or -1 writing nothing.
    virtual int GetInfo(int index, char* buffer, int size) const;
    virtual int GetVersionByte(int index) const;
    virtual ~CGraphics();

    // Where message 1104 is posted after the counter changed; null posts nothing.
    void SetHost(QObject* host) { counterHost = host; }
    // Whether every operation marks the part of the picture it changed, for TakeDirtyRect: a
    // view that shows the room switches it on. Off (the default) the operations keep only the
    // rules; switching it on marks the whole scene changed, since no change was kept till then.
    void TrackChanges(bool on);
    bool TracksChanges() const { return tracksChanges; }

    int Width() const { return width; }
    int Depth() const { return depth; }
    int MaxZ() const { return maxZ; }
    int MaxHeight() const { return maxHeight; }
    int MaxJump() const { return maxJump; }
    bool IsDrawingOn() const { return drawingOn == 1; }
    bool HasRoom() const { return cells != nullptr; }
    int OriginX() const { return originX; }
    int OriginY() const { return originY; }
    int BlitOffsetX() const { return blitOffsetX; }
    int BlitOffsetY() const { return blitOffsetY; }

    // The view turned by quarter turns (taken modulo 4): turn 1 shows the room's front corner
    // where its left corner was. The scene keeps its size; the rules and Robik's direction stay
    // the room's, only the picture changes. Turn 0 is the picture without any turn.
    void SetViewRotation(int quarterTurns);
    int ViewRotation() const { return viewRotation; }
    // The anchor of level z of room cell (x, y) in the scene, at the view's turn.
    QPoint CellAnchor(int x, int y, int z) const;
    // The room cell (x, y counted from 0) whose painted column, from the floor to the top of its
    // stack, is the frontmost at a point of the scene; nullopt outside every cell.
    std::optional<QPoint> CellAtScenePoint(QPoint point) const;

  public:
    int counter = 0;

  protected:
    int width = 0;
    int depth = 0;
    int maxZ = 0;
    int maxHeight = 0;

  public:
    int direction = 0;
    int robotY = 0;
    int robotX = 0;

  protected:
    struct DirtyRect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool IsEmpty() const { return top >= bottom || left >= right; }
    };

    int maxJump = 0;
    int blitOffsetX = 0;
    int blitOffsetY = 0;
    DirtyRect dirtyRect;
    int drawingOn = 0;
    int originX = 0;
    int originY = 0;
    int sceneHeight = 0;
    int sceneWidth = 0;
    std::unique_ptr<RoomCell[]> cells;
    QObject* counterHost = nullptr;
    const AppSettings* settingsSource;
    bool tracksChanges = false;
    int viewRotation = 0;
    // A scene exists and is painted, so the operations repaint their areas in it; only a
    // component that paints sets it.
    bool sceneReady = false;

    const AppSettings& Settings() const { return *settingsSource; }

    // Refresh of one operation's area in the scene, when painting is on: nothing here.
    virtual void RepaintArea(const QRect& area);
    // Init's scene steps: the scene's size, the origin, all dirty.
    virtual void BuildScene();
    // The turn changed where the cells lie: all dirty, and a painting component paints anew.
    virtual void ViewChanged();

    // The room as the turned view lays it out: its sizes along the view's x and y, and a room
    // cell's place in it and back. Cells outside the room map to places outside the view.
    int ViewWidth() const { return viewRotation % 2 == 0 ? width : depth; }
    int ViewDepth() const { return viewRotation % 2 == 0 ? depth : width; }
    QPoint ToView(int x, int y) const;
    QPoint FromView(int viewX, int viewY) const;
    // Whether the stack at view place (viewX, viewY) reaches level z.
    bool ReachesInView(int viewX, int viewY, int z) const;

    // The rules read the cells and the front straight, not through the slots of the same
    // meaning: those answer callers outside with the same values.
    RoomCell* CellAt(int x, int y) const;
    int HeightAt(int x, int y) const;
    bool FrontInside() const;
    int AheadX() const;
    int AheadY() const;
    bool MayStep() const;
    // MayStep's answer, with the cell ahead that a step leads to.
    bool StepTarget(int& x, int& y) const;
    // The same off the room or facing no side, where each part of the rule gives its own answer.
    bool StepTargetByParts(int& x, int& y) const;
    // Whether an operation's changed area is wanted: kept for a view, or repainted into a
    // scene that exists and is painted.
    bool AreaWanted() const;

    static constexpr int kUnitsPerWall = 5;  // height of a wall block in brick units
    void Count();
    // PutMark and RemoveMark: the mark of Robik's cell, whatever it was, and its top face
    // refreshed.
    void MarkOwnCell(int value);
    // Message 1104 to the host, which shows the position and the counter.
    void PostCounterChanged();
    int AnchorX(int x, int y) const;
    int AnchorY(int x, int y, int z) const;
    // The picture box of Robik on cell (x, y), as turning and stepping mark it dirty.
    QRect RobotBox(int x, int y) const;
    QRect ColumnBox(int x, int y) const;
    // Refresh of one operation: repaint only `area` (when painting is on), then mark it dirty.
    void Refresh(const QRect& area);
};

inline RoomCell* CGraphics::CellAt(int x, int y) const {
    // As IsInside(x, y, 0): a room without headroom for one level has no cell to give.
    const bool inside =
        cells != nullptr && x >= 0 && x < width && y >= 0 && y < depth && maxHeight > 0;
    return inside ? &cells[static_cast<std::size_t>(y) * width + x] : nullptr;
}

inline int CGraphics::HeightAt(int x, int y) const {
    const RoomCell* cell = CellAt(x, y);
    return cell != nullptr ? kUnitsPerWall * cell->walls + cell->bricks : 0;
}

inline bool CGraphics::FrontInside() const {
    switch (direction) {
        case 0:
            return robotX + 1 < width;
        case 1:
            return robotY + 1 < depth;
        case 2:
            return robotX > 0;
        case 3:
            return robotY > 0;
        default:
            return false;
    }
}

inline int CGraphics::AheadX() const {
    if (direction == 0) {
        return robotX + 1;
    }
    return direction == 2 ? robotX - 1 : robotX;
}

inline int CGraphics::AheadY() const {
    if (direction == 1) {
        return robotY + 1;
    }
    return direction == 3 ? robotY - 1 : robotY;
}

inline bool CGraphics::StepTarget(int& x, int& y) const {
    const auto w = static_cast<unsigned>(width);
    const auto d = static_cast<unsigned>(depth);
    const auto ownX = static_cast<unsigned>(robotX);
    const auto ownY = static_cast<unsigned>(robotY);
    const auto way = static_cast<unsigned>(direction);
    if (cells == nullptr || maxHeight <= 0 || ownX >= w || ownY >= d || way > 3) {
        return StepTargetByParts(x, y);
    }
    // Standing in the room, the front is inside exactly when the cell ahead is; a step off the
    // low edge wraps round to a large unsigned value.
    static constexpr std::array<unsigned, 4> kAheadX = {1, 0, ~0u, 0};
    static constexpr std::array<unsigned, 4> kAheadY = {0, 1, 0, ~0u};
    const unsigned aheadX = ownX + kAheadX[way];
    const unsigned aheadY = ownY + kAheadY[way];
    if (aheadX >= w || aheadY >= d) {
        return false;
    }
    const RoomCell& own = cells[static_cast<std::size_t>(ownY) * w + ownX];
    const RoomCell& ahead = cells[static_cast<std::size_t>(aheadY) * w + aheadX];
    x = static_cast<int>(aheadX);
    y = static_cast<int>(aheadY);
    const int rise =
        (kUnitsPerWall * ahead.walls + ahead.bricks) - (kUnitsPerWall * own.walls + own.bricks);
    return rise < maxJump;
}

inline bool CGraphics::MayStep() const {
    int x = 0;
    int y = 0;
    return StepTarget(x, y);
}

inline bool CGraphics::AreaWanted() const {
    return tracksChanges || (drawingOn == 1 && sceneReady);
}
