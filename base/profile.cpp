/*
 * Turns INI text into sections of key and value entries in file order, answers lookups from them
 * and writes them back. Parse drops comments, blank lines and lines without "=", so reading a file
 * and writing it again loses those. Values keep their quotes in storage; Find takes them off, and
 * both getters go through it. Views from Find and Outline point into the stored strings, so they
 * must not be used after SetString or beyond the object's life.
 */
#include "profile.h"

#include "base/asciicase.h"
#include "base/filereader.h"
#include "base/filewriter.h"
#include "base/textcodec.h"

#include <QString>
#include <algorithm>
#include <limits>

namespace {

// The line feed is left out because Parse has already split on it; ParseDecimalPrefix, which takes
// any text, adds it itself.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::string_view Unquote(std::string_view v) {
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

}  // namespace

std::int64_t ParseDecimalPrefix(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (IsBlank(text[i]) || text[i] == '\n')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Tested before multiplying, since signed overflow is undefined. With value
        // 922337203685477580 a digit 7 still fits and gives the maximum, while 8 saturates. For a
        // negative number that 8 yields the minimum, which is then the exact result.
        if (!saturated && value > (kMax - digit) / 10) {
            saturated = true;
        }
        if (!saturated) {
            value = value * 10 + digit;
        }
    }
    if (saturated) {
        return negative ? std::numeric_limits<std::int64_t>::min() : kMax;
    }
    return negative ? -value : value;
}

ProfileFile ProfileFile::Parse(std::string_view bytes) {
    ProfileFile file;
    bytes.remove_prefix(ByteOrderMarkLength(bytes));
    // Points into sections_, which may move its elements when it grows, so it is set again after
    // each push_back.
    Section* current = nullptr;
    int lineNumber = 0;
    while (!bytes.empty()) {
        ++lineNumber;
        // Without a line end the search gives npos, and min turns that into the rest of the text.
        const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
        std::string_view line = Trim(bytes.substr(0, end));
        bytes.remove_prefix(end + LineEndLength(bytes, end));
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // A header without "]" takes the rest of the line as its name: "[Room" gives "Room".
            const std::string_view name =
                Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            file.sections_.push_back({std::string(name), {}, lineNumber});
            current = &file.sections_.back();
            continue;
        }
        const std::size_t eq = line.find('=');
        // Entries before the first header belong to no section and are dropped.
        if (eq == std::string_view::npos || current == nullptr) {
            continue;
        }
        // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c".
        current->entries.push_back({std::string(Trim(line.substr(0, eq))),
                                    std::string(Trim(line.substr(eq + 1))), lineNumber});
    }
    return file;
}

FileResult<ProfileFile> ProfileFile::Read(const QString& path) {
    const FileResult<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        return bytes.error();
    }
    return Parse(*bytes);
}

std::optional<std::string_view> ProfileFile::Find(std::string_view section,
                                                  std::string_view key) const {
    // The search goes on through later sections of the same name, so a key missing from the first
    // is still found.
    for (const Section& s : sections_) {
        if (!EqualIgnoringAsciiCase(s.name, section)) {
            continue;
        }
        for (const Entry& e : s.entries) {
            if (EqualIgnoringAsciiCase(e.key, key)) {
                return Unquote(e.value);
            }
        }
    }
    return std::nullopt;
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue, std::size_t bufferSize) const {
    if (bufferSize == 0) {
        return {};
    }
    std::string_view value = Find(section, key).value_or(defaultValue);
    // The cut counts bytes, one being kept for a terminator: a bufferSize of 5 gives at most 4. A
    // default is cut too, but keeps its quotes.
    return std::string(value.substr(0, bufferSize - 1));
}

std::int64_t ProfileFile::GetInt(std::string_view section, std::string_view key,
                                 std::int64_t defaultValue) const {
    const std::optional<std::string_view> value = Find(section, key);
    return value ? ParseDecimalPrefix(*value) : defaultValue;
}

void ProfileFile::SetString(std::string_view section, std::string_view key,
                            std::string_view value) {
    Section* target = nullptr;
    // Only the first section of that name is searched. A key held by a later duplicate is added
    // here, where Find meets it first.
    for (Section& s : sections_) {
        if (EqualIgnoringAsciiCase(s.name, section)) {
            target = &s;
            break;
        }
    }
    if (target == nullptr) {
        sections_.push_back({std::string(section), {}});
        target = &sections_.back();
    }
    for (Entry& e : target->entries) {
        if (EqualIgnoringAsciiCase(e.key, key)) {
            e.value = std::string(value);
            return;
        }
    }
    target->entries.push_back({std::string(key), std::string(value)});
}

std::string ProfileFile::ToBytes() const {
    std::string out;
    for (const Section& s : sections_) {
        out += '[';
        out += s.name;
        out += "]\r\n";
        for (const Entry& e : s.entries) {
            out += e.key;
            out += '=';
            // Written with its stored quotes, so blanks inside them survive the next Parse.
            out += e.value;
            out += "\r\n";
        }
    }
    return out;
}

std::vector<ProfileFile::Line> ProfileFile::Outline() const {
    std::vector<Line> lines;
    for (const Section& s : sections_) {
        lines.push_back({s.name, {}, s.line, true});
        for (const Entry& e : s.entries) {
            lines.push_back({s.name, e.key, e.line, false});
        }
    }
    return lines;
}

FileResult<void> ProfileFile::Write(const QString& path) const {
    return WriteFileBytes(path, ToBytes());
}
