#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Word scanning over a terminated text: words are runs of bytes without a separator or the
// terminator, and at most their first 31 bytes count.
inline constexpr std::size_t kMaxWordLength = 31;
inline constexpr std::string_view kSeparators = "\t\n\r ";

class SeparatorSet {
  public:
    explicit SeparatorSet(std::string_view separators) {
        for (const char c : separators) {
            flags_[static_cast<unsigned char>(c)] = kSeparatorFlag | kWordEndFlag;
        }
        flags_[0] = kWordEndFlag;
    }

    bool IsSeparator(char c) const {
        return (flags_[static_cast<unsigned char>(c)] & kSeparatorFlag) != 0;
    }
    // A separator or the terminator.
    bool EndsWord(char c) const {
        return (flags_[static_cast<unsigned char>(c)] & kWordEndFlag) != 0;
    }

    const char* SkipSeparators(const char* p) const {
        while (IsSeparator(*p)) {
            ++p;
        }
        return p;
    }
    const char* SkipWord(const char* p) const {
        while (!EndsWord(*p)) {
            ++p;
        }
        return p;
    }
    // The word at p as lookups and counts read it: at most 31 bytes, cut at a word end.
    std::string_view WordAt(const char* p) const {
        std::size_t n = 0;
        while (n < kMaxWordLength && !EndsWord(p[n])) {
            ++n;
        }
        return {p, n};
    }

  private:
    static constexpr std::uint8_t kSeparatorFlag = 1;
    static constexpr std::uint8_t kWordEndFlag = 2;
    std::array<std::uint8_t, 256> flags_{};
};
