/*
 * Splits text into words by position and compares them with A-Z case folded, on which the two
 * definition searches are built. Both searches start past any leading separators and then move
 * from word start to word start with NextWord until they reach the end of the text. Words are
 * handled as views, so nothing is copied and the text must outlive the results of FindDefinitions.
 */
#include "editor/words.h"

#include <algorithm>

namespace editorwords {

namespace {

char16_t FoldUpper(char16_t u) {
    return (u >= u'a' && u <= u'z') ? static_cast<char16_t>(u - u'a' + u'A') : u;
}

char16_t FoldLower(char16_t u) {
    return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u - u'A' + u'a') : u;
}

// An empty word matches nothing, not even a zero-length piece of text.
bool WordIs(QStringView text, qsizetype position, qsizetype length, QStringView word) {
    return !word.isEmpty() && SameWord(text.mid(position, length), word);
}

}  // namespace

// On a separator or at the end the length is 0, so NextWord called there just skips separators or
// stays put.
qsizetype WordLength(QStringView text, qsizetype position) {
    qsizetype end = position;
    while (end < text.size() && !IsSeparator(text[end])) {
        ++end;
    }
    return end - position;
}

qsizetype SkipSeparators(QStringView text, qsizetype position) {
    while (position < text.size() && IsSeparator(text[position])) {
        ++position;
    }
    return position;
}

qsizetype NextWord(QStringView text, qsizetype position) {
    return SkipSeparators(text, position + WordLength(text, position));
}

bool SameWord(QStringView a, QStringView b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (FoldUpper(a[i].unicode()) != FoldUpper(b[i].unicode())) {
            return false;
        }
    }
    return true;
}

// Lengths count UTF-16 units. If unit 31 is the first half of a surrogate pair, the cut moves back
// to 30 units so that no lone half remains.
QStringView CutName(QStringView word) {
    qsizetype length = std::min(word.size(), kMaxNameLength);
    if (length < word.size() && length > 0 && word[length - 1].isHighSurrogate()) {
        --length;
    }
    return word.first(length);
}

// Folding down rather than up matters for characters between Z and a: "_" sorts before every
// letter here, but would sort after them if folded up. When one name begins the other, the shorter
// comes first, so "Go" against "gone" gives -1.
int CompareNames(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = FoldLower(a[i].unicode());
        const char16_t y = FoldLower(b[i].unicode());
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::vector<FoundDefinition> FindDefinitions(QStringView text, QStringView commandWord,
                                             QStringView conditionWord) {
    std::vector<FoundDefinition> found;
    const qsizetype end = text.size();
    qsizetype position = SkipSeparators(text, 0);
    while (position < end) {
        qsizetype length = WordLength(text, position);
        // No jump to the next round here: the name just found is still tested as the condition
        // word below. With command word C and condition word D, "C D X" gives D as a command and X
        // as a condition. This is why length is measured again after the move.
        if (WordIs(text, position, length, commandWord)) {
            position = NextWord(text, position);
            if (position < end) {
                length = WordLength(text, position);
                found.push_back({CutName(text.mid(position, length)), DefinitionKind::Command});
            }
        }
        if (position < end && WordIs(text, position, length, conditionWord)) {
            position = NextWord(text, position);
            if (position < end) {
                found.push_back({CutName(text.mid(position, WordLength(text, position))),
                                 DefinitionKind::Condition});
            }
        }
        // Steps over the current word, which may be a name just recorded, so a condition's name is
        // not read as a keyword: "D C X" gives just the condition C. A keyword that ends the text
        // adds nothing.
        position = NextWord(text, position);
    }
    return found;
}

qsizetype FindLastDefinition(QStringView text, QStringView commandWord, QStringView conditionWord,
                             const Definition& definition) {
    const QStringView keyword =
        definition.kind == DefinitionKind::Command ? commandWord : conditionWord;
    qsizetype match = -1;
    const qsizetype end = text.size();
    qsizetype position = SkipSeparators(text, 0);
    // The scan goes on after a match so that a later definition replaces an earlier one: for
    // command A in "C A C A" the result is 6, not 2. The name is stepped over like any other word
    // and never tested as the keyword.
    while (position < end) {
        if (WordIs(text, position, WordLength(text, position), keyword)) {
            position = NextWord(text, position);
            if (position < end &&
                SameWord(text.mid(position, WordLength(text, position)), definition.name)) {
                match = position;
            }
        }
        position = NextWord(text, position);
    }
    return match;
}

}  // namespace editorwords
