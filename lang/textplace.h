#pragma once

#include <cstddef>

// Where a position lies in a terminated text, as an editor shows it: lines and byte columns
// counted from 1; CR LF, a lone CR and a lone LF each end a line, and a leading byte-order mark
// takes no column.
struct TextPlace {
    std::size_t line = 1;
    std::size_t column = 1;
};

// The position must lie inside the text, its terminator included.
TextPlace PlaceInText(const char* text, const char* position);

// Whether the position lies in the text, from its first byte up to and including its terminator.
bool PositionInText(const char* text, const char* position);
