#include "lang/textplace.h"

#include <cstring>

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
    return text != nullptr && position != nullptr && position >= text &&
           position <= text + std::strlen(text);
}
