/*
 * Keeps a program's raw bytes beside its decoded text and converts positions and edits between the
 * two. The constructor settles the encoding and walks the decoded text once, moving a byte counter
 * and the shown text forward together to fill a table with one entry per shown line. The position
 * lookups and Encode rest on that table, which has at least one entry and rises in both bytes and
 * shown positions. Encode leaves the object as it was: it compares the edited text with the
 * original and returns new bytes.
 */
#include "editor/programtext.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The bytes one UTF-16 unit takes in UTF-8; a low surrogate's bytes were counted with its high one.
std::size_t Utf8Length(char16_t unit) {
    if (unit < 0x80) {
        return 1;
    }
    if (unit < 0x800) {
        return 2;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        // The high surrogate carries all four bytes of its pair, so a sum that stops between the
        // two halves already includes the whole character.
        return 4;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        return 0;
    }
    return 3;
}

// Characters after which the editor control starts a new line; "\r\n" is handled as one.
bool EndsLine(char16_t unit) {
    return unit == u'\n' || unit == u'\r' || unit == 0x2029 || unit == 0xFDD0 || unit == 0xFDD1;
}

}  // namespace

ProgramText::ProgramText(std::string bytes) : bytes_(std::move(bytes)) {
    const std::string_view all(bytes_);
    // Bytes that are not valid UTF-8 are read as Windows-1250, where one byte gives one UTF-16
    // unit; the offset arithmetic in this class relies on that.
    encoding_ = IsValidUtf8(all) ? TextEncoding::Utf8 : TextEncoding::Windows1250;
    if (encoding_ == TextEncoding::Utf8 && all.starts_with(kUtf8Bom)) {
        bomLength_ = kUtf8Bom.size();
    }
    const QString decoded = DecodeAs(all.substr(bomLength_), encoding_);
    shown_.reserve(decoded.size());

    std::array<std::size_t, 3> endCounts{};  // "\r\n", "\n", "\r"
    std::size_t byte = bomLength_;
    // Byte offsets count from the start of bytes_, mark included. Without a mark, "a\r\nb" gives
    // the lines {0, 1, 3, 0, 1} and {3, 4, 4, 2, 1}.
    Line line{byte, byte, byte, 0, 0};
    const qsizetype n = decoded.size();
    const auto* units = reinterpret_cast<const char16_t*>(decoded.constData());
    for (qsizetype i = 0; i < n; ++i) {
        // The line's content goes over in one piece.
        const qsizetype begin = i;
        if (encoding_ == TextEncoding::Utf8) {
            for (; i < n && !EndsLine(units[i]); ++i) {
                byte += Utf8Length(units[i]);
            }
        } else {
            for (; i < n && !EndsLine(units[i]); ++i) {
            }
            byte += static_cast<std::size_t>(i - begin);
        }
        shown_.append(QStringView(units + begin, i - begin));
        if (i == n) {
            break;
        }
        const char16_t unit = units[i];
        const std::size_t length = encoding_ == TextEncoding::Utf8 ? Utf8Length(unit) : 1;
        // The content's end must be noted before byte moves over the line end, and the shown
        // length before '\n' is appended.
        line.byteEnd = byte;
        line.shownLength = static_cast<int>(shown_.size()) - line.shownBegin;
        byte += length;
        if (unit == u'\r' && i + 1 < n && decoded[i + 1] == u'\n') {
            ++i;
            ++byte;
            ++endCounts[0];
        } else if (unit == u'\n') {
            ++endCounts[1];
        } else if (unit == u'\r') {
            ++endCounts[2];
        }
        // A line ended by U+2029, U+FDD0 or U+FDD1 arrives here uncounted, yet its bytes still lie
        // between byteEnd and lineEnd, so Encode can restore them.
        line.lineEnd = byte;
        lines_.push_back(line);
        shown_.append(u'\n');
        line = Line{byte, byte, byte, static_cast<int>(shown_.size()), 0};
    }
    // The last line has an empty line end. A text that ends in a line end, or is empty, gets an
    // empty last line here.
    line.byteEnd = line.lineEnd = byte;
    line.shownLength = static_cast<int>(shown_.size()) - line.shownBegin;
    lines_.push_back(line);

    // Ties go to the Windows line end, the rule for these programs.
    if (endCounts[1] > endCounts[0] && endCounts[1] >= endCounts[2]) {
        usualLineEnd_ = "\n";
    } else if (endCounts[2] > endCounts[0] && endCounts[2] > endCounts[1]) {
        usualLineEnd_ = "\r";
    }
}

