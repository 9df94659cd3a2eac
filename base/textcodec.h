#pragma once

#include <QString>
#include <string>
#include <string_view>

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
