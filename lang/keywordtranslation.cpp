/*
 * Rewrites the keywords of a program from one language's spellings to another's and leaves its
 * other bytes as they are. Both keyword tables are first prepared for the program, then one pass
 * copies separators and unknown words, swaps keywords and records each swap. The result is either
 * the whole translated text or a refusal, with an offset when one word is to blame. The recorded
 * swaps later map source offsets to translated ones, and the refusal functions turn a refusal into
 * a message with line and column.
 */
#include "lang/keywordtranslation.h"

#include <algorithm>
#include <array>

#include "base/resources.h"
#include "base/textcodec.h"
#include "lang/names.h"
#include "lang/runtexts.h"
#include "lang/scanner.h"
#include "lang/textplace.h"

namespace {

// The other keyword spelled like keyword i, or -1.
std::array<int, kKeywordCount> SpelledAlike(const KeywordTable& table) {
    std::array<int, kKeywordCount> other{};
    other.fill(-1);
    for (int i = 0; i < kKeywordCount; ++i) {
        // The inner loop stops at the first match, so the lowest other index is kept. If only
        // keywords 7 and 8 match, entry 7 holds 8 and entry 8 holds 7.
        for (int j = 0; j < kKeywordCount && other[static_cast<std::size_t>(i)] < 0; ++j) {
            if (i != j && NamesMatch(table[static_cast<std::size_t>(i)],
                                     table[static_cast<std::size_t>(j)])) {
                other[static_cast<std::size_t>(i)] = j;
            }
        }
    }
    return other;
}

// A spelling that stays one word: not empty, no separator and no NUL inside.
bool Usable(std::string_view spelling) {
    // The view is given its length of 5 because a plain literal would end at the NUL and leave it
    // out of the search.
    return !spelling.empty() &&
           spelling.find_first_of(std::string_view("\t\n\r \0", 5)) == std::string_view::npos;
}

// The keywords in index order as a run registers them; a spelling met before is left out.
NameTable KeywordNames(const KeywordTable& table) {
    NameTable names;
    for (int i = 0; i < kKeywordCount; ++i) {
        const std::string& spelling = table[static_cast<std::size_t>(i)];
        if (names.Find(spelling) == nullptr) {
            names.Append(spelling, kKindKeyword, nullptr);
        }
    }
    return names;
}

// Starts from a fresh result, so text and replacements gathered before the refusal are dropped.
KeywordTranslation Refused(TranslationRefusal refusal) {
    KeywordTranslation translation;
    translation.refusal = std::move(refusal);
    return translation;
}

QString Shown(std::string_view bytes) {
    return DecodeForWidget(bytes).text;
}

}  // namespace

std::size_t KeywordTranslation::TranslatedOffset(std::size_t sourceOffset) const {
    // Signed, because a shorter spelling makes the sum negative. With one swap at offset 0 from 2
    // to 4 bytes, source offset 3 becomes 5.
    std::ptrdiff_t growth = 0;
    for (const KeywordReplacement& r : replacements) {
        if (sourceOffset < r.offset + r.length) {
            if (sourceOffset > r.offset) {
                // An offset inside a swapped word keeps its distance from the word's start, capped
                // at the new length: 5 bytes into a word that shrank to 2 gives the place just
                // behind it.
                return r.translatedOffset + std::min(sourceOffset - r.offset, r.translatedLength);
            }
            // Replacements are stored in ascending order, so no later one can shift this offset.
            // An offset exactly at a word's start also ends here and needs only the growth before
            // it.
            break;
        }
        growth +=
            static_cast<std::ptrdiff_t>(r.translatedLength) - static_cast<std::ptrdiff_t>(r.length);
    }
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(sourceOffset) + growth);
}

