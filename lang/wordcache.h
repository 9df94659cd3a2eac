#pragma once

#include <cstdint>
#include <memory>

#include "lang/names.h"

// Remembers, for word starts of the texts being run, the name entry of the word and where the
// next word starts, so that loops do not scan and look up the same words again. Forgotten as a
// whole (in constant time) whenever the names or the texts may have changed.
class WordCache {
    struct Slot;

  public:
    struct Word {
        const NameEntry* entry;
        const char* next;
    };

    // While one lives on a thread, each cache made there takes over the slots the one before
    // let go instead of clearing slots of its own, as a class check's cases run one after
    // another on a thread.
    class Reuse {
      public:
        Reuse() : outer_(current_) { current_ = this; }
        ~Reuse() { current_ = outer_; }
        Reuse(const Reuse&) = delete;
        Reuse& operator=(const Reuse&) = delete;

      private:
        friend class WordCache;
        std::unique_ptr<Slot[]> slots_;
        std::uint64_t generation_ = 1;
        Reuse* outer_;
        // A plain pointer: a thread's value that needs no destructor needs no memory to end.
        static inline thread_local Reuse* current_ = nullptr;
    };

    WordCache() {
        if (Reuse* const reuse = Reuse::current_; reuse != nullptr && reuse->slots_ != nullptr) {
            slots_ = std::move(reuse->slots_);
            generation_ = reuse->generation_;
            Forget();
        } else {
            slots_ = std::make_unique<Slot[]>(kSlots);
        }
    }
    ~WordCache() {
        if (Reuse* const reuse = Reuse::current_; reuse != nullptr && reuse->slots_ == nullptr) {
            reuse->slots_ = std::move(slots_);
            reuse->generation_ = generation_;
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

    std::unique_ptr<Slot[]> slots_;
    std::uint64_t generation_ = 1;
};
