#pragma once

#include <optional>

#include "world/roomrecording.h"

class CGraphics;

// Carries out the world part of the interpreter's host requests (HostCode of lang/host.h): the
// operations kHostTurnRight .. kHostRemoveMark answer 1; the conditions kHostIsFree ..
// kHostIsBrick answer their result (nonzero = true). nullopt for every other code: repainting,
// delays and painting on/off are the caller's.
std::optional<int> PerformWorldRequest(CGraphics& graphics, int code);

// The world operation of a request code, as a run's recording keeps it; nullopt for the codes
// that change nothing in the room.
std::optional<RoomOperation> RoomOperationOf(int code);
