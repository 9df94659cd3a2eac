#pragma once

#include <optional>

class CGraphics;

// Carries out the world part of the interpreter's host requests (HostCode of lang/host.h): the
// operations kHostTurnRight .. kHostRemoveMark answer 1; the conditions kHostIsFree ..
// kHostIsBrick answer their result (nonzero = true). nullopt for every other code: repainting,
// delays and painting on/off are the caller's.
std::optional<int> PerformWorldRequest(CGraphics& graphics, int code);
