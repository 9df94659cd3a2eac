#pragma once

#include "world/graphics.h"

// Robik's outlines as seen for directions 1 and 3, relative to the figure's anchor (the cell's
// anchor, 96 pixels above the top of its stack).
inline constexpr int kFigureRise = 96;

const FigureOutlines& BaseFigureOutlines();

// The view for directions 0 and 2: every x replaced by 64 - x; an eye again ends one pixel to
// the right of its (mirrored) start so that it stays a single pixel.
FigureOutlines MirrorFigureOutlines(const FigureOutlines& base);
