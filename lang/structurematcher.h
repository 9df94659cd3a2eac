#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "lang/names.h"
#include "lang/scanner.h"

// Where a structure's opening word finds its closing word and, for IF, its ELSE.
struct StructureMatch {
    const char* end = nullptr;  // null: no closing word after the opening word
    const char* elsePosition = nullptr;
};

// Remembers the closing and ELSE positions of every opening word of a text, found in one pass
// the first time a structure of that text is matched. The answers equal a forward scan from
// the opening word: only words of the same kind change the level, and the last ELSE at level
// one counts. Valid while the texts and the keywords of the name table stay as they were.
class StructureMatcher {
  public:
    void Clear();
    // Keeps the texts but matches them again on next use: the names changed.
    void Forget();
    void SetProgramText(const char* text);
    // The text of the outermost block; replaces the previous command text.
    void SetCommandText(const char* text);

    // nullopt when the position is no opening word of a known text (or the pass could not get
    // its memory): the caller scans for itself.
    std::optional<StructureMatch> Find(const char* opening, const NameTable& names,
                                       const SeparatorSet& separators);

  private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    struct Opening {
        std::uint32_t position;
        std::uint32_t end;
        std::uint32_t elsePosition;
    };
    struct Text {
        const char* begin = nullptr;
        std::size_t length = 0;
        bool matched = false;
        bool usable = true;
        std::vector<Opening> openings;  // sorted by position
    };

    void Set(Text& text, const char* begin);
    bool Match(Text& text, const NameTable& names, const SeparatorSet& separators);

    Text program_;
    Text command_;
};
