#pragma once

#include "base/resources.h"

#include <QIcon>
#include <QSize>
#include <vector>

// Cuts the image strip bitmapId into count icons of imageSize each, left to right. An SVG strip
// is drawn afresh at every whole device pixel ratio up to 4 so the pictures stay sharp on dense
// screens; a bitmap strip is cut as it is, its own scale read from its width. Empty when the
// resource has no such bitmap.
std::vector<QIcon> StripIcons(const ResourceSource& source, int bitmapId, int count,
                              QSize imageSize);