std::size_t ProgramText::LineOfPosition(int position) const {
    const auto it = std::upper_bound(lines_.begin(), lines_.end(), position,
                                     [](int p, const Line& line) { return p < line.shownBegin; });
    return it == lines_.begin() ? 0 : static_cast<std::size_t>(it - lines_.begin() - 1);
}

int ProgramText::EditorPosition(std::size_t byteOffset) const {
    if (byteOffset <= bomLength_) {
        return 0;
    }
    // Asked once per opening at a run error: the table is made then, not kept beside the text.
    const std::string_view text = std::string_view(bytes_).substr(bomLength_);
    // The table is indexed by bytes after the mark; an offset past the end is cut to the entry for
    // the end of the text.
    return ShownPositions(text, encoding_)[std::min(byteOffset, bytes_.size()) - bomLength_];
}

std::size_t ProgramText::ByteOffset(int editorPosition) const {
    if (editorPosition <= 0) {
        return lines_.front().byteBegin;
    }
    const Line& line = lines_[LineOfPosition(editorPosition)];
    const int column = std::min(editorPosition - line.shownBegin, line.shownLength);
    // A position at or past the end of the content maps to the start of the line end, so it never
    // falls between '\r' and '\n'.
    if (column >= line.shownLength) {
        return line.byteEnd;
    }
    if (encoding_ == TextEncoding::Windows1250) {
        return line.byteBegin + static_cast<std::size_t>(column);
    }
    std::size_t bytes = 0;
    for (const QChar c : ShownLine(line).first(column)) {
        bytes += Utf8Length(c.unicode());
    }
    return line.byteBegin + bytes;
}

ProgramText::Encoded ProgramText::Encode(QStringView edited) const {
    std::vector<QStringView> editedLines;
    for (qsizetype start = 0;;) {
        const qsizetype end = edited.indexOf(u'\n', start);
        if (end < 0) {
            editedLines.push_back(edited.mid(start));
            break;
        }
        editedLines.push_back(edited.mid(start, end - start));
        start = end + 1;
    }
    const std::size_t oldCount = lines_.size();
    const std::size_t newCount = editedLines.size();
    std::size_t prefix = 0;
    while (prefix < oldCount && prefix < newCount &&
           ShownLine(lines_[prefix]) == editedLines[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    // The suffix stops where the prefix ended, so no line is matched twice. Going from "a\na" to
    // "a\na\na" gives prefix 2 and suffix 0, and the third line counts as new.
    while (suffix < oldCount - prefix && suffix < newCount - prefix &&
           ShownLine(lines_[oldCount - 1 - suffix]) == editedLines[newCount - 1 - suffix]) {
        ++suffix;
    }

    Encoded result;
    result.bytes.reserve(bytes_.size() + edited.size());
    result.bytes.append(bytes_, 0, bomLength_);
    const std::string_view all(bytes_);
    int position = 0;
    for (std::size_t k = 0; k < newCount; ++k) {
        const bool last = k + 1 == newCount;
        const Line* kept = nullptr;
        if (k < prefix) {
            kept = &lines_[k];
        } else if (k >= newCount - suffix) {
            kept = &lines_[k - newCount + oldCount];
        }
        if (kept != nullptr) {
            result.bytes.append(all.substr(kept->byteBegin, kept->byteEnd - kept->byteBegin));
        } else {
            const QString line = editedLines[k].toString();
            const std::string encoded = EncodeAs(line, encoding_);
            const QString back = DecodeAs(encoded, encoding_);
            // A character the encoding cannot hold shows up as a difference after the round trip;
            // the first differing unit is the position reported.
            if (back != line) {
                qsizetype at = 0;
                while (at < line.size() && at < back.size() && line[at] == back[at]) {
                    ++at;
                }
                return Encoded{{}, position + static_cast<int>(at)};
            }
            result.bytes.append(encoded);
        }
        if (!last) {
            // A changed line keeps the line end of the old line in its place; a line that had
            // none (the old last one) or a new one gets the usual one.
            if (kept == nullptr && k < oldCount - suffix) {
                // The content is already written, so from here on the old line lends only its line
                // end.
                kept = &lines_[k];
            }
            if (kept != nullptr && kept->lineEnd > kept->byteEnd) {
                result.bytes.append(all.substr(kept->byteEnd, kept->lineEnd - kept->byteEnd));
            } else {
                result.bytes.append(usualLineEnd_);
            }
        }
        position += static_cast<int>(editedLines[k].size()) + 1;
    }
    return result;
}
