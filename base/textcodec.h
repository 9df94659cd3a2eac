#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Program texts, names and files are bytes. Where they meet a widget they are decoded here and
// encoded back with the same encoding, so an edit changes no byte the learner did not change.
enum class TextEncoding { Utf8, Windows1250 };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

bool IsValidUtf8(std::string_view bytes);

// UTF-8 when the bytes are valid UTF-8, otherwise Windows-1250.
DecodedText DecodeForWidget(std::string_view bytes);

QString DecodeAs(std::string_view bytes, TextEncoding encoding);

// Characters Windows-1250 cannot hold become '?'.
std::string EncodeAs(const QString& text, TextEncoding encoding);

// For names that must keep matching: a character Windows-1250 cannot hold keeps its UTF-8 bytes
// instead of becoming '?', so two different spellings never turn into the same word.
std::string EncodeKeepingEveryCharacter(const QString& text, TextEncoding encoding);

// The UTF-8 encoding when every text is valid UTF-8, otherwise Windows-1250.
template <typename Texts>
TextEncoding EncodingOfAll(const Texts& texts) {
    for (const auto& text : texts) {
        if (!IsValidUtf8(text)) {
            return TextEncoding::Windows1250;
        }
    }
    return TextEncoding::Utf8;
}

bool IsAscii(std::string_view bytes);

// 3 when the bytes start with a UTF-8 byte-order mark, else 0.
std::size_t ByteOrderMarkLength(std::string_view bytes);

// A line ends with CR LF, a lone CR or a lone LF: the length of the line end that starts at `at`
// (2, 1), or 0 when none does. Every line counter uses this, so old Mac files count lines too.
std::size_t LineEndLength(std::string_view text, std::size_t at);

// Where each byte offset of `bytes`, decoded as `encoding`, stands in the decoded text that shows
// each line end (CR LF, CR or LF) as one character: one entry per offset and one for the end. An
// offset inside a character or a line end stands before it.
std::vector<int> ShownPositions(std::string_view bytes, TextEncoding encoding);
