#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "lang/blockplans.h"
#include "lang/host.h"
#include "lang/keywords.h"
#include "lang/names.h"
#include "lang/runerrors.h"
#include "lang/scanner.h"
#include "lang/structurematcher.h"
#include "lang/wordcache.h"

// The stack a run's thread needs for the deepest legal nesting (4095 active blocks with IF,
// WHILE and REPEAT frames between them) takes at most 215 bytes a level optimised and 950 in a
// build with sanitizers, 3.8 MiB at worst: 8 MiB leaves a wide margin everywhere.
inline constexpr std::size_t kRunThreadStackBytes = 8u * 1024u * 1024u;

// The low and high bounds every caller passes to ExecuteBlock: the block ends at END.
inline constexpr int kBlockLow = kElse;
inline constexpr int kBlockHigh = kEnd;

// The interpreter of the robot language. It works on the program text and the command text in
// place (both terminated, unchanged while it runs) and asks its host for every world operation.
// The virtual functions keep the component's slot order.
class CInterpreter {
  public:
    struct Record {
        std::int32_t first = 0;
        std::int32_t second = 0;
    };

    // The keywords are read from `keywords` at every LoadProgram; it must outlive the object.
    explicit CInterpreter(const KeywordTable& keywords);
    CInterpreter(const CInterpreter&) = delete;
    CInterpreter& operator=(const CInterpreter&) = delete;

    // Slot 0: without a host every request is answered with the stop answer.
    virtual int SendToHost(int code, const char* place);
    virtual int GetInfo(int index, char* buffer, int bufferSize) const;
    virtual int GetVersionByte(int i) const;
    virtual int AskContinue();
    virtual int TurnRight();
    virtual int Step();
    virtual int TurnLeft();
    virtual int PutBrick();
    virtual int TakeBrick();
    virtual int PutMark();
    virtual int RemoveMark();
    virtual int IsFree();
    virtual int IsMark();
    virtual int IsWall();
    virtual int IsBrick();
    virtual int SetSlow();
    virtual int SetFast();
    // Slot 17: the search works from the cursor, which stands on the opening word; `start` is
    // kept for the slot's signature. 0, -3 or -8; elsePosition may be null.
    virtual int FindStructureEnd(const char* start, const char** end, const char** elsePosition);
    virtual void NextWord();
    virtual void SkipSeparators();
    virtual int ReadKeywordIndex();
    virtual int PeekKeywordIndex();
    virtual int ReadCount();
    virtual const NameEntry* ReadEntry();
    virtual const NameEntry* FindEntry(std::string_view name);
    virtual int ScanDefinitions();
    virtual int RegisterKeywords();
    virtual int HasName(std::string_view name) const;
    virtual int AddKeyword(std::string_view name, int kind);
    virtual int AddDefinition(std::string_view name, int kind, const char* body);
    virtual void ClearNames();
    virtual void ClearStack();
    virtual int Pop();
    virtual int PopInto(Record& record);
    virtual int Push(const Record& record);
    virtual int ReportError(int code);
    // Slot 36: limit null means none; every caller passes kBlockLow and kBlockHigh.
    virtual int ExecuteBlock(const char* start, const char* limit, int low, int high);
    virtual void Reset();
    virtual int ExecuteStatement(const NameEntry& entry);
    virtual ~CInterpreter();
    virtual int LoadProgram(const char* text);

    void SetHost(InterpreterHost* host) { hostWindow = host; }
    // Past `words` executed words the run ends with the stop answer, so a run that never asks
    // for a world operation ends after the same work on every machine. A word counts each time
    // it is carried out as a statement (a block's closing END too), and a loop's closing word
    // counts once each pass. Without a call there is no limit.
    void SetWordLimit(std::int64_t words) { wordLimit = words; }
    std::int64_t WordsExecuted() const { return wordsExecuted; }
    bool StoppedByWordLimit() const { return wordsExecuted > wordLimit; }
    const char* Cursor() const { return cursor; }
    const char* ProgramText() const { return programText; }
    int Depth() const { return depth; }
    const NameTable& Names() const { return names; }

  private:
    struct Condition {
        int wanted = 0;
        const char* position = nullptr;
        const char* after = nullptr;
    };

    // Reads IS/ISNOT and the condition word after the cursor's IF or WHILE; 0 or an error.
    int ReadCondition(Condition& condition);
    int EvaluateCondition(const Condition& condition);
    int ExecuteIf();
    int ExecuteWhile();
    int ExecuteRepeat();
    // The forward scan for texts the structure matcher does not know.
    void ScanForEnd(int opening, int closing, int middle, const char** end,
                    const char** elsePosition);
    int WordIndex(const char* at) const;
    // The cursor's word: its entry (null when undefined) and where the next word starts.
    WordCache::Word LookUpAtCursor();
    // Counts one word; false once the count passes the limit.
    bool CountWord() { return ++wordsExecuted <= wordLimit; }
    // The hot loop's shortcuts past the slots, taken only while no subclass replaces a slot.
    // The cursor's entry after its separators, with where the next word starts (null when the
    // word was not known yet and ReadEntry read it).
    const NameEntry* ReadKnownEntry(const char*& next);
    // ExecuteStatement without the slots between it and the host.
    int ExecuteDirect(const NameEntry& entry);
    int SendDirect(int code) {
        return hostWindow ? hostWindow->SendToHost(code, nullptr) : kStopAnswer;
    }
    // The plan of the block from `start` to `limit`: its words read ahead as the block's loop
    // reads them, without a plan when memory runs out.
    void BuildPlan(const char* start, const char* limit, BlockPlan& plan);
    // BuildPlan's reading; throws std::bad_alloc.
    void ReadPlan(const char* start, const char* limit, BlockPlan& plan);
    // The block's plan, or null (see BlockPlans::Find).
    BlockPlan* FindPlan(const char* start, const char* limit, bool runsAgain);
    // ExecuteBlock(start, limit) for a pass of a loop whose block's plan is `plan` (may be null).
    int ExecutePass(BlockPlan* plan, const char* start, const char* limit);
    // The rest of ExecuteBlock once the depth is counted, for a plain plan; `saved` is the cursor
    // the block gives back.
    int RunPlainBlock(BlockPlan& plan, const char* start, const char* saved);
    // Carries out the plan's words from the block's start; a negative answer ends the block with
    // it. kPlanFinished: the block ended with its result in `result`. kPlanLeft: the cursor
    // stands where the block goes on word by word.
    static constexpr int kPlanFinished = 0;
    static constexpr int kPlanLeft = 1;
    int RunPlan(const BlockPlan& plan, int& result);

    NameTable names;
    std::vector<Record> recordStack;
    const char* programText = nullptr;
    const char* cursor = nullptr;
    std::string_view separators = kSeparators;
    int maximumDepth = 4096;
    int depth = 0;
    // No subclass replaces a slot; checked when the outermost block starts.
    bool direct = false;
    InterpreterHost* hostWindow = nullptr;
    std::int64_t wordsExecuted = 0;
    std::int64_t wordLimit = std::numeric_limits<std::int64_t>::max();

    const KeywordTable* keywords;
    SeparatorSet separatorSet{kSeparators};
    StructureMatcher structures;
    WordCache words;
    BlockPlans plans;
};
