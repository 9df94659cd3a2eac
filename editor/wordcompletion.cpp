/*
 * Gathers matching words into one vector, keywords before names, then passes it to a shared last
 * step that sorts it and drops repeats. The two public overloads differ in how they find names:
 * one does a binary search in a sorted list and walks forward, the other tests every name in turn.
 * Both skip words no longer than the prefix, so a word already typed in full is not offered again.
 */
#include "editor/wordcompletion.h"

#include <algorithm>

#include "editor/commandlistbox.h"
#include "editor/words.h"

namespace wordcompletion {

namespace {

// The length test comes first because first() needs that many characters. It also drops empty
// spellings, even for an empty prefix.
bool Extends(QStringView word, QStringView prefix) {
    return word.size() > prefix.size() && editorwords::SameWord(word.first(prefix.size()), prefix);
}

// The plain comparison breaks ties, so the spelling that survives does not depend on input order:
// of "wall", "Wall" and "WALL", "WALL" sorts first and is kept. Looking at the last kept word is
// enough, since words equal under SameWord compare as 0 and end up side by side.
QStringList Sorted(std::vector<QString> words) {
    std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) {
        const int order = editorwords::CompareNames(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    QStringList out;
    for (const QString& word : words) {
        if (out.isEmpty() || !editorwords::SameWord(out.back(), word)) {
            out.append(word);
        }
    }
    return out;
}

void AddKeywords(QStringView prefix, const std::array<QString, kKeywordCount>& spellings,
                 std::vector<QString>& words) {
    for (const QString& spelling : spellings) {
        if (Extends(spelling, prefix)) {
            words.push_back(spelling);
        }
    }
}

}  // namespace

QStringList Candidates(QStringView prefix, const std::array<QString, kKeywordCount>& spellings,
                       const std::vector<CommandListItem>& names) {
    std::vector<QString> words;
    AddKeywords(prefix, spellings, words);
    // The list folds A-Z as the prefix does, so the names that extend it stand together.
    const auto first = std::lower_bound(names.begin(), names.end(), prefix,
                                        [](const CommandListItem& item, QStringView p) {
                                            return editorwords::CompareNames(item.name, p) < 0;
                                        });
    for (auto it = first; it != names.end() && it->name.size() >= prefix.size() &&
                          editorwords::SameWord(QStringView(it->name).first(prefix.size()), prefix);
         ++it) {
        // A name equal to the prefix belongs to the run but is passed over without ending it: for
        // "wa" in "w", "wa", "wall", "west" the walk starts at "wa", takes "wall" and stops at
        // "west".
        if (it->name.size() > prefix.size()) {
            words.push_back(it->name);
        }
    }
    return Sorted(std::move(words));
}

QStringList Candidates(QStringView prefix, const std::array<QString, kKeywordCount>& spellings,
                       const QStringList& names) {
    std::vector<QString> words;
    AddKeywords(prefix, spellings, words);
    for (const QString& name : names) {
        if (Extends(name, prefix)) {
            words.push_back(name);
        }
    }
    return Sorted(std::move(words));
}

}  // namespace wordcompletion
