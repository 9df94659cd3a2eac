/*
 * Builds the advice shown with a run error: a hint for each code and, for an undefined word, the
 * nearest name that exists. RunErrorHint brings the keyword table to the run's encoding, finds
 * which text the error position lies in and cuts the word out there. SuggestName then gathers the
 * keywords and the names the program defines and ranks them by edit distance. Words are measured
 * as decoded characters, not bytes, so a wrong accented letter counts as one edit whatever the
 * encoding.
 */
#include "lang/runhints.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <vector>

#include "base/resources.h"
#include "lang/names.h"
#include "lang/runerrors.h"
#include "lang/runtexts.h"
#include "lang/scanner.h"

namespace {

// The hint of code -1; the codes -2 .. -9 follow in order.
constexpr int kFirstHint = 320;
constexpr int kDidYouMean = 329;
constexpr int kDidYouMeanAccentCase = 330;
constexpr int kLetterKeyCommand = 331;

using Spellings = std::array<QString, kKeywordCount>;

// Each "%s" in turn with the next of names, each "#nn#" (nn below 32) with keyword nn's
// spelling, "%%" with "%"; in one pass, so a name or spelling that looks like a mark stays.
QString Fill(const QString& format, std::initializer_list<QString> names,
             const Spellings& spellings) {
    QString out;
    auto name = names.begin();
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'%' && i + 1 < format.size() && format[i + 1] == u'%') {
            out += u'%';
            ++i;
        } else if (c == u'%' && i + 1 < format.size() && format[i + 1] == u's' &&
                   name != names.end()) {
            out += *name++;
            ++i;
        } else if (c == u'#' && i + 3 < format.size() && format[i + 3] == u'#' &&
                   format[i + 1].isDigit() && format[i + 2].isDigit()) {
            const int index = format[i + 1].digitValue() * 10 + format[i + 2].digitValue();
            // A number with no keyword, such as "#99#", has only its "#" copied here; the digits
            // follow as plain characters.
            if (index < kKeywordCount) {
                out += spellings[static_cast<std::size_t>(index)];
                i += 3;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

// Folds a to z only, as name lookup does, so accented letters that differ in case still count as
// an edit.
QString FoldAz(QString text) {
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - u'a' + u'A');
        }
    }
    return text;
}

// Edits (insert, delete, replace, swap two neighbours) from a to b.
int EditDistance(const QString& a, const QString& b) {
    const auto n = static_cast<std::size_t>(a.size());
    const auto m = static_cast<std::size_t>(b.size());
    // d[i][j] is the number of edits from the first i characters of a to the first j of b; column
    // 0 is pure deletion and row 0 pure insertion.
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) {
        d[i][0] = static_cast<int>(i);
    }
    for (std::size_t j = 0; j <= m; ++j) {
        d[0][j] = static_cast<int>(j);
    }
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two crossed neighbours cost one edit instead of two: for SETP and STEP, d[3][3]
            // becomes d[1][1] + 1 = 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[n][m];
}

// How many edits still read as a slip of the hand rather than another word.
int AllowedEdits(qsizetype length) {
    if (length <= 2) {
        return 0;
    }
    return length <= 5 ? 1 : 2;
}

// The names the program defines, found as the interpreter registers them.
std::vector<std::string_view> DefinedNames(std::string_view programText,
                                           const KeywordTable& keywords) {
    std::vector<std::string_view> names;
    const SeparatorSet separators(kSeparators);
    // The scanner stops only at a NUL, which a string_view need not have, so it walks a terminated
    // copy. The names returned are cut from programText instead, as the copy dies with this
    // function.
    const std::string program(programText.substr(ByteOrderMarkLength(programText)));
    const char* cursor = separators.SkipSeparators(program.c_str());
    const auto next = [&] { cursor = separators.SkipSeparators(separators.SkipWord(cursor)); };
    while (*cursor != '\0') {
        const std::string_view word = separators.WordAt(cursor);
        if (NamesMatch(word, keywords[kProcedure]) || NamesMatch(word, keywords[kFunction])) {
            next();
            if (*cursor != '\0') {
                const auto offset = static_cast<std::size_t>(cursor - program.c_str());
                const auto length = static_cast<std::size_t>(separators.SkipWord(cursor) - cursor);
                names.push_back(
                    programText.substr(ByteOrderMarkLength(programText) + offset, length));
            }
            // Steps over the name; the step at the end of the loop then passes the word after it
            // too, so a defining keyword in that place starts no definition. At the end of the
            // text a step stays where it is.
            next();
        }
        if (*cursor != '\0') {
            next();
        }
    }
    return names;
}

