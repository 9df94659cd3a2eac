/*
 * Keeps the interpreter's names in insertion order and finds them by open addressing in a separate
 * table of slots. Matching, hashing and storing all use the same cut to 31 bytes and fold ASCII
 * case, so two names that match also start probing at the same slot. Append makes room in the
 * slots before the entry goes in, and Find relies on the free slots this leaves.
 */
#include "lang/names.h"

#include <algorithm>

#include "base/asciicase.h"
#include "lang/scanner.h"

namespace {

std::string_view Cut(std::string_view name) {
    return name.substr(0, kMaxWordLength);
}

std::uint32_t FoldedHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(FoldAscii(c))) * 16777619u;
    }
    return hash;
}

}  // namespace

bool NamesMatch(std::string_view a, std::string_view b) {
    return EqualIgnoringAsciiCase(Cut(a), Cut(b));
}

const NameEntry* NameTable::Find(std::string_view name) const {
    if (slots_.empty()) {
        return nullptr;
    }
    name = Cut(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = FoldedHash(name) & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = slots_[i];
        if (slot == 0) {
            return nullptr;
        }
        const NameEntry& entry = entries_[slot - 1];
        if (NamesMatch(entry.name, name)) {
            return &entry;
        }
    }
}

const NameEntry& NameTable::Append(std::string_view name, int kind, const char* body) {
    // At most half of the slots are ever taken: with 64 slots the 33rd entry asks for 66, and the
    // table doubles first. Find's probe ends only at a match or a free slot, so one must always
    // exist.
    if ((entries_.size() + 1) * 2 > slots_.size()) {
        Grow();
    }
    NameEntry entry;
    entry.name = std::string(Cut(name));
    entry.index = entries_.empty() ? 0 : entries_.back().index + 1;
    entry.kind = kind;
    entry.body = body;
    entries_.push_back(std::move(entry));
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = FoldedHash(entries_.back().name) & mask;
    while (slots_[i] != 0) {
        i = (i + 1) & mask;
    }
    slots_[i] = static_cast<std::uint32_t>(entries_.size());
    return entries_.back();
}

void NameTable::Clear() {
    entries_.clear();
    slots_.clear();
}

void NameTable::Grow() {
    // Sizes start at 64 and double, so they stay powers of two, as the masks need.
    std::vector<std::uint32_t> slots(std::max<std::size_t>(64, slots_.size() * 2), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t n = 0; n < entries_.size(); ++n) {
        std::size_t i = FoldedHash(entries_[n].name) & mask;
        while (slots[i] != 0) {
            i = (i + 1) & mask;
        }
        slots[i] = static_cast<std::uint32_t>(n + 1);
    }
    slots_.swap(slots);
}