KeywordTranslation TranslateKeywords(std::string_view text, std::size_t start,
                                     const KeywordTable& from, const KeywordTable& to) {
    // Checked before any word is read: with two source keywords spelled alike, a word could not be
    // assigned to one of them. It also means no source spelling is a repeat when entry indexes are
    // used below to pick from the target table.
    const std::array<int, kKeywordCount> sourceAlike = SpelledAlike(from);
    for (int i = 0; i < kKeywordCount; ++i) {
        if (const int j = sourceAlike[static_cast<std::size_t>(i)]; j >= 0) {
            return Refused({.reason = TranslationRefusal::Reason::SourceSpellingsClash,
                            .offset = std::nullopt,
                            .word = from[static_cast<std::size_t>(i)],
                            .keyword = i,
                            .otherKeyword = j});
        }
    }
    const NameTable sourceNames = KeywordNames(from);
    const NameTable targetNames = KeywordNames(to);
    const std::array<int, kKeywordCount> targetAlike = SpelledAlike(to);
    const SeparatorSet separators(kSeparators);

    start = std::min(start, text.size());
    // Without a NUL, find gives npos and the minimum becomes the text's size.
    const std::size_t end = std::min(text.find('\0', start), text.size());
    KeywordTranslation translation;
    translation.text.reserve(text.size() + text.size() / 8);
    // The part before start is copied unchanged, so the recorded translated offsets count from the
    // beginning of the whole text.
    translation.text.append(text.substr(0, start));
    std::size_t position = start;
    while (position < end) {
        if (separators.IsSeparator(text[position])) {
            translation.text.push_back(text[position++]);
            continue;
        }
        std::size_t wordEnd = position;
        while (wordEnd < end && !separators.IsSeparator(text[wordEnd])) {
            ++wordEnd;
        }
        const std::string_view word = text.substr(position, wordEnd - position);
        // Runs look a word up by its first 31 bytes: so does the translation.
        if (const NameEntry* keyword = sourceNames.Find(word.substr(0, kMaxWordLength))) {
            const int index = keyword->index;
            const std::string& spelling = to[static_cast<std::size_t>(index)];
            TranslationRefusal refusal{
                .offset = position, .word = std::string(word), .keyword = index};
            // Tested only for keywords the text uses, so an unusable spelling nobody needs does
            // not stop the translation. It comes before the clash test and wins when both apply.
            if (!Usable(spelling)) {
                refusal.reason = TranslationRefusal::Reason::UnusableTargetSpelling;
                return Refused(std::move(refusal));
            }
            if (const int other = targetAlike[static_cast<std::size_t>(index)]; other >= 0) {
                refusal.reason = TranslationRefusal::Reason::TargetSpellingsClash;
                refusal.otherKeyword = other;
                return Refused(std::move(refusal));
            }
            // The swap covers the whole word although only its prefix was looked up: a 40-byte
            // word whose first 31 bytes match is replaced in full. It must be recorded before the
            // append, while the text's size is still the new word's offset.
            translation.replacements.push_back({.offset = position,
                                                .length = word.size(),
                                                .keyword = index,
                                                .translatedOffset = translation.text.size(),
                                                .translatedLength = spelling.size()});
            translation.text.append(spelling);
        } else if (const NameEntry* target = targetNames.Find(word.substr(0, kMaxWordLength))) {
            // An ordinary word here would turn into a keyword under the target language and change
            // the program's meaning. Words that are keywords in both languages took the branch
            // above.
            return Refused({.reason = TranslationRefusal::Reason::WordIsTargetKeyword,
                            .offset = position,
                            .word = std::string(word),
                            .keyword = target->index});
        } else {
            translation.text.append(word);
        }
        position = wordEnd;
    }
    // Even a language no word of the text uses must let the translation run.
    for (int i = 0; i < kKeywordCount; ++i) {
        if (const int j = targetAlike[static_cast<std::size_t>(i)]; j >= 0) {
            return Refused({.reason = TranslationRefusal::Reason::TargetSpellingsClash,
                            .offset = std::nullopt,
                            .word = to[static_cast<std::size_t>(i)],
                            .keyword = i,
                            .otherKeyword = j});
        }
    }
    // Whatever follows the first NUL is carried over untranslated.
    translation.text.append(text.substr(end));
    return translation;
}

KeywordTranslation TranslateProgramKeywords(std::string_view program, const KeywordTable& from,
                                            const KeywordTable& to) {
    // Only the source preparation decides where the scan starts; the target one contributes just
    // its keywords.
    const RunTexts source = PrepareRunTexts(program, from);
    const RunTexts target = PrepareRunTexts(program, to);
    return TranslateKeywords(program, source.programStart, source.keywords, target.keywords);
}

QString TranslationRefusalText(const TranslationRefusal& refusal, const KeywordTable& from,
                               const KeywordTable& to) {
    const auto spelling = [](const KeywordTable& table, int i) {
        return i >= 0 && i < kKeywordCount ? Shown(table[static_cast<std::size_t>(i)]) : QString();
    };
    const auto builtin = [](int i) {
        return i >= 0 && i < kKeywordCount
                   ? QString::fromLatin1(kBuiltinSpellings[static_cast<std::size_t>(i)])
                   : QString();
    };
    switch (refusal.reason) {
        case TranslationRefusal::Reason::SourceSpellingsClash:
            // The two source spellings match each other, so the built-in names are what tells the
            // keywords apart.
            return resources()
                .String(kTranslationSourceClashText)
                .arg(builtin(refusal.keyword), builtin(refusal.otherKeyword),
                     spelling(from, refusal.keyword));
        case TranslationRefusal::Reason::TargetSpellingsClash:
            // Source spellings can name the pair here, since clashes among them were refused
            // earlier.
            return resources()
                .String(kTranslationTargetClashText)
                .arg(spelling(from, refusal.keyword), spelling(from, refusal.otherKeyword),
                     spelling(to, refusal.keyword));
        case TranslationRefusal::Reason::UnusableTargetSpelling:
            return resources()
                .String(kTranslationUnusableSpellingText)
                .arg(spelling(from, refusal.keyword));
        case TranslationRefusal::Reason::WordIsTargetKeyword:
            return resources().String(kTranslationWordIsTargetKeywordText).arg(Shown(refusal.word));
    }
    return QString();
}

QString TranslationRefusalMessage(const TranslationRefusal& refusal, std::string_view text,
                                  const KeywordTable& from, const KeywordTable& to) {
    const QString message = TranslationRefusalText(refusal, from, to);
    // A refusal about the tables themselves has no offset and gets the message without a place.
    if (!refusal.offset || *refusal.offset > text.size()) {
        return message;
    }
    const std::string head(text.substr(0, *refusal.offset));
    const TextPlace place = PlaceInText(head.c_str(), head.c_str() + head.size());
    // The column in characters, as the editor counts them, not in bytes.
    std::size_t lineStart = head.find_last_of("\r\n");
    // On the first line a byte order mark is skipped so that it does not count as a column. For a
    // head of "AB\nCD" the line starts at 3, two characters precede the word and the column is 3.
    lineStart = lineStart == std::string::npos ? ByteOrderMarkLength(head) : lineStart + 1;
    // The encoding comes from the whole text, since the short piece before the word might be taken
    // for another one.
    const QString before =
        DecodeAs(std::string_view(head).substr(lineStart), DecodeForWidget(text).encoding);
    return resources()
        .String(kTranslationPlaceText)
        .arg(QString::number(place.line), QString::number(before.size() + 1), message);
}
