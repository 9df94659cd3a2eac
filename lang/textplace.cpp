/*
 * Turns a pointer into a terminated text into a line and column by walking from the text's start,
 * and tells whether a pointer lies in the text at all.
 */
#include "lang/textplace.h"

#include <cstring>
#include <functional>
#include <string_view>

#include "base/textcodec.h"

TextPlace PlaceInText(const char* text, const char* position) {
    const std::string_view all(text);
    const auto end = static_cast<std::size_t>(position - text);
    TextPlace place;
    for (std::size_t i = ByteOrderMarkLength(all); i < end;) {
        if (const std::size_t lineEnd = LineEndLength(all, i); lineEnd != 0) {
            ++place.line;
            place.column = 1;
            i += lineEnd;
        } else {
            ++place.column;
            ++i;
        }
    }
    return place;
}

bool PositionInText(const char* text, const char* position) {
    // std::less_equal orders even pointers into unrelated texts, where a plain <= promises no
    // consistent result.
    const std::less_equal<const char*> notAfter;
    return text != nullptr && position != nullptr && notAfter(text, position) &&
           notAfter(position, text + std::strlen(text));
}
