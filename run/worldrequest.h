#pragma once

#include <optional>

#include "lang/host.h"
#include "world/graphics.h"
#include "world/roomrecording.h"

// Carries out the world part of the interpreter's host requests (HostCode of lang/host.h): the
// operations kHostTurnRight .. kHostRemoveMark answer 1; the conditions kHostIsFree ..
// kHostIsBrick answer their result (nonzero = true). nullopt for every other code: repainting,
// delays and painting on/off are the caller's. Inline, since a run without a window asks it
// for every operation.
[[gnu::always_inline]] inline std::optional<int> PerformWorldRequest(CGraphics& graphics,
                                                                     int code) {
    switch (code) {
        case kHostTurnRight:
            graphics.TurnRight();
            return 1;
        case kHostStep:
            graphics.Step();
            return 1;
        case kHostTurnLeft:
            graphics.TurnLeft();
            return 1;
        case kHostPutBrick:
            graphics.PutBrick();
            return 1;
        case kHostTakeBrick:
            graphics.TakeBrick();
            return 1;
        case kHostPutMark:
            graphics.PutMark();
            return 1;
        case kHostRemoveMark:
            graphics.RemoveMark();
            return 1;
        case kHostIsFree:
            return graphics.CanStep() ? 1 : 0;
        case kHostIsMark:
            return graphics.IsMarkHere();
        case kHostIsWall:
            return graphics.IsWallAhead() ? 1 : 0;
        case kHostIsBrick:
            return graphics.IsBrickAhead() ? 1 : 0;
        default:
            return std::nullopt;
    }
}

// The world operation of a request code, as a run's recording keeps it; nullopt for the codes
// that change nothing in the room.
inline std::optional<RoomOperation> RoomOperationOf(int code) {
    if (code < kHostTurnRight || code > kHostRemoveMark) {
        return std::nullopt;
    }
    // The operations keep the order of their codes.
    return static_cast<RoomOperation>(code - kHostTurnRight);
}
