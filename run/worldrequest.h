#pragma once

#include <optional>

class CGraphics;

// Carries out the world part of the interpreter's host requests: 3 TurnRight, 4 Step,
// 5 TurnLeft, 6 PutBrick, 7 TakeBrick, 8 PutMark, 9 RemoveMark answer 1; 16 CanStep,
// 17 IsMarkHere, 18 IsWallAhead, 19 IsBrickAhead answer their result (nonzero = true).
// nullopt for every other code: repainting, delays and painting on/off are the caller's.
std::optional<int> PerformWorldRequest(CGraphics& graphics, int code);
