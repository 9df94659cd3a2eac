#include <QLineF>
#include <QPainter>
#include <array>

#include "world/pathtrail.h"
#include "world/scenegraphics.h"

namespace {

// Robik's clothes: the trail is his, and the colour table already keeps it apart from the floor,
// the bricks and the marks.
constexpr int kTrailBrush = 4;
constexpr double kTrailWidth = 2.0;
constexpr std::array<int, 4> kSideX = {1, 0, -1, 0};
constexpr std::array<int, 4> kSideY = {0, 1, 0, -1};

}  // namespace

void CSceneGraphics::ShowTrail(const PathTrail* trail) {
    shownTrail = trail;
    RedrawAll();
    SetDirtyAll();
}

void CSceneGraphics::DrawTrail(int x, int y, int level, unsigned sides) {
    EnsureScene();
    if (sceneDC == nullptr || !brushes[kTrailBrush]) {
        return;
    }
    const QPen pen = sceneDC->pen();
    sceneDC->setPen(QPen(brushes[kTrailBrush]->color(), kTrailWidth, Qt::SolidLine, Qt::FlatCap));
    const auto middle = [&](int cx, int cy) {
        return QPointF(AnchorX(cx, cy) + 32, AnchorY(cx, cy, level) + 16);
    };
    const QPointF from = middle(x, y);
    for (int side = 0; side < 4; ++side) {
        if ((sides & (1u << side)) != 0) {
            // Half way to the middle of the neighbour at the same level: its edge with this cell.
            const QPointF towards = middle(x + kSideX[side], y + kSideY[side]);
            sceneDC->drawLine(QLineF(from, (from + towards) / 2));
        }
    }
    sceneDC->setPen(pen);
}
