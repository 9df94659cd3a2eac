#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "lang/interpreter.h"
#include "tests/lang/scriptedworld.h"

// A subclass that replaces slots, each only by the base's own, so the run goes through every
// slot instead of the interpreter's shortcuts past them: no direct requests, no word cache read
// in place, no block plans.
class SlotInterpreter : public CInterpreter {
  public:
    using CInterpreter::CInterpreter;
    int Step() override { return CInterpreter::Step(); }
    const NameEntry* ReadEntry() override { return CInterpreter::ReadEntry(); }
    int ExecuteStatement(const NameEntry& entry) override {
        return CInterpreter::ExecuteStatement(entry);
    }
};

// Writes where the interpreter's cursor stands at every request, as the window reads it for
// the highlighted word.
class CursorWorld : public ScriptedWorld {
  public:
    const CInterpreter* interpreter = nullptr;
    std::vector<const char*> cursors;

    int SendToHost(int code, const char* place) override {
        cursors.push_back(interpreter->Cursor());
        return ScriptedWorld::SendToHost(code, place);
    }
};

// Everything a run shows: its requests in order, its errors, the cursor at each request and
// where it stands at the end, its result and the words it counted.
struct SlotRun {
    std::string trace;
    std::vector<std::pair<int, const char*>> errors;
    std::vector<const char*> cursors;
    const char* finalCursor = nullptr;
    int result = 0;
    std::int64_t words = 0;
};

// Loads `program` and runs `command` on `interpreter` against a scripted world.
inline SlotRun RunThrough(CInterpreter& interpreter, const char* program, const char* command,
                          const std::deque<int>& answers, int stopAfterAsks,
                          std::int64_t wordLimit) {
    CursorWorld world;
    world.answers = answers;
    world.stopAfterAsks = stopAfterAsks;
    world.interpreter = &interpreter;
    interpreter.SetHost(&world);
    interpreter.SetWordLimit(wordLimit);
    interpreter.LoadProgram(program);
    SlotRun run;
    run.result = interpreter.ExecuteBlock(command, nullptr, kBlockLow, kBlockHigh);
    run.trace = world.Trace();
    run.errors = world.errors;
    run.cursors = world.cursors;
    run.finalCursor = interpreter.Cursor();
    run.words = interpreter.WordsExecuted();
    interpreter.SetHost(nullptr);
    return run;
}
