#pragma once

#include <QByteArray>
#include <QImage>

class CSceneGraphics;

// The scene as a picture of its own: scale 1 gives the scene's pixels, any other scale the
// scene painted at that size with one-pixel lines.
QImage ScenePicture(CSceneGraphics& graphics, double scale);

// The scene as an SVG document, every outline a vector polygon; empty when none could be made.
QByteArray SceneSvg(CSceneGraphics& graphics);
