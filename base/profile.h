#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fileresult.h"

// A profile (INI) file in memory, read with the rules the room and language files rely on:
// section and key names match without regard to case, the first occurrence of a key wins, a value
// is the rest of its line after "=" without surrounding blanks and one pair of enclosing quotes.
// Lines without "=" and comment lines starting with ";" are ignored. Not QSettings: its INI dialect
// turns commas into lists.
class ProfileFile {
  public:
    static ProfileFile Parse(std::string_view bytes);

    // Reads a whole file with ReadFileBytes's rules.
    static FileResult<ProfileFile> Read(const QString& path);

    // The stored value, if the key exists.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

    // The value (or the default) as read into a buffer of bufferSize characters: cut to
    // bufferSize - 1. A bufferSize of 0 gives an empty text.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t bufferSize) const;

    // The value read as a C decimal conversion reads it (blanks, a sign, digits; no digits give 0),
    // saturated to the 64-bit range; the default when the key is missing.
    std::int64_t GetInt(std::string_view section, std::string_view key,
                        std::int64_t defaultValue) const;

    // Replaces the key's value in place, or appends the key (and its section) at the end.
    void SetString(std::string_view section, std::string_view key, std::string_view value);

    // Serialised with CRLF line ends, readable by any INI reader.
    std::string ToBytes() const;

    // Writes the file with WriteFileBytes's rules: a failed write leaves the old file whole.
    FileResult<void> Write(const QString& path) const;

    // A section header or a key as the file holds it, with its line counted from 1 (0 for one
    // added by SetString); `key` is empty for a header, and for a line that gives no name before
    // its "=". Lets a reader of its own files refuse an unknown name and say on which line a
    // value is wrong.
    struct Line {
        std::string_view section;
        std::string_view key;
        int line = 0;
        bool header = false;
    };
    // Every header and key in the order of the file.
    std::vector<Line> Outline() const;

  private:
    struct Entry {
        std::string key;
        std::string value;
        int line = 0;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        int line = 0;
    };
    std::vector<Section> sections_;
};

// The C decimal conversion the profile values and room rows use.
std::int64_t ParseDecimalPrefix(std::string_view text);
