#include "lang/textplace.h"

#include <cstring>
#include <functional>

TextPlace PlaceInText(const char* text, const char* position) {
    TextPlace place;
    for (const char* p = text; p < position; ++p) {
        if (*p == '\n') {
            ++place.line;
            place.column = 1;
        } else {
            ++place.column;
        }
    }
    return place;
}

bool PositionInText(const char* text, const char* position) {
    const std::less_equal<const char*> notAfter;
    return text != nullptr && position != nullptr && notAfter(text, position) &&
           notAfter(position, text + std::strlen(text));
}
