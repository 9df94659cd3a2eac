#pragma once

#include <cstdint>
#include <memory>

#include "lang/names.h"

// Remembers, for word starts of the texts being run, the name entry of the word and where the
// next word starts, so that loops do not scan and look up the same words again. Forgotten as a
// whole (in constant time) whenever the names or the texts may have changed. The slots of the
// last cache a thread let go are kept for its next one, so that runs one after another on a
// thread, as a class check's cases, do not clear them each time.
class WordCache {
  public:
    struct Word {
        const NameEntry* entry;
        const char* next;
    };

    WordCache() {
        Spare& spare = ThreadSpare();
        if (spare.cells != nullptr) {
            slots_ = std::move(spare.cells);
            generation_ = spare.generation;
            Forget();
        } else {
            slots_ = std::make_unique<Slot[]>(kSlots);
        }
    }
    ~WordCache() {
        Spare& spare = ThreadSpare();
        if (slots_ != nullptr && spare.cells == nullptr) {
            spare.cells = std::move(slots_);
            spare.generation = generation_;
        }
    }
    WordCache(const WordCache&) = delete;
    WordCache& operator=(const WordCache&) = delete;

    const Word* Find(const char* position) const {
        const Slot& slot = slots_[SlotOf(position)];
        return slot.position == position && slot.generation == generation_ ? &slot.word : nullptr;
    }

    void Store(const char* position, const NameEntry* entry, const char* next) {
        Slot& slot = slots_[SlotOf(position)];
        slot.position = position;
        slot.generation = generation_;
        slot.word = {entry, next};
    }

    void Forget() {
        if (++generation_ == 0) {
            for (std::size_t i = 0; i < kSlots; ++i) {
                slots_[i] = Slot{};
            }
            generation_ = 1;
        }
    }

  private:
    static constexpr std::size_t kSlotBits = 12;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;

    struct Slot {
        const char* position = nullptr;
        std::uint64_t generation = 0;
        Word word{nullptr, nullptr};
    };

    static std::size_t SlotOf(const char* position) {
        const auto bits = reinterpret_cast<std::uintptr_t>(position);
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    }

    // Slots no cache of this thread holds, and the last generation they were used with.
    struct Spare {
        std::unique_ptr<Slot[]> cells;
        std::uint64_t generation = 1;
    };
    static Spare& ThreadSpare() {
        thread_local Spare spare;
        return spare;
    }

    std::unique_ptr<Slot[]> slots_;
    std::uint64_t generation_ = 1;
};
