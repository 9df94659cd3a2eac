/*
 * Converts file bytes to QString text and back, in UTF-8 or Windows-1250, and maps byte offsets to
 * positions in the shown text. DecodeForWidget picks the encoding by testing the whole input as
 * UTF-8 and returns it beside the text, so the same choice can be passed on to the encoders and to
 * ShownPositions. Both Windows-1250 directions use one table: decoding indexes it by byte minus
 * 0x80, encoding searches it. The functions share no mutable state.
 */
#include "textcodec.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Windows-1250 for 0x80..0xFF; the five unassigned bytes map to the C1 controls of the same
// number, as the platform's own conversion does, so every byte survives a round trip.
constexpr std::array<char16_t, 128> kWindows1250High = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The table index plus 0x80 is the byte: U+0151 stands at index 117, which gives 0xF5. A '?' comes
// back both for a real question mark and for a character the table lacks, so a caller that cares
// must compare with its input.
char EncodeWindows1250(char16_t c) {
    if (c < 0x80) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < kWindows1250High.size(); ++i) {
        if (kWindows1250High[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            // Leads 0xC0 and 0xC1 could only begin overlong forms of ASCII. They are refused by
            // this range, so the overlong test below needs no two-byte case.
            extra = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        // The sequence needs extra + 1 bytes. A lone 0xC3 at the end leaves 1 byte with extra 1
        // and fails here, before the loop could read past the view.
        if (n - i <= extra) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: C5 91 starts as 5 and becomes 0x151.
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

QString DecodeAs(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        // fromUtf8 would drop a leading byte-order mark, and saving would then lose its bytes.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char ch : bytes) {
        // Plain char may be signed, and a negative value would miss the ASCII branch and spoil the
        // table index.
        const auto b = static_cast<unsigned char>(ch);
        text.append(b < 0x80 ? QChar(b) : QChar(kWindows1250High[b - 0x80]));
    }
    return text;
}

// Empty and pure ASCII input passes the test and so counts as UTF-8. Windows-1250 is the fallback
// for bytes that break the UTF-8 rules anywhere.
DecodedText DecodeForWidget(std::string_view bytes) {
    const TextEncoding encoding =
        IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1250;
    return {DecodeAs(bytes, encoding), encoding};
}

// With Windows-1250, each UTF-16 unit gives exactly one byte, so a surrogate pair outside the
// table becomes two question marks.
std::string EncodeAs(const QString& text, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        return text.toUtf8().toStdString();
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        bytes.push_back(EncodeWindows1250(c.unicode()));
    }
    return bytes;
}

// Characters missing from Windows-1250 are written as their UTF-8 bytes among the single-byte
// ones: U+03B1 becomes CE B1.
std::string EncodeKeepingEveryCharacter(const QString& text, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        return text.toUtf8().toStdString();
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char encoded = EncodeWindows1250(c);
        if (encoded != '?' || c == u'?') {
            bytes.push_back(encoded);
            continue;
        }
        // A surrogate pair is one character.
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        bytes += text.mid(i, length).toUtf8().toStdString();
        // The loop's own increment steps over the last unit, so only a pair needs one more here.
        i += length - 1;
    }
    return bytes;
}

bool IsAscii(std::string_view bytes) {
    for (const char ch : bytes) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            return false;
        }
    }
    return true;
}

std::size_t ByteOrderMarkLength(std::string_view bytes) {
    return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

// Zero means no line end starts here, or `at` is past the text. CR LF counts as one end of length
// 2, but asking at its LF gives 1, so a scan must step over the whole length.
std::size_t LineEndLength(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return 0;
    }
    if (text[at] == '\r') {
        return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    }
    return text[at] == '\n' ? 1 : 0;
}

// Every byte of a character or line end gets the position where that unit starts, and one extra
// entry stands for the end of the text. In UTF-8, the bytes 61 0D 0A C5 91 give 0, 1, 1, 2, 2, 3.
std::vector<int> ShownPositions(std::string_view bytes, TextEncoding encoding) {
    std::vector<int> positions(bytes.size() + 1);
    int position = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = LineEndLength(bytes, i);
        int units = 1;
        if (length == 0 && encoding == TextEncoding::Utf8) {
            const auto lead = static_cast<unsigned char>(bytes[i]);
            // The length comes from the lead byte alone, so the positions are right only for bytes
            // already known to be valid UTF-8.
            length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            units = length == 4 ? 2 : 1;  // beyond the BMP a character takes two UTF-16 units
        }
        // An ordinary Windows-1250 byte still has length 0 here; without this the loop would never
        // advance.
        length = std::max<std::size_t>(length, 1);
        // Keeps the fill inside the vector when a lead byte promises more bytes than remain.
        const std::size_t end = std::min(i + length, bytes.size());
        std::fill(positions.begin() + static_cast<std::ptrdiff_t>(i),
                  positions.begin() + static_cast<std::ptrdiff_t>(end), position);
        position += units;
        i = end;
    }
    positions.back() = position;
    return positions;
}