// Whether position lies in text, from its first byte up to and including its terminator.
bool Holds(std::string_view text, const char* position) {
    // The position may point into another buffer, where the built-in pointer comparison has no
    // specified result; std::less_equal gives a total order.
    const std::less_equal<const char*> notAfter;
    return text.data() != nullptr && notAfter(text.data(), position) &&
           notAfter(position, text.data() + text.size());
}

}  // namespace

std::optional<NameSuggestion> SuggestName(std::string_view word, std::string_view programText,
                                          const KeywordTable& keywords) {
    if (word.empty()) {
        return std::nullopt;
    }
    const TextEncoding encoding = RunEncoding(programText, keywords);
    for (int i = 0; i < kKeywordCount; ++i) {
        // Names never hold a separator, so a learner's word equal to an English keyword means
        // that keyword.
        if (!keywords[i].empty() && NamesMatch(word, kBuiltinSpellings[i]) &&
            !NamesMatch(keywords[i], kBuiltinSpellings[i])) {
            return NameSuggestion{DecodeAs(keywords[i], encoding), false};
        }
    }
    // Keywords go in first: a later candidate wins only with fewer edits, so on a tie a keyword
    // stays ahead of a defined name.
    std::vector<std::string_view> candidates;
    for (const std::string& spelling : keywords) {
        if (!spelling.empty()) {
            candidates.push_back(spelling);
        }
    }
    const std::vector<std::string_view> defined = DefinedNames(programText, keywords);
    candidates.insert(candidates.end(), defined.begin(), defined.end());
    // Only the first 31 bytes of a name count, so a long word costs no more than a short one.
    const auto counted = [encoding](std::string_view name) {
        return DecodeAs(name.substr(0, kMaxWordLength), encoding);
    };
    const QString typed = counted(word);
    const QString folded = FoldAz(typed);
    std::optional<NameSuggestion> best;
    // One above the limit, so that the strict comparisons below let through just the allowed
    // edits: a word of 4 letters starts at 2 and takes a candidate at distance 1.
    int bestEdits = AllowedEdits(folded.size()) + 1;
    for (const std::string_view candidate : candidates) {
        const QString name = counted(candidate);
        if (typed.compare(name, Qt::CaseInsensitive) == 0) {
            // Equality with case ignored for all letters ends the search, even if an earlier
            // candidate was already within the allowed edits.
            return NameSuggestion{DecodeAs(candidate, encoding), true};
        }
        // Each edit changes the length by one at most.
        if (std::abs(name.size() - folded.size()) >= bestEdits) {
            continue;
        }
        const int edits = EditDistance(folded, FoldAz(name));
        if (edits < bestEdits) {
            bestEdits = edits;
            best = NameSuggestion{DecodeAs(candidate, encoding), false};
        }
    }
    return best;
}

QString RunErrorHint(const RunErrorScene& scene, const KeywordTable& keywords) {
    if (!IsRunError(scene.code)) {
        return {};
    }
    const ResourceSource& res = resources();
    const RunTexts texts = PrepareRunTexts(scene.programText, keywords);
    Spellings spellings;
    for (int i = 0; i < kKeywordCount; ++i) {
        spellings[static_cast<std::size_t>(i)] = DecodeAs(texts.keywords[i], texts.encoding);
    }
    // Code -1 gives 320 - 1 + 1 = 320, and code -9 gives 328.
    const QString hint = Fill(res.String(kFirstHint - 1 - scene.code), {}, spellings);
    if (scene.code != kErrorUndefinedWord || scene.position == nullptr) {
        return hint;
    }
    const bool inProgram = Holds(scene.programText, scene.position);
    const std::string_view text = inProgram ? scene.programText : scene.commandText;
    // When neither text holds the position, no word can be cut out, and the general hint is the
    // whole answer.
    if (!inProgram && !Holds(text, scene.position)) {
        return hint;
    }
    const std::string_view rest =
        text.substr(static_cast<std::size_t>(scene.position - text.data()));
    // The explicit length 5 makes the NUL one of the delimiters; a view made from the bare literal
    // would end before it.
    const std::string_view word =
        rest.substr(0, rest.find_first_of(std::string_view("\t\n\r \0", 5)));
    // For a letter key's own command no similar name is looked for; the word is handed over twice,
    // for up to two "%s" marks.
    if (scene.letterKey && !inProgram) {
        const QString name = DecodeAs(word, texts.encoding);
        return Fill(res.String(kLetterKeyCommand), {name, name}, spellings);
    }
    // The table from PrepareRunTexts is passed, not the caller's: its spellings are in the same
    // encoding as the bytes of the word and the program.
    const std::optional<NameSuggestion> suggestion =
        SuggestName(word, scene.programText, texts.keywords);
    if (!suggestion) {
        return hint;
    }
    return Fill(res.String(suggestion->onlyAccentCase ? kDidYouMeanAccentCase : kDidYouMean),
                {suggestion->name}, spellings) +
           u'\n' + hint;
}
