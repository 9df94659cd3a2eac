/*
 * Runs robot programs straight from their text, with a cursor that walks from word to word and a
 * name list that says what each word means. Loading registers the keywords and then the program's
 * definitions; running starts a block, and structures and calls start further blocks inside it.
 * Blocks seen before can run from a plan read ahead, which must give the same requests, counts and
 * results as reading word by word. Negative results are errors or a stop and pass up through every
 * block, while positive ones carry true or false. A statement leaves the cursor on its last word,
 * and the block moves on from there.
 */
#include "lang/interpreter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <typeinfo>

namespace {

// Keeps a loop's plan from being dropped or rebuilt while the loop runs.
class PlanHold {
  public:
    explicit PlanHold(BlockPlan* plan) : plan_(plan) {
        if (plan_ != nullptr) {
            ++plan_->running;
        }
    }
    // Releasing in the destructor covers the loops' early returns on an error or a stop; a count
    // left above zero would block the plan's slot for other blocks.
    ~PlanHold() {
        if (plan_ != nullptr) {
            --plan_->running;
        }
    }
    // A copy would lower the count a second time without having raised it.
    PlanHold(const PlanHold&) = delete;
    PlanHold& operator=(const PlanHold&) = delete;

  private:
    BlockPlan* plan_;
};

constexpr char kAuthorText[] = "Robik 3D";
constexpr char kDateText[] = "22.08.2003";
constexpr char kDescriptionText[] = "Interpreter of the Robik robot language";
constexpr int kVersionBytes[8] = {1, 0, 1, 0, 0, 0, 0, 0};
constexpr int kVersionBufferSize = 17;
constexpr int kCodeBufferSize = 5;

// Text that does not fit is refused, not cut short: "Robik 3D" has 8 characters and needs a buffer
// of at least 9 bytes for the closing zero.
int CopyText(const char* text, char* buffer, int bufferSize) {
    const auto length = std::strlen(text);
    if (buffer == nullptr || bufferSize <= 0 || length >= static_cast<std::size_t>(bufferSize)) {
        return -1;
    }
    std::memcpy(buffer, text, length + 1);
    return 0;
}

// An optional sign and decimal digits at the start of the word; nullopt when the value does
// not fit a 32-bit signed integer.
std::optional<int> ParseCount(std::string_view word) {
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
        negative = word[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        value = value * 10 + (word[i] - '0');
        // Stopping at the first value past 2147483648 keeps the 64-bit sum from overflowing on a
        // long run of digits. That value itself must pass, because a minus sign turns it into the
        // smallest 32-bit number; without the sign the range test below refuses it.
        if (value > std::numeric_limits<std::int32_t>::max() + std::int64_t{1}) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int32_t>::max() ||
        value < std::numeric_limits<std::int32_t>::min()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// The host request of each keyword that is one world request and nothing else (0: none), as
// ExecuteStatement sends it; a condition's answer becomes true or false.
struct DirectRequest {
    int code = 0;
    bool condition = false;
};

// Indexed by keyword; keywords not set here keep code 0, which is no host request, and go through
// ExecuteStatement. Each row has to match that method's case for the same keyword, or a program
// would behave differently depending on which of the two paths runs it.
constexpr std::array<DirectRequest, kKeywordCount> kDirectRequests = [] {
    std::array<DirectRequest, kKeywordCount> requests{};
    requests[kStep] = {kHostStep, false};
    requests[kLeft] = {kHostTurnLeft, false};
    requests[kRight] = {kHostTurnRight, false};
    requests[kPut] = {kHostPutBrick, false};
    requests[kGet] = {kHostTakeBrick, false};
    requests[kCheck] = {kHostPutMark, false};
    requests[kUncheck] = {kHostRemoveMark, false};
    requests[kFast] = {kHostSetFast, false};
    requests[kSlow] = {kHostSetSlow, false};
    requests[kWall] = {kHostIsWall, true};
    requests[kBrick] = {kHostIsBrick, true};
    requests[kFree] = {kHostIsFree, true};
    requests[kMark] = {kHostIsMark, true};
    return requests;
}();

}  // namespace

// The address of the keyword table is kept and read again at each load, so the table must outlive
// the interpreter.
CInterpreter::CInterpreter(const KeywordTable& keywords)
    : separators(kSeparators), keywords(&keywords), separatorSet(separators) {}

CInterpreter::~CInterpreter() {
    ClearNames();
    ClearStack();
}

int CInterpreter::SendToHost(int code, const char* place) {
    // Without a host the answer is -64, which a block asking whether to continue takes as a stop.
    return hostWindow ? hostWindow->SendToHost(code, place) : kStopAnswer;
}

int CInterpreter::GetInfo(int index, char* buffer, int bufferSize) const {
    switch (index) {
        case 0:
            return CopyText(kAuthorText, buffer, bufferSize);
        case 1:
            return CopyText(kDateText, buffer, bufferSize);
        case 2:
            return CopyText(kDescriptionText, buffer, bufferSize);
        case 3:
            if (buffer == nullptr || bufferSize < kVersionBufferSize) {
                return -1;
            }
            std::snprintf(buffer, static_cast<std::size_t>(bufferSize), "%d.%d.%d.%d",
                          GetVersionByte(0), GetVersionByte(1), GetVersionByte(2),
                          GetVersionByte(3));
            return 0;
        case 4:
            if (buffer == nullptr || bufferSize < kCodeBufferSize) {
                return -1;
            }
            for (int i = 0; i < 4; ++i) {
                buffer[i] = static_cast<char>(GetVersionByte(4 + i));
            }
            buffer[4] = '\0';
            return 0;
        default:
            return -1;
    }
}

int CInterpreter::GetVersionByte(int i) const {
    return (i >= 0 && i < 8) ? kVersionBytes[i] : -1;
}

int CInterpreter::AskContinue() {
    return SendToHost(kHostAskContinue, nullptr);
}
int CInterpreter::TurnRight() {
    return SendToHost(kHostTurnRight, nullptr);
}
int CInterpreter::Step() {
    return SendToHost(kHostStep, nullptr);
}
int CInterpreter::TurnLeft() {
    return SendToHost(kHostTurnLeft, nullptr);
}
int CInterpreter::PutBrick() {
    return SendToHost(kHostPutBrick, nullptr);
}
int CInterpreter::TakeBrick() {
    return SendToHost(kHostTakeBrick, nullptr);
}
int CInterpreter::PutMark() {
    return SendToHost(kHostPutMark, nullptr);
}
int CInterpreter::RemoveMark() {
    return SendToHost(kHostRemoveMark, nullptr);
}
int CInterpreter::IsFree() {
    return SendToHost(kHostIsFree, nullptr);
}
int CInterpreter::IsMark() {
    return SendToHost(kHostIsMark, nullptr);
}
int CInterpreter::IsWall() {
    return SendToHost(kHostIsWall, nullptr);
}
int CInterpreter::IsBrick() {
    return SendToHost(kHostIsBrick, nullptr);
}
int CInterpreter::SetSlow() {
    return SendToHost(kHostSetSlow, nullptr);
}
int CInterpreter::SetFast() {
    return SendToHost(kHostSetFast, nullptr);
}

// Neither reports an unknown word nor moves the cursor, so ScanForEnd can pass over words that
// have no meaning yet.
int CInterpreter::WordIndex(const char* at) const {
    const NameEntry* entry = names.Find(separatorSet.WordAt(at));
    return entry ? entry->index : kErrorUndefinedWord;
}

int CInterpreter::FindStructureEnd(const char* /*start*/, const char** end,
                                   const char** elsePosition) {
    // The search moves the cursor, so the opening word is remembered: callers go on reading from
    // it on success, and a missing end is reported there.
    const char* const opening = cursor;
    const int index = ReadKeywordIndex();
    if (index < 0) {
        return index;
    }
    int closing = 0;
    int middle = -1;
    switch (index) {
        case kBegin:
            closing = kEnd;
            break;
        case kIf:
            closing = kEndIf;
            middle = kElse;
            break;
        case kWhile:
            closing = kEndWhile;
            break;
        case kRepeat:
            closing = kEndRepeat;
            break;
        default:
            ReportError(kErrorUndefinedWord);
            return kErrorUndefinedWord;
    }
    const char* found = nullptr;
    const char* foundElse = nullptr;
    // The structure index may already know the match; the word by word scan is the fallback for
    // when it has none.
    if (const auto match = structures.Find(cursor, names, separatorSet)) {
        found = match->end;
        foundElse = match->elsePosition;
    } else {
        ScanForEnd(index, closing, middle, &found, &foundElse);
    }
    cursor = opening;
    if (found == nullptr) {
        ReportError(kErrorNoStructureEnd);
        return kErrorNoStructureEnd;
    }
    *end = found;
    if (elsePosition != nullptr) {
        *elsePosition = foundElse;
    }
    return 0;
}

void CInterpreter::ScanForEnd(int opening, int closing, int middle, const char** end,
                              const char** elsePosition) {
    NextWord();
    // The opening word counts as level 1. For IF .. IF .. ENDIF .. ENDIF the level goes 1, 2, 1,
    // 0, so the second ENDIF is the match, and an ELSE between the inner pair is passed over
    // because the level is 2 there. At the end of the text without a match, the caller's end
    // pointer stays null.
    int level = 1;
    while (*cursor != '\0' && level != 0) {
        const int index = WordIndex(cursor);
        if (index == opening) {
            ++level;
        } else if (index == closing) {
            if (--level == 0) {
                *end = cursor;
                break;
            }
        } else if (index == middle && level == 1) {
            *elsePosition = cursor;
        }
        NextWord();
    }
}

// Returns the word's entry and where the next word starts. Unknown words are not stored, so they
// are looked up afresh each time, and ExecuteBlock can rely on a cached word having an entry.
WordCache::Word CInterpreter::LookUpAtCursor() {
    if (const WordCache::Word* known = words.Find(cursor)) {
        return *known;
    }
    const NameEntry* entry = names.Find(separatorSet.WordAt(cursor));
    const char* next = separatorSet.SkipSeparators(separatorSet.SkipWord(cursor));
    if (entry != nullptr) {
        words.Store(cursor, entry, next);
    }
    return {entry, next};
}

void CInterpreter::NextWord() {
    if (const WordCache::Word* known = words.Find(cursor)) {
        cursor = known->next;
        return;
    }
    cursor = separatorSet.SkipSeparators(separatorSet.SkipWord(cursor));
}

void CInterpreter::SkipSeparators() {
    cursor = separatorSet.SkipSeparators(cursor);
}

int CInterpreter::ReadKeywordIndex() {
    SkipSeparators();
    const NameEntry* entry = LookUpAtCursor().entry;
    const int index = entry ? entry->index : kErrorUndefinedWord;
    if (index < 0) {
        ReportError(kErrorUndefinedWord);
    }
    return index;
}

// Like ReadKeywordIndex but silent on an unknown word, for places where that is an ordinary
// answer: NAME gives false for it, and the definition scan walks past it.
int CInterpreter::PeekKeywordIndex() {
    SkipSeparators();
    const NameEntry* entry = LookUpAtCursor().entry;
    return entry ? entry->index : kErrorUndefinedWord;
}

int CInterpreter::ReadCount() {
    SkipSeparators();
    const std::optional<int> count = ParseCount(separatorSet.WordAt(cursor));
    // A word without leading digits parses as 0, so this test refuses it along with zero, negative
    // and oversized counts. Digits followed by other characters count up to the first non-digit:
    // "12x" gives 12.
    if (!count || *count < 1) {
        ReportError(kErrorBadCount);
        return kErrorBadCount;
    }
    return *count;
}

const NameEntry* CInterpreter::ReadEntry() {
    SkipSeparators();
    const NameEntry* entry = LookUpAtCursor().entry;
    if (entry == nullptr) {
        ReportError(kErrorUndefinedWord);
    }
    return entry;
}

const NameEntry* CInterpreter::FindEntry(std::string_view name) {
    const NameEntry* entry = names.Find(name);
    if (entry == nullptr) {
        ReportError(kErrorUndefinedWord);
    }
    return entry;
}

// Registers every definition before anything runs, so a program may call one that stands further
// down. The word after PROCEDURE or FUNCTION is the name and the body starts at the word after
// that. On failure the cursor is not put back.
int CInterpreter::ScanDefinitions() {
    const char* const saved = cursor;
    cursor = programText;
    SkipSeparators();
    while (*cursor != '\0') {
        const int index = PeekKeywordIndex();
        if (index == kProcedure || index == kFunction) {
            NextWord();
            const std::string_view name = separatorSet.WordAt(cursor);
            NextWord();
            const int added =
                AddDefinition(name, index == kProcedure ? kKindCommand : kKindCondition, cursor);
            if (added != 0) {
                return added;
            }
        }
        // After a definition this skips the body's first word, which is harmless when an empty
        // body starts with its END: the next PROCEDURE is still seen.
        NextWord();
    }
    cursor = saved;
    return 0;
}

int CInterpreter::RegisterKeywords() {
    for (int i = 0; i < kKeywordCount; ++i) {
        const int added = AddKeyword((*keywords)[i], kKindKeyword);
        if (added != 0) {
            return added;
        }
    }
    return 0;
}

int CInterpreter::HasName(std::string_view name) const {
    return names.Find(name) ? 1 : 0;
}

int CInterpreter::AddKeyword(std::string_view name, int kind) {
    return AddDefinition(name, kind, nullptr);
}

// Keywords and definitions share one list, so a definition named like a keyword is refused as a
// duplicate too.
int CInterpreter::AddDefinition(std::string_view name, int kind, const char* body) {
    if (HasName(name)) {
        ReportError(kErrorDuplicateName);
        return kErrorDuplicateName;
    }
    // What was remembered rests on the old list: plans and cached words hold pointers to its
    // entries, and a plan that stopped at an unknown word could go further once that word has a
    // meaning.
    words.Forget();
    plans.Forget();
    structures.Forget();
    try {
        names.Append(name, kind, body);
    } catch (const std::bad_alloc&) {
        ReportError(kErrorOutOfMemory);
        return kErrorOutOfMemory;
    }
    return 0;
}

void CInterpreter::ClearNames() {
    names.Clear();
    structures.Clear();
    // Cached words and plans point at the entries just cleared, so they have to go together with
    // the list.
    words.Forget();
    plans.Forget();
}

void CInterpreter::ClearStack() {
    recordStack.clear();
}

int CInterpreter::Pop() {
    if (recordStack.empty()) {
        ReportError(kErrorEmptyStack);
        return kErrorEmptyStack;
    }
    recordStack.pop_back();
    return 0;
}

int CInterpreter::PopInto(Record& record) {
    if (recordStack.empty()) {
        ReportError(kErrorEmptyStack);
        return kErrorEmptyStack;
    }
    record = recordStack.back();
    recordStack.pop_back();
    return 0;
}

int CInterpreter::Push(const Record& record) {
    try {
        recordStack.push_back(record);
    } catch (const std::bad_alloc&) {
        ReportError(kErrorOutOfMemory);
        return kErrorOutOfMemory;
    }
    return 0;
}

// The cursor is the error's position, so it must still stand on the offending word when this is
// called. Callers ignore the host's answer and return their own error code, which ends the run.
int CInterpreter::ReportError(int code) {
    return SendToHost(code, cursor);
}

inline int CInterpreter::ExecuteDirect(const NameEntry& entry) {
    const auto index = static_cast<std::size_t>(entry.index);
    // A negative index turns into a huge unsigned value and fails the bound test, so it cannot
    // reach the table.
    if (index < kDirectRequests.size() && kDirectRequests[index].code != 0) {
        const DirectRequest request = kDirectRequests[index];
        const int answer = SendDirect(request.code);
        if (!request.condition) {
            // The answer of an action is dropped, so a step the host refuses does not end the
            // program.
            return kResultNone;
        }
        return answer != 0 ? kResultTrue : kResultFalse;
    }
    return CInterpreter::ExecuteStatement(entry);
}

// On a cache hit, next receives the start of the following word, which spares the block a second
// lookup. On a miss it stays as the caller set it, null, and ReadEntry stores the word for the
// next time.
inline const NameEntry* CInterpreter::ReadKnownEntry(const char*& next) {
    cursor = separatorSet.SkipSeparators(cursor);
    if (const WordCache::Word* known = words.Find(cursor)) {
        next = known->next;
        return known->entry;
    }
    return CInterpreter::ReadEntry();
}

// Runs the words from start up to limit, the end of the text or a closing word, and returns the
// last true or false met, or kResultNone. On success the cursor goes back to where the caller had
// it; on an error or a stop it stays where the run broke off. Every way out must lower depth by
// one, whether here or in RunPlainBlock.
int CInterpreter::ExecuteBlock(const char* start, const char* limit, int low, int high) {
    const char* const saved = cursor;
    if (start == nullptr) {
        start = "";
    }
    if (depth == 0) {
        // A new outermost block may run a new command text at an old address.
        structures.SetCommandText(start);
        words.Forget();
        plans.Forget();
        // The direct path skips the overridable methods and talks to the host itself, so it is
        // taken just when the object is exactly a CInterpreter. A derived class keeps its own
        // versions of the steps.
        direct = typeid(*this) == typeid(CInterpreter);
    }
    if (++depth >= maximumDepth) {
        ReportError(kErrorTooDeep);
        --depth;
        return kErrorTooDeep;
    }
    // Plans treat END as the block's end, which fits these bounds alone, so a block with other
    // bounds reads its words itself. Passing false means a block's first start gets no plan unless
    // a loop has already asked for one.
    BlockPlan* const plan =
        direct && low == kBlockLow && high == kBlockHigh ? FindPlan(start, limit, false) : nullptr;
    if (plan != nullptr && plan->plain) {
        return RunPlainBlock(*plan, start, saved);
    }
    cursor = start;
    const int answer = direct ? SendDirect(kHostAskContinue) : AskContinue();
    if (answer != 0) {
        --depth;
        return answer;
    }
    int result = kResultNone;
    if (plan != nullptr) {
        // Blocks started from inside this plan could hash to the same slot and rebuild it while it
        // is being walked; the count prevents that. A recursive call of the same block shares the
        // plan, which running does not alter.
        ++plan->running;
        const int planned = RunPlan(*plan, result);
        --plan->running;
        // kPlanLeft means the plan covered just the first part: the cursor is on the next word to
        // read, result holds what was found so far, and the loop below carries on.
        if (planned != kPlanLeft) {
            if (planned == kPlanFinished) {
                cursor = saved;
            }
            --depth;
            return planned == kPlanFinished ? result : planned;
        }
    }
    while (*cursor != '\0' && (limit == nullptr || cursor < limit)) {
        const char* next = nullptr;
        const NameEntry* entry = direct ? ReadKnownEntry(next) : ReadEntry();
        if (entry == nullptr) {
            --depth;
            return kErrorUndefinedWord;
        }
        if (!CountWord()) {
            --depth;
            return kStopAnswer;
        }
        const char* const at = cursor;
        int statement;
        if (entry->IsKeyword()) {
            if (entry->index >= low && entry->index >= high) {
                break;
            }
            // TRUE and FALSE get their value here, because ExecuteStatement returns no result for
            // either.
            if (entry->index == kTrue) {
                statement = kResultTrue;
            } else if (entry->index == kFalse) {
                statement = kResultFalse;
            } else {
                statement = direct ? ExecuteDirect(*entry) : ExecuteStatement(*entry);
            }
        } else {
            statement = ExecuteBlock(entry->body, nullptr, kBlockLow, kBlockHigh);
        }
        if (statement < 0) {
            --depth;
            return statement;
        }
        // A word without a result leaves the earlier one standing, so in a function body a STEP
        // after TRUE does not erase the true.
        if (statement > 0) {
            result = statement;
        }
        // The next word depends only on the position, so a statement that left the cursor
        // where its word was read moves on as NextWord would.
        if (next != nullptr && cursor == at) {
            cursor = next;
        } else {
            NextWord();
        }
    }
    cursor = saved;
    --depth;
    return result;
}

void CInterpreter::BuildPlan(const char* start, const char* limit, BlockPlan& plan) {
    plan.words.clear();
    plan.endsAfterLast = false;
    plan.plain = false;
    try {
        ReadPlan(start, limit, plan);
    } catch (const std::bad_alloc&) {
        // Without a plan the block runs word by word.
        plan.words.clear();
        // The slot still counts as built, so the block is not read again until plans are
        // forgotten. An empty plan without endsAfterLast makes RunPlan hand the whole block back
        // to the ordinary loop.
        plan.endsAfterLast = false;
        return;
    }
    const auto leavesCursor = [](const PlannedWord& word) {
        return word.action != PlannedAction::kStatement;
    };
    // NAME, structures and misplaced words move the cursor or can fail, so one of them rules out a
    // plain plan. So does a plan cut off by an unknown word or by the word limit, since the rest
    // must be read as it comes. An empty block is plain: it asks whether to continue and ends.
    plan.plain = std::all_of(plan.words.begin(), plan.words.end(), leavesCursor) &&
                 (plan.endsAfterLast ||
                  (!plan.words.empty() && plan.words.back().action == PlannedAction::kEnd));
}

void CInterpreter::ReadPlan(const char* start, const char* limit, BlockPlan& plan) {
    // As the block's loop: the end test on the position before the separators.
    for (const char* position = start; plan.words.size() < BlockPlans::kMaxWords;) {
        if (*position == '\0' || (limit != nullptr && position >= limit)) {
            plan.endsAfterLast = true;
            return;
        }
        const char* const at = separatorSet.SkipSeparators(position);
        const NameEntry* entry = names.Find(separatorSet.WordAt(at));
        if (entry == nullptr) {
            // The block reports the word when it gets there.
            return;
        }
        // Starts as a statement that stays on its own word, the right guess for misplaced words,
        // which fail when carried out; the cases below refine it. For STEP LEFT END the plan
        // becomes two requests and kEnd, and is plain.
        PlannedWord word{at, at, entry, 0, PlannedAction::kStatement};
        const auto index = static_cast<std::size_t>(entry->index);
        if (!entry->IsKeyword()) {
            word.action = PlannedAction::kCall;
        } else if (index < kDirectRequests.size() && kDirectRequests[index].code != 0) {
            word.code = kDirectRequests[index].code;
            word.action = kDirectRequests[index].condition ? PlannedAction::kCondition
                                                           : PlannedAction::kRequest;
        } else {
            switch (entry->index) {
                case kEnd:
                    word.action = PlannedAction::kEnd;
                    break;
                case kTrue:
                    word.action = PlannedAction::kTrue;
                    break;
                case kFalse:
                    word.action = PlannedAction::kFalse;
                    break;
                case kBegin:
                case kThen:
                case kDo:
                case kTimes:
                    word.action = PlannedAction::kNothing;
                    break;
                case kIf:
                case kWhile:
                case kRepeat: {
                    // A structure that succeeds leaves the cursor on its closing word.
                    const auto match = structures.Find(at, names, separatorSet);
                    // The words inside the structure are left out, since its branches, condition
                    // and body run as blocks of their own. Without a match the plan ends at this
                    // word, and running it reports the missing end.
                    word.after = match ? match->end : nullptr;
                    break;
                }
                case kName:
                    // NAME also takes the word after it: in NAME FOO STEP the cursor ends on FOO
                    // and planning goes on at STEP.
                    word.after = separatorSet.SkipSeparators(separatorSet.SkipWord(at));
                    break;
                default:
                    break;
            }
        }
        plan.words.push_back(word);
        if (word.action == PlannedAction::kEnd || word.after == nullptr) {
            return;
        }
        position = separatorSet.SkipSeparators(separatorSet.SkipWord(word.after));
    }
}

// The caller has already raised depth; this lowers it on every way out. saved is where the cursor
// returns after a success, passed in because the first line overwrites it.
int CInterpreter::RunPlainBlock(BlockPlan& plan, const char* start, const char* saved) {
    cursor = start;
    const int answer = SendDirect(kHostAskContinue);
    if (answer != 0) {
        --depth;
        return answer;
    }
    // A definition's body may start blocks of its own, which must leave this plan alone.
    ++plan.running;
    int result = kResultNone;
    for (const PlannedWord& word : plan.words) {
        // Set before counting, so the cursor stands on the current word during the request, as it
        // does when words are read one by one.
        cursor = word.at;
        if (!CountWord()) {
            result = kStopAnswer;
            // Leaving by break and not by return lets the running count and depth below be
            // restored.
            break;
        }
        // Most words of a loop's body are world requests.
        if (word.action == PlannedAction::kRequest) {
            SendDirect(word.code);
            continue;
        }
        switch (word.action) {
            case PlannedAction::kCondition:
                result = SendDirect(word.code) != 0 ? kResultTrue : kResultFalse;
                break;
            case PlannedAction::kTrue:
                result = kResultTrue;
                break;
            case PlannedAction::kFalse:
                result = kResultFalse;
                break;
            case PlannedAction::kCall:
                if (const int statement = CInterpreter::ExecuteBlock(word.entry->body, nullptr,
                                                                     kBlockLow, kBlockHigh);
                    statement != kResultNone) {
                    result = statement;
                }
                break;
            default:
                // BEGIN, THEN, DO, TIMES and the closing END.
                break;
        }
        if (result < 0) {
            break;
        }
    }
    --plan.running;
    if (result >= 0) {
        cursor = saved;
    }
    --depth;
    return result;
}

// Carries out a plan that may not cover the whole block. It returns kPlanFinished when the block
// is done, kPlanLeft when the caller must go on from the cursor, or a negative error or stop.
// Depth and the running count are the caller's business.
int CInterpreter::RunPlan(const BlockPlan& plan, int& result) {
    if (plan.words.empty()) {
        // The cursor has not moved yet, so when the block is handed back its loop starts at the
        // very first word.
        return plan.endsAfterLast ? kPlanFinished : kPlanLeft;
    }
    for (const PlannedWord& word : plan.words) {
        cursor = word.at;
        if (!CountWord()) {
            return kStopAnswer;
        }
        int statement = kResultNone;
        switch (word.action) {
            case PlannedAction::kRequest:
                SendDirect(word.code);
                break;
            case PlannedAction::kCondition:
                statement = SendDirect(word.code) != 0 ? kResultTrue : kResultFalse;
                break;
            case PlannedAction::kTrue:
                statement = kResultTrue;
                break;
            case PlannedAction::kFalse:
                statement = kResultFalse;
                break;
            case PlannedAction::kNothing:
                break;
            case PlannedAction::kEnd:
                return kPlanFinished;
            case PlannedAction::kCall:
                statement =
                    CInterpreter::ExecuteBlock(word.entry->body, nullptr, kBlockLow, kBlockHigh);
                break;
            case PlannedAction::kStatement:
                statement = CInterpreter::ExecuteStatement(*word.entry);
                break;
        }
        if (statement < 0) {
            return statement;
        }
        if (statement > 0) {
            result = statement;
        }
        // The words after this one were planned on the guess that the statement ends at after. If
        // it ended elsewhere they may not be what follows, so the rest of the plan is dropped and
        // reading goes on from the actual position.
        if (cursor != word.after) {
            NextWord();
            return kPlanLeft;
        }
    }
    if (plan.endsAfterLast) {
        return kPlanFinished;
    }
    // The plan stopped short, at an unknown word or at the word limit, so the block's loop takes
    // over at the next word.
    NextWord();
    return kPlanLeft;
}

BlockPlan* CInterpreter::FindPlan(const char* start, const char* limit, bool runsAgain) {
    return plans.Find(start, limit, runsAgain,
                      [&](BlockPlan& fresh) { BuildPlan(start, limit, fresh); });
}

void CInterpreter::Reset() {
    ClearNames();
    ClearStack();
    // At depth 0 the next block counts as outermost, which makes it drop the cached words and
    // plans and choose the direct path anew.
    depth = 0;
}

int CInterpreter::ExecuteStatement(const NameEntry& entry) {
    if (!entry.IsKeyword()) {
        return ExecuteBlock(entry.body, nullptr, kBlockLow, kBlockHigh);
    }
    switch (entry.index) {
        case kBegin:
        case kTrue:
        case kFalse:
        case kThen:
        case kDo:
        case kTimes:
            return kResultNone;
        case kStep:
            Step();
            return kResultNone;
        case kLeft:
            TurnLeft();
            return kResultNone;
        case kRight:
            TurnRight();
            return kResultNone;
        case kPut:
            PutBrick();
            return kResultNone;
        case kGet:
            TakeBrick();
            return kResultNone;
        case kCheck:
            PutMark();
            return kResultNone;
        case kUncheck:
            RemoveMark();
            return kResultNone;
        case kFast:
            SetFast();
            return kResultNone;
        case kSlow:
            SetSlow();
            return kResultNone;
        case kWall:
            return IsWall() != 0 ? kResultTrue : kResultFalse;
        case kBrick:
            return IsBrick() != 0 ? kResultTrue : kResultFalse;
        case kFree:
            return IsFree() != 0 ? kResultTrue : kResultFalse;
        case kMark:
            return IsMark() != 0 ? kResultTrue : kResultFalse;
        case kName:
            NextWord();
            // The silent lookup makes an unknown name a false answer instead of an error. The
            // cursor stays on the name, so the block steps over it next.
            return PeekKeywordIndex() >= 0 ? kResultTrue : kResultFalse;
        case kIf:
            return ExecuteIf();
        case kWhile:
            return ExecuteWhile();
        case kRepeat:
            return ExecuteRepeat();
        default:
            // PROCEDURE, FUNCTION, IS, ISNOT, ELSE, the closing words and END where no
            // structure or body expects them.
            ReportError(kErrorMisplacedWord);
            return kErrorMisplacedWord;
    }
}

inline int CInterpreter::ExecutePass(BlockPlan* plan, const char* start, const char* limit) {
    // Starts a plain plan without looking it up again on each pass. At the depth limit it falls
    // through to ExecuteBlock, which raises depth to the maximum and reports the error; testing
    // depth + 1 here keeps both paths refusing at the same level.
    if (plan != nullptr && plan->plain && depth + 1 < maximumDepth) {
        ++depth;
        return RunPlainBlock(*plan, start, cursor);
    }
    return direct ? CInterpreter::ExecuteBlock(start, limit, kBlockLow, kBlockHigh)
                  : ExecuteBlock(start, limit, kBlockLow, kBlockHigh);
}

// Starts on IF or WHILE and reads IS or ISNOT and one condition word. In WHILE ISNOT WALL DO,
// wanted is false, position is WALL and after is DO. With NAME FOO as the condition two words are
// taken, so after is the word behind FOO. after serves both as the limit of the condition and as
// the start of the body.
int CInterpreter::ReadCondition(Condition& condition) {
    NextWord();
    const int index = ReadKeywordIndex();
    if (index < 0) {
        return index;
    }
    if (index != kIs && index != kIsNot) {
        ReportError(kErrorMissingIs);
        return kErrorMissingIs;
    }
    condition.wanted = index == kIs ? kResultTrue : kResultFalse;
    NextWord();
    condition.position = cursor;
    if (PeekKeywordIndex() == kName) {
        NextWord();
    }
    NextWord();
    condition.after = cursor;
    return 0;
}

int CInterpreter::EvaluateCondition(const Condition& condition) {
    // Running the condition as a block lets a function stand there as well as a keyword; the limit
    // stops it before the body.
    return ExecuteBlock(condition.position, condition.after, kBlockLow, kBlockHigh);
}

int CInterpreter::ExecuteIf() {
    const char* end = nullptr;
    const char* elsePosition = nullptr;
    if (const int found = FindStructureEnd(cursor, &end, &elsePosition); found != 0) {
        return found;
    }
    Condition condition;
    if (const int read = ReadCondition(condition); read != 0) {
        return read;
    }
    const int value = EvaluateCondition(condition);
    if (value < 0) {
        return value;
    }
    int result = kResultNone;
    // A condition that gives neither true nor false differs from wanted under both IS and ISNOT,
    // so the ELSE branch runs if there is one.
    if (value == condition.wanted) {
        result =
            ExecuteBlock(condition.after, elsePosition ? elsePosition : end, kBlockLow, kBlockHigh);
    } else if (elsePosition != nullptr) {
        cursor = elsePosition;
        NextWord();
        result = ExecuteBlock(cursor, end, kBlockLow, kBlockHigh);
    }
    // The cursor rests on the closing word, where the block's plan expects it and from where the
    // block steps on.
    cursor = end;
    return result;
}

int CInterpreter::ExecuteWhile() {
    const char* end = nullptr;
    if (const int found = FindStructureEnd(cursor, &end, nullptr); found != 0) {
        return found;
    }
    Condition condition;
    if (const int read = ReadCondition(condition); read != 0) {
        return read;
    }
    // The condition and the body each run once a pass: both read from their plans.
    BlockPlan* const test = direct ? FindPlan(condition.position, condition.after, true) : nullptr;
    // The hold must come before the body's lookup: if both starts share a slot, that lookup would
    // otherwise rebuild the condition's plan under this loop. With the hold it returns null, and
    // the body goes through ExecuteBlock.
    const PlanHold holdTest(test);
    BlockPlan* const body = direct ? FindPlan(condition.after, end, true) : nullptr;
    const PlanHold holdBody(body);
    int value = direct ? ExecutePass(test, condition.position, condition.after)
                       : EvaluateCondition(condition);
    if (value < 0) {
        return value;
    }
    int result = kResultNone;
    while (value == condition.wanted) {
        const int pass = ExecutePass(body, condition.after, end);
        if (pass < 0) {
            return pass;
        }
        if (pass > 0) {
            result = pass;
        }
        // Each pass counts once on top of its words, so CountWord can also end a loop here,
        // between the body and the next test.
        if (!CountWord()) {
            return kStopAnswer;
        }
        value = direct ? ExecutePass(test, condition.position, condition.after)
                       : EvaluateCondition(condition);
    }
    cursor = end;
    // A condition that fails on a later pass is unequal to wanted and ends the loop like a normal
    // finish, so its negative value has to be told apart here.
    return value < 0 ? value : result;
}

int CInterpreter::ExecuteRepeat() {
    const char* end = nullptr;
    if (const int found = FindStructureEnd(cursor, &end, nullptr); found != 0) {
        return found;
    }
    NextWord();
    const int count = ReadCount();
    // ReadCount returns at least 1 or an error code, so the body runs at least once when the count
    // is good.
    if (count < 0) {
        return count;
    }
    NextWord();
    // In REPEAT 3 TIMES LEFT ENDREPEAT the body starts at TIMES, which does nothing when carried
    // out but is counted on each of the three passes.
    const char* const body = cursor;
    // With a single pass there is nothing to win by asking for a plan in advance; ExecuteBlock
    // then treats the body like any other block.
    BlockPlan* const plan = direct && count > 1 ? FindPlan(body, end, true) : nullptr;
    const PlanHold hold(plan);
    int result = kResultNone;
    for (int pass = 0; pass < count; ++pass) {
        const int passResult = ExecutePass(plan, body, end);
        if (passResult < 0) {
            return passResult;
        }
        if (passResult > 0) {
            result = passResult;
        }
        if (!CountWord()) {
            return kStopAnswer;
        }
    }
    cursor = end;
    return result;
}

// The text is not copied: the program pointer and the definitions' bodies point into it, so it
// must stay alive and unchanged for as long as the program may run.
int CInterpreter::LoadProgram(const char* text) {
    programText = text ? text : "";
    Reset();
    cursor = nullptr;
    structures.SetProgramText(programText);
    // Keywords come before the scan, which finds PROCEDURE and FUNCTION through the name list and
    // relies on the keywords being there to refuse definitions that reuse their names.
    RegisterKeywords();
    return ScanDefinitions();
}
