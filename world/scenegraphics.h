#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>
#include <QTransform>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "world/graphics.h"
#include "world/sprite.h"

class PathTrail;

// The graphics component with its picture: the same world as CGraphics, painted into an
// off-screen scene that the room view copies, and onto any painter (PNG, SVG, print). Only the
// programs that show or write pictures make one, so a run without them needs no Qt Gui.
class CSceneGraphics : public CGraphics {
  public:
    explicit CSceneGraphics(const AppSettings& settings) : CGraphics(settings) {}
    ~CSceneGraphics() override;

    void Paint(QPainter& painter, const QRect& client) override;
    void DrawMark(int sceneX, int sceneY) override;
    void DrawRobot(int sceneX, int sceneY, int robotDirection) override;
    void DrawBox(int sceneX, int sceneY, const BoxOutline& outline) override;
    void DrawWallBlock(int sceneX, int sceneY, int faces) override;
    void DrawBrick(int sceneX, int sceneY, int faces) override;
    void RedrawAll() override;
    int SelectBrush(int index) override;
    int SelectPen(int index) override;
    void DeletePens() override;
    void CreatePens() override;
    void DrawRoom() override;
    void PaintAt(QPainter& painter, int x, int y) override;
    void ReleaseScene() override;
    void LoadSizes() override;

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

    // The floor's cell outlines with the columns' and rows' numbers (counted from 1, as the
    // position labels count) along its two front edges.
    void SetFloorGrid(bool on);
    bool FloorGrid() const { return floorGrid; }
    // The axis letters written beside the numbers of the floor grid: X first, then Y.
    void SetGridAxisNames(const QString& xName, const QString& yName);
    // The colour around the room, which also fills what a scaled picture's last pixels leave.
    QColor SceneBackground() const { return buttonFace; }
    // The trail painted on the tops of the cells Robik walked over, repainted whole; null paints
    // none, as does a trail of other sizes than the room's. It must outlive its showing, and
    // whoever changes it repaints.
    void ShowTrail(const PathTrail* trail);
    const PathTrail* ShownTrail() const { return shownTrail; }

  protected:
    // Repaints the cells whose picture meets `area`, clipped to it, in the painter's order:
    // the same pixels inside `area` as a full RedrawAll.
    void RepaintArea(const QRect& area) override;
    // Also drops the old picture and mirrors the figure; the picture itself waits for
    // EnsureScene.
    void BuildScene() override;
    // The turn or the grid changed the empty room's picture: it is painted anew.
    void ViewChanged() override;

  private:
    std::array<std::optional<QPen>, 10> pens;
    std::array<std::optional<QBrush>, 10> brushes;
    std::unique_ptr<QImage> sceneBitmap;
    std::unique_ptr<QPainter> sceneDC;

    FigureOutlines mirroredOutlines{};
    // PaintScene is drawing straight onto its target, without the sprites.
    bool paintsDirectly = false;
    QColor buttonFace;
    bool floorGrid = false;
    QString gridAxisNames[2] = {QStringLiteral("X"), QStringLiteral("Y")};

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
    // Init leaves the picture to be painted when it is first wanted: a room that is only run
    // never paints.
    bool sceneStale = false;
    const PathTrail* shownTrail = nullptr;

    // Paints the scene Init left to be painted, if it did.
    void EnsureScene();
    // Pen or brush `index` selected into the scene painter; the one selected before.
    QPen SelectScenePen(int index);
    QBrush SelectSceneBrush(int index);
    void PaintCells(const QRect& area);
    // DrawRoom and, when switched on, the floor grid: the picture of the empty room.
    void DrawRoomPicture();
    void DrawFloorGrid();
    // The trail's half lines from the middle of the top of cell (x, y), at level `level`,
    // towards each side in `sides`.
    void DrawTrail(int x, int y, int level, unsigned sides);
    // PaintScene's work, painting or copying each picture as the flags above say.
    void PaintSceneOn(QPainter& target, const QRect& area, bool withRoom, bool withContents);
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
};
