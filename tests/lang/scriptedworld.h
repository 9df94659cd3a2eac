/*
 * Plays the interpreter's host in tests: each request comes in through SendToHost, which adds a
 * word to the trace and returns the value the interpreter goes on with. Tests fill the answers and
 * the ask limit before a run and read the trace and errors after it. Nothing is reset between
 * runs, so each run needs a fresh object.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "lang/host.h"

// A fake main window: it writes every request into a trace ("ask step wall? E-3 …"), answers
// conditions from a script (0 once it runs out), and stops the run like the window does: after
// an error, and once `stopAfterAsks` questions have been answered.
class ScriptedWorld : public InterpreterHost {
  public:
    std::deque<int> answers;
    // A negative value means no limit. With 2, the first two asks are answered 0 and the third
    // gets kStopAnswer; with 0 the first one does.
    int stopAfterAsks = -1;

    std::vector<std::string> trace;
    // The places are the pointers received, not copies of the text, so that text must still exist
    // if they are read through.
    std::vector<std::pair<int, const char*>> errors;
    int asks = 0;
    bool running = true;

    int SendToHost(int code, const char* place) override {
        if (code < 0) {
            // Appended, not "E" + ...: GCC 12 at -O3 wrongly flags that with -Wrestrict.
            trace.push_back(std::string("E").append(std::to_string(code)));
            errors.emplace_back(code, place);
            // The 0 returned here does not carry the stop. It is told at the next ask, which finds
            // `running` false, and nothing in this class sets it back to true.
            running = false;
            return 0;
        }
        switch (code) {
            case kHostAskContinue:
                trace.push_back("ask");
                ++asks;
                if (stopAfterAsks >= 0 && asks > stopAfterAsks) {
                    running = false;
                }
                return running ? 0 : kStopAnswer;
            case kHostTurnRight:
                trace.push_back("right");
                return 1;
            case kHostStep:
                trace.push_back("step");
                return 1;
            case kHostTurnLeft:
                trace.push_back("left");
                return 1;
            case kHostPutBrick:
                trace.push_back("put");
                return 1;
            case kHostTakeBrick:
                trace.push_back("get");
                return 1;
            case kHostPutMark:
                trace.push_back("check");
                return 1;
            case kHostRemoveMark:
                trace.push_back("uncheck");
                return 1;
            case kHostSetSlow:
                trace.push_back("slow");
                return 1;
            case kHostSetFast:
                trace.push_back("fast");
                return 1;
            case kHostIsFree:
                return Answer("free?");
            case kHostIsMark:
                return Answer("mark?");
            case kHostIsWall:
                return Answer("wall?");
            case kHostIsBrick:
                return Answer("brick?");
            default:
                // An unexpected code is kept in the trace by its number, so a comparison of traces
                // shows it.
                trace.push_back("code" + std::to_string(code));
                return 1;
        }
    }

    std::string Trace() const {
        std::string out;
        for (const std::string& t : trace) {
            out += out.empty() ? "" : " ";
            out += t;
        }
        return out;
    }

  private:
    int Answer(const char* name) {
        trace.push_back(name);
        if (answers.empty()) {
            return 0;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
