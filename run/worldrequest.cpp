/*
 * Maps the interpreter's request codes to calls on the room and to the operations that a recording
 * stores.
 */
#include "run/worldrequest.h"

#include "lang/host.h"
#include "world/graphics.h"

std::optional<int> PerformWorldRequest(CGraphics& graphics, int code) {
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
            // Passed on as it comes, so callers should test for nonzero rather than for 1.
            return graphics.IsMarkHere();
        case kHostIsWall:
            return graphics.IsWallAhead() ? 1 : 0;
        case kHostIsBrick:
            return graphics.IsBrickAhead() ? 1 : 0;
        default:
            // An empty result keeps "not a world request" apart from a condition that answers 0.
            return std::nullopt;
    }
}

std::optional<RoomOperation> RoomOperationOf(int code) {
    // Checked before the cast, which would otherwise produce values outside the recorded
    // operations. kHostTurnRight itself maps to operation 0.
    if (code < kHostTurnRight || code > kHostRemoveMark) {
        return std::nullopt;
    }
    // The operations keep the order of their codes.
    return static_cast<RoomOperation>(code - kHostTurnRight);
}
