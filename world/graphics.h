#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QTransform>
#include <array>
#include <memory>
#include <optional>

#include "world/sprite.h"

class PathTrail;
class QObject;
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

// Robik's world and its picture: the room of cells, Robik's position and direction, the
// operation counter, every world operation and condition, and the off-screen scene they paint.
// The virtual functions keep the component's slot order.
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
    // selected before; an index without a brush or pen keeps the current one.
    virtual QBrush SelectBrush(int index);
    virtual QPen SelectPen(int index);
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
    // The trail painted on the tops of the cells Robik walked over, repainted whole; null paints
    // none, as does a trail of other sizes than the room's. It must outlive its showing, and
    // whoever changes it repaints.
    void ShowTrail(const PathTrail* trail);
    const PathTrail* ShownTrail() const { return shownTrail; }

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
    // A deep copy of the scene, painted first when still to be painted (a shallow copy would
    // keep changing under the scene painter).
    QImage SceneImage();
    // Paints the part `area` of the scene (scene coordinates) with the target's transform, every
    // outline drawn as a polygon: a scaled painter gives sharp lines at any scale, an SVG
    // generator a vector picture. At scale 1 the pixels are those of the scene.
    // withRoom false leaves out the room's background, floor and back walls (the caller copies
    // them from a picture of its own).
    void PaintScene(QPainter& target, const QRect& area, bool withRoom = true,
                    bool withContents = true);
    // The same pixels as PaintScene on a raster target, faster: blocks, marks and Robik are
    // copied from pictures built once at the target's scale wherever that scale puts their
    // anchors on whole pixels, and painted as outlines elsewhere.
    void PaintSceneFromSprites(QPainter& target, const QRect& area, bool withRoom = true,
                               bool withContents = true);

  public:
    int counter = 0;

  private:
    int width = 0;
    int depth = 0;
    int maxZ = 0;
    int maxHeight = 0;

  public:
    int direction = 0;
    int robotY = 0;
    int robotX = 0;

  private:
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
    std::array<std::optional<QPen>, 10> pens;
    std::array<std::optional<QBrush>, 10> brushes;
    int sceneHeight = 0;
    int sceneWidth = 0;
    std::unique_ptr<RoomCell[]> cells;
    std::unique_ptr<QImage> sceneBitmap;
    std::unique_ptr<QPainter> sceneDC;

    FigureOutlines mirroredOutlines{};
    // PaintScene is drawing straight onto its target, without the sprites.
    bool paintsDirectly = false;
    QColor buttonFace;

    // Pictures painted once and copied after (see Sprite): blocks under the pen and brush they
    // were painted with, the mark, Robik in each direction, and the empty room.
    struct BlockSprites {
        std::optional<QPen> pen;
        std::optional<QBrush> brush;
        std::array<Sprite, 8> faces;
    };
    BlockSprites brickSprites;
    BlockSprites wallSprites;
    Sprite markSprite;
    std::array<Sprite, 4> robotSprites;
    QImage roomPicture;
    // The same pictures at the one scale PaintSceneFromSprites last painted at.
    struct ScaledSprites {
        double scale = 0.0;
        BlockSprites bricks;
        BlockSprites walls;
        Sprite mark;
        std::array<Sprite, 4> robot;
    };
    ScaledSprites scaledSprites;
    // While PaintSceneFromSprites paints: its target's transform to pixels, and the world
    // transform under which an image is copied pixel for pixel.
    std::optional<QTransform> spriteTransform;
    QTransform pixelTransform;
    // Its target's own image and clip in that image's pixels, when both are known exactly: the
    // sprites' opaque rows are then copied into it without a blend.
    QImage* spriteImage = nullptr;
    QRect spriteClip;
    QObject* counterHost = nullptr;
    const PathTrail* shownTrail = nullptr;
    const AppSettings* settingsSource;
    bool tracksChanges = false;
    // Init leaves the picture to be painted when it is first wanted: a room that is only run
    // never paints.
    bool sceneStale = false;

    const AppSettings& Settings() const { return *settingsSource; }

    // The rules read the cells and the front straight, not through the slots of the same
    // meaning: those answer callers outside with the same values.
    RoomCell* CellAt(int x, int y) const;
    int HeightAt(int x, int y) const;
    bool FrontInside() const;
    int AheadX() const;
    int AheadY() const;
    bool MayStep() const;
    // Whether an operation's changed area is wanted: kept for a view, or repainted into a
    // scene that exists and is painted.
    bool AreaWanted() const;
    // Paints the scene Init left to be painted, if it did.
    void EnsureScene();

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
    // Repaints the cells whose picture meets `area`, clipped to it, in the painter's order:
    // the same pixels inside `area` as a full RedrawAll.
    void RepaintArea(const QRect& area);
    void PaintCells(const QRect& area);
    // PaintScene's work, painting or copying each picture as the flags above say.
    void PaintSceneOn(QPainter& target, const QRect& area, bool withRoom, bool withContents);
    // The trail's half lines from the middle of the top of cell (x, y), at level `level`,
    // towards each side in `sides`.
    void DrawTrail(int x, int y, int level, unsigned sides);
    void DrawBlock(BlockSprites& sprites, BlockSprites& scaled, bool wall, int sceneX, int sceneY,
                   int faces);
    // One picture at the scene's anchor (sceneX, sceneY): painted, or copied from `sprite` at
    // scale 1 or from `scaled` at PaintSceneFromSprites' scale, each built on first use.
    void DrawPicture(Sprite& sprite, Sprite& scaled, QSize size,
                     const std::function<void(QPainter&, int, int)>& paint, int sceneX, int sceneY);
    void DropPictures();
    void UsePen(QPainter& painter, int index) const;
    void UseBrush(QPainter& painter, int index) const;
    void PaintFigure(QPainter& painter, int x, int y, int robotDirection) const;
    void BuildMirroredOutlines();
    // Init's scene steps: the scene's size, the origin, the mirrored figure, all dirty; the
    // picture itself waits for EnsureScene.
    void BuildScene();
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

inline bool CGraphics::MayStep() const {
    return FrontInside() && HeightAt(AheadX(), AheadY()) - HeightAt(robotX, robotY) < maxJump;
}

inline bool CGraphics::AreaWanted() const {
    return tracksChanges || (drawingOn == 1 && sceneDC != nullptr && !sceneStale);
}
