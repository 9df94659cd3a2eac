#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Kinds of name entries; only whether the keyword bit (weight 4) is set changes behaviour.
enum NameKind : int {
    kKindKeyword = 4,
    kKindCommand = 9,
    kKindCondition = 10,
};

struct NameEntry {
    std::string name;  // at most 31 bytes
    int index = 0;     // position in the table; keywords hold their KeywordIndex
    int kind = kKindKeyword;
    const char* body = nullptr;  // user commands and conditions: the word after the name

    bool IsKeyword() const { return (kind & kKindKeyword) != 0; }
};

// Equal byte for byte over the first 31 bytes, A-Z and a-z without regard to case.
bool NamesMatch(std::string_view a, std::string_view b);

// The interpreter's names in insertion order, found through a hash of their folded first
// 31 bytes. Entries keep their addresses while the table grows.
class NameTable {
  public:
    // The matching entry, or null.
    const NameEntry* Find(std::string_view name) const;

    // Appends an entry whose name is cut to 31 bytes; its index follows the last entry's.
    // The caller checks for a matching name first. Throws std::bad_alloc when memory runs out.
    const NameEntry& Append(std::string_view name, int kind, const char* body);

    void Clear();
    std::size_t Size() const { return entries_.size(); }
    const NameEntry& operator[](std::size_t i) const { return entries_[i]; }

  private:
    void Grow();

    std::deque<NameEntry> entries_;
    // Open addressing over entry numbers + 1; 0 marks a free slot.
    std::vector<std::uint32_t> slots_;
};
