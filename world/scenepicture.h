#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <vector>

class CGraphics;
class CSceneGraphics;

// The scene as a picture of its own: scale 1 gives the scene's pixels, any other scale the
// scene painted at that size with one-pixel lines.
QImage ScenePicture(CSceneGraphics& graphics, double scale);

// The scene as an SVG document, every outline a vector polygon; empty when none could be made.
QByteArray SceneSvg(CSceneGraphics& graphics);

// Outlines the top face of each cell (x, y counted from 0) on a picture of the scene at its own
// size, in the red a check marks differences with; cells outside the room are passed over.
void MarkCells(QImage& scene, const CGraphics& graphics, const std::vector<QPoint>& cells);
