#include "run/worldrequest.h"

#include "world/graphics.h"

std::optional<int> PerformWorldRequest(CGraphics& graphics, int code) {
    switch (code) {
        case 3:
            graphics.TurnRight();
            return 1;
        case 4:
            graphics.Step();
            return 1;
        case 5:
            graphics.TurnLeft();
            return 1;
        case 6:
            graphics.PutBrick();
            return 1;
        case 7:
            graphics.TakeBrick();
            return 1;
        case 8:
            graphics.PutMark();
            return 1;
        case 9:
            graphics.RemoveMark();
            return 1;
        case 16:
            return graphics.CanStep() ? 1 : 0;
        case 17:
            return graphics.IsMarkHere();
        case 18:
            return graphics.IsWallAhead() ? 1 : 0;
        case 19:
            return graphics.IsBrickAhead() ? 1 : 0;
        default:
            return std::nullopt;
    }
}
