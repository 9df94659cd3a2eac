#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lang/keywords.h"

// Carrying a text into another keyword language: every word a run reads as keyword i is
// rewritten with the other language's spelling of i, and no other byte changes. A text that
// would mean something else afterwards is refused with the word that makes it so.

struct KeywordReplacement {
    std::size_t offset = 0;  // of the word in the source text
    std::size_t length = 0;  // of the whole word there
    int keyword = 0;
    std::size_t translatedOffset = 0;  // of the spelling that took its place
    std::size_t translatedLength = 0;
};

struct TranslationRefusal {
    enum class Reason {
        // The text's own language spells two keywords alike: its words have no one meaning.
        SourceSpellingsClash,
        // The other language spells two keywords alike, one of them used here (or none is used:
        // then no offset, as no program runs in that language).
        TargetSpellingsClash,
        // The other language spells a keyword used here as nothing, or with a separator in it.
        UnusableTargetSpelling,
        // A word that is no keyword here (a defined name, say) is one in the other language.
        WordIsTargetKeyword,
    };
    Reason reason = Reason::SourceSpellingsClash;
    std::optional<std::size_t> offset;  // the word's start in the source text
    std::string word;                   // the word as it stands there
    int keyword = -1;                   // the keyword concerned (the word's own, or its target)
    int otherKeyword = -1;              // the second of two keywords spelled alike
};

struct KeywordTranslation {
    std::string text;
    std::vector<KeywordReplacement> replacements;  // in text order
    std::optional<TranslationRefusal> refusal;     // set: text and replacements are empty

    // Where a position of the source text stands in the translation: a word start stays the start
    // of the same word, the end stays the end.
    std::size_t TranslatedOffset(std::size_t sourceOffset) const;
};

// Translates `text` from the spellings `from` into `to`, both already in the text's encoding,
// scanning from `start` (past a byte-order mark) up to the first NUL byte; the bytes before
// `start` and from the NUL on are kept as they are.
KeywordTranslation TranslateKeywords(std::string_view text, std::size_t start,
                                     const KeywordTable& from, const KeywordTable& to);

// A program as stored, with the two language files' tables as read: each table is brought to the
// encoding a run of the program takes, so the translation runs under `to` as the program did
// under `from`, and keeps the program's encoding.
KeywordTranslation TranslateProgramKeywords(std::string_view program, const KeywordTable& from,
                                            const KeywordTable& to);

// The refusal in the current resources' words, without its place; spellings as `from` and `to`
// give them.
QString TranslationRefusalText(const TranslationRefusal& refusal, const KeywordTable& from,
                               const KeywordTable& to);

// The refusal with its line and column (in characters) in `text` first, when it has a place.
QString TranslationRefusalMessage(const TranslationRefusal& refusal, std::string_view text,
                                  const KeywordTable& from, const KeywordTable& to);

// String numbers of the refusals and of the place before them.
inline constexpr int kTranslationWordIsTargetKeywordText = 720;  // %1 the word
inline constexpr int kTranslationTargetClashText = 721;  // %1, %2 the keywords, %3 their spelling
inline constexpr int kTranslationUnusableSpellingText = 722;  // %1 the keyword
inline constexpr int kTranslationSourceClashText = 723;  // %1, %2 the keywords, %3 their spelling
inline constexpr int kTranslationPlaceText = 724;        // %1 line, %2 column, %3 the refusal
