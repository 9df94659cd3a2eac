#pragma once

#include <cstdint>
#include <memory>

#include "lang/names.h"

// Remembers, for word starts of the texts being run, the name entry of the word and where the
// next word starts, so that loops do not scan and look up the same words again. Forgotten as a
// whole (in constant time) whenever the names or the texts may have changed.
class WordCache {
  public:
    struct Word {
        const NameEntry* entry;
        const char* next;
    };

    WordCache() : slots_(std::make_unique<Slot[]>(kSlots)) {}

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

    std::unique_ptr<Slot[]> slots_;
    std::uint64_t generation_ = 1;
};
