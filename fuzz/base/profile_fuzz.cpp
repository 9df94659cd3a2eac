// Reads arbitrary bytes as a profile file: what it writes back reads as the same headers, keys
// and values, a value set on it reads back, and no number or length leaves its range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/profile.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The headers and keys in file order, without their lines (a written file has its own).
std::vector<std::pair<std::string, std::string>> Names(const ProfileFile& file) {
    std::vector<std::pair<std::string, std::string>> names;
    for (const ProfileFile::Line& line : file.Outline()) {
        Check(line.line >= 0);
        names.emplace_back(line.section, line.key);
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ProfileFile file = ProfileFile::Parse(bytes);
    const ProfileFile again = ProfileFile::Parse(file.ToBytes());
    Check(Names(again) == Names(file));
    int previous = 0;
    for (const ProfileFile::Line& line : file.Outline()) {
        // Lines count up through the file.
        Check(line.line > previous);
        previous = line.line;
        const std::optional<std::string_view> value = file.Find(line.section, line.key);
        if (!line.key.empty()) {
            Check(value.has_value() && again.Find(line.section, line.key) == value);
            Check(file.GetString(line.section, line.key, "", 8).size() < 8);
            Check(ParseDecimalPrefix(*value) == file.GetInt(line.section, line.key, 0));
        }
    }
    // A value set on the file reads back as set, before and after a write.
    file.SetString("Fuzz", "Key", "value");
    Check(file.Find("fuzz", "KEY") == std::string_view("value"));
    Check(ProfileFile::Parse(file.ToBytes()).Find("FUZZ", "key") == std::string_view("value"));
    return 0;
}
