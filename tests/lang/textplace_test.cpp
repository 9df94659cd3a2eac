/*
 * Checks that PlaceInText turns a pointer into a text into a line and a column, both counted from
 * 1.
 */
#include "lang/textplace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextPlace, EveryKindOfLineEndCountsOnceAndAByteOrderMarkTakesNoColumn) {
    // '@' marks the position.
    struct Case {
        const char* name;
        std::string text;
        std::size_t line;
        std::size_t column;
    };
    const std::vector<Case> cases = {
        {"Start", "@STEP", 1, 1},
        {"FirstLine", "STEP @foo", 1, 6},
        {"Lf", "a\nb\n  @foo", 3, 3},
        {"CrLf", "a\r\nb\r\n  @foo", 3, 3},
        {"LoneCr", "a\rb\r  @foo", 3, 3},
        {"LfThenCrAreTwo", "a\n\r@foo", 3, 1},
        {"CrThenCrLfAreTwo", "a\r\r\n@foo", 3, 1},
        {"Terminator", "a\rb@", 2, 2},
        {"ByteOrderMark", "\xEF\xBB\xBF@PROCEDURE", 1, 1},
        {"ByteOrderMarkFirstLine", "\xEF\xBB\xBFPROCEDURE @go", 1, 11},
        {"ByteOrderMarkLaterLine", "\xEF\xBB\xBFPROCEDURE\r@go", 2, 1},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        const std::size_t mark = text.find('@');
        // After the erase, `mark` is the index of the byte that followed the marker; in the
        // Terminator case that is the closing null of c_str().
        text.erase(mark, 1);
        const TextPlace place = PlaceInText(text.c_str(), text.c_str() + mark);
        EXPECT_EQ(place.line, c.line) << c.name;
        EXPECT_EQ(place.column, c.column) << c.name;
    }
}

}  // namespace
