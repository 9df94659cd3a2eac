/*
 * Pins down how raw bytes become the QString that is shown and how that text becomes bytes again,
 * in UTF-8 and Windows-1250. The round-trip tests decode, encode the result with the encoding that
 * was found and expect the very same bytes. The others fix the UTF-8 check, the handling of
 * characters an encoding lacks, and the helpers that work on offsets in the undecoded bytes.
 */
#include "base/textcodec.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

TEST(TextCodec, Windows1250RoundTripKeepsEveryByte) {
    // "Robik lép ő ű" in Windows-1250: ő is 0xF5, ű is 0xFB, é is 0xE9.
    const std::string bytes = "Robik l\xE9p \xF5 \xFB";
    // 0xE9 opens a three-byte sequence in UTF-8, but a plain p follows it, so the bytes cannot be
    // UTF-8 and the other encoding must be chosen.
    const DecodedText decoded = DecodeForWidget(bytes);
    EXPECT_EQ(decoded.encoding, TextEncoding::Windows1250);
    EXPECT_EQ(decoded.text, QString::fromUtf8("Robik lép ő ű"));
    EXPECT_EQ(EncodeAs(decoded.text, decoded.encoding), bytes);
}

TEST(TextCodec, AllHighBytesSurviveWindows1250) {
    // A few of these bytes, 0x81 and 0x90 among them, have no character assigned in Windows-1250.
    // Each must still decode to something that encodes back to itself, so one shared replacement
    // character would not do.
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(EncodeAs(DecodeAs(bytes, TextEncoding::Windows1250), TextEncoding::Windows1250),
              bytes);
}

TEST(TextCodec, ValidUtf8StaysUtf8) {
    const std::string bytes = "Robik l\xC3\xA9p \xC5\x91";
    const DecodedText decoded = DecodeForWidget(bytes);
    EXPECT_EQ(decoded.encoding, TextEncoding::Utf8);
    EXPECT_EQ(decoded.text, QString::fromUtf8("Robik lép ő"));
    EXPECT_EQ(EncodeAs(decoded.text, decoded.encoding), bytes);
}

TEST(TextCodec, Utf8ByteOrderMarkSurvives) {
    const std::string bytes = "\xEF\xBB\xBFPARANCS l\xC3\xA9p\r\n";
    const DecodedText decoded = DecodeForWidget(bytes);
    EXPECT_EQ(decoded.encoding, TextEncoding::Utf8);
    // EncodeAs is given only the text and the encoding, so the mark can come back only if decoding
    // left it in the text.
    EXPECT_EQ(EncodeAs(decoded.text, decoded.encoding), bytes);
}

TEST(TextCodec, Utf8Validation) {
    struct Case {
        const char* bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"abc", true},
        {"\xC3\xA9", true},
        {"\xC3", false},
        {"\xE9", false},
        {"\xC0\x80", false},          // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xF0\x9F\x98\x80", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
    }
}

TEST(TextCodec, UnencodableBecomesQuestionMark) {
    // The character gives one question mark, not one for each of its three UTF-8 bytes.
    EXPECT_EQ(EncodeAs(QString::fromUtf8("a\u4E2Db"), TextEncoding::Windows1250), "a?b");
}

TEST(TextCodec, KeepingEveryCharacterLeavesDifferentWordsDifferent) {
    struct Case {
        const char* text;
        TextEncoding encoding;
        std::string bytes;
    };
    // A character that Windows-1250 lacks is written as its UTF-8 bytes, so the words with U+4E2D
    // and U+6587 stay different where a question mark would make them equal. The literals are
    // split before b because b is a hex digit and would be taken into the escape.
    const Case cases[] = {
        {"L\u00C9PJ", TextEncoding::Windows1250, "L\xC9PJ"},
        {"L\u00C9PJ", TextEncoding::Utf8, "L\xC3\x89PJ"},
        {"why?", TextEncoding::Windows1250, "why?"},
        {"a\u4E2Db", TextEncoding::Windows1250,
         "a\xE4\xB8\xAD"
         "b"},
        {"a\u6587b", TextEncoding::Windows1250,
         "a\xE6\x96\x87"
         "b"},
        {"\U0001F600", TextEncoding::Windows1250, "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeKeepingEveryCharacter(QString::fromUtf8(c.text), c.encoding), c.bytes)
            << c.text;
    }
}

TEST(TextCodec, LineEndsAreCrLfLoneCrOrLoneLf) {
    struct Case {
        const char* text;
        std::size_t at;
        std::size_t length;
    };
    // LF followed by CR is two line ends, hence a length of 1 at both offsets 1 and 2. An offset
    // equal to the text's size is allowed and gives 0.
    const Case cases[] = {
        {"a\nb", 1, 1}, {"a\r\nb", 1, 2}, {"a\rb", 1, 1}, {"a\n\rb", 1, 1}, {"a\n\rb", 2, 1},
        {"a\r", 1, 1},  {"ab", 0, 0},     {"a\tb", 1, 0}, {"a\n", 2, 0},    {"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineEndLength(c.text, c.at), c.length) << c.text << " at " << c.at;
    }
}

TEST(TextCodec, ByteOrderMarkAtTheStartOnly) {
    EXPECT_EQ(ByteOrderMarkLength("\xEF\xBB\xBFSTEP"), 3u);
    EXPECT_EQ(ByteOrderMarkLength("\xEF\xBB"), 0u);
    EXPECT_EQ(ByteOrderMarkLength("STEP\xEF\xBB\xBF"), 0u);
    EXPECT_EQ(ByteOrderMarkLength(""), 0u);
}

TEST(TextCodec, ShownPositionsCountCharactersAndOneCharacterPerLineEnd) {
    struct Case {
        std::string_view text;
        TextEncoding encoding;
        std::vector<int> positions;  // for every byte offset and the end, worked out by hand
    };
    using enum TextEncoding;
    const Case cases[] = {
        {"", Utf8, {0}},
        {"A\r\nB", Utf8, {0, 1, 1, 2, 3}},
        {"A\rB\nC", Utf8, {0, 1, 2, 3, 4, 5}},
        {"\n\r\n\r", Utf8, {0, 1, 1, 2, 3}},
        // An offset inside a character stands before it.
        {"\xC3\x89L\r\nx", Utf8, {0, 0, 1, 2, 2, 3, 4}},
        {"\xE2\x82\xAC\r", Utf8, {0, 0, 0, 1, 2}},
        // Beyond the BMP a character takes two UTF-16 units.
        {"\xF0\x9F\x98\x80!", Utf8, {0, 0, 0, 0, 2, 3}},
        // The byte-order mark is decoded as a character of its own.
        {"\xEF\xBB\xBF\xC3\xA1\n", Utf8, {0, 0, 0, 1, 1, 2, 3}},
        {"\xC9L\r\n\xE1", Windows1250, {0, 1, 2, 2, 3, 4}},
        {"\x8A\r\xF0\x9F", Windows1250, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        const std::vector<int> positions = ShownPositions(c.text, c.encoding);
        EXPECT_EQ(positions, c.positions) << c.text;
        QString shown = DecodeAs(c.text, c.encoding);
        // CR LF must be replaced first; otherwise its CR would become a line end of its own and
        // the pair would count as two.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        EXPECT_EQ(positions.back(), shown.size()) << c.text;
    }
}

}  // namespace
