#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "lang/names.h"

// What a word read ahead does when it is carried out as a statement, decided once from its entry.
enum class PlannedAction : std::uint8_t {
    kRequest,    // one host request whose answer is not looked at
    kCondition,  // one host request whose answer gives true or false
    kTrue,
    kFalse,
    kNothing,    // BEGIN, THEN, DO, TIMES
    kEnd,        // the block ends once the word is counted
    kCall,       // a definition: its body runs as a block
    kStatement,  // everything else: the interpreter's statement
};

struct PlannedWord {
    const char* at;  // the word's start, where the cursor stands while the word is carried out
    // Where the statement leaves the cursor when it goes as planned: on the word itself, on the
    // closing word of its structure, on NAME's word; null when that is not known.
    const char* after;
    const NameEntry* entry;
    int code;  // the host request of kRequest and kCondition
    PlannedAction action;
};

// The statements of one block read ahead, in the order the block reads them as long as each
// statement leaves the cursor where `after` says: the next one starts at the word after that.
struct BlockPlan {
    std::vector<PlannedWord> words;
    // No word follows the last one: the text or the block's limit comes next.
    bool endsAfterLast = false;
    // Every word leaves the cursor on itself and the block ends after the last (the end of the
    // text or of the block comes next, or the last is END): the plan alone carries it out.
    bool plain = false;
    // Blocks and loops using this plan now; a plan in use is never dropped or rebuilt.
    int running = 0;
};

// Remembers the plans of the blocks of the texts being run, so that a loop's body, a condition
// or a definition run again reads and looks up none of its words. A block gets a plan the
// second time it starts: most blocks of a long text run once. Forgotten as a whole whenever the
// names or the texts may have changed.
class BlockPlans {
  public:
    // A plan holds at most this many words; the block goes on word by word after them.
    static constexpr std::size_t kMaxWords = 256;

    // The plan of the block from `start` up to `limit` (null: none), filled by `build` when it
    // is new; null the first time the block starts unless `runsAgain` says it will start again,
    // and null while a running block of another start holds the slot.
    template <typename Build>
    BlockPlan* Find(const char* start, const char* limit, bool runsAgain, Build&& build) {
        // Made on first use: an interpreter that only loads a program needs none.
        if (slots_ == nullptr) {
            slots_.reset(new (std::nothrow) Slot[kSlots]);
            if (slots_ == nullptr) {
                return nullptr;
            }
        }
        Slot& slot = slots_[SlotOf(start)];
        if (slot.start != start || slot.limit != limit || slot.generation != generation_) {
            if (slot.plan.running != 0) {
                return nullptr;
            }
            slot.start = start;
            slot.limit = limit;
            slot.generation = generation_;
            slot.built = false;
            slot.plan.words.clear();
            slot.plan.endsAfterLast = false;
            slot.plan.plain = false;
            if (!runsAgain) {
                return nullptr;
            }
        }
        if (!slot.built) {
            build(slot.plan);
            slot.built = true;
        }
        return &slot.plan;
    }

    void Forget() { ++generation_; }

  private:
    static constexpr std::size_t kSlotBits = 8;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;

    struct Slot {
        const char* start = nullptr;
        const char* limit = nullptr;
        // 0 is never current, so an untouched slot matches no block.
        std::uint64_t generation = 0;
        bool built = false;
        BlockPlan plan;
    };

    static std::size_t SlotOf(const char* start) {
        const auto bits = reinterpret_cast<std::uintptr_t>(start);
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    }

    std::unique_ptr<Slot[]> slots_;
    std::uint64_t generation_ = 1;
};
