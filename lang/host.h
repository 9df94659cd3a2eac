#pragma once

// The request codes a run sends to its host, and the host's answers.
enum HostCode : int {
    kHostRunStarted = 1,
    kHostRunEnded = 2,
    kHostTurnRight = 3,
    kHostStep = 4,
    kHostTurnLeft = 5,
    kHostPutBrick = 6,
    kHostTakeBrick = 7,
    kHostPutMark = 8,
    kHostRemoveMark = 9,
    kHostIsFree = 16,
    kHostIsMark = 17,
    kHostIsWall = 18,
    kHostIsBrick = 19,
    kHostSetSlow = 32,
    kHostSetFast = 33,
    kHostAskContinue = 48,
};

// AskContinue's answer once the user has stopped the run; not an error, nothing reports it.
inline constexpr int kStopAnswer = -64;

// The channel from a run to the main window. Each call is synchronous: it returns only when the
// host has carried the request out. For the error codes -1 .. -9 `place` is the error's
// position, a pointer into the program or the command text (null when there is none); for every
// other code it is null.
class InterpreterHost {
  public:
    virtual ~InterpreterHost() = default;
    virtual int SendToHost(int code, const char* place) = 0;
};
