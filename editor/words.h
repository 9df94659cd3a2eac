#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// Words of the editor's text: runs of characters other than tab, line feed, carriage return
// and space. Nothing else is special, so punctuation, digits and accented letters are part of
// a word.
namespace editorwords {

// The longest name a list entry keeps.
inline constexpr qsizetype kMaxNameLength = 31;

// The editor control's own line break (U+2029) is a line feed of the program.
inline bool IsSeparator(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\t' || u == u'\n' || u == u'\r' || u == u' ' || u == 0x2029;
}

// Characters of the word that starts at `position`, up to the first separator or the end.
qsizetype WordLength(QStringView text, qsizetype position);
// The first position at or after `position` that holds no separator.
qsizetype SkipSeparators(QStringView text, qsizetype position);
// The start of the following word: over the rest of this word and the separators after it.
qsizetype NextWord(QStringView text, qsizetype position);

// Same length, and equal character by character with A-Z and a-z counted alike.
bool SameWord(QStringView a, QStringView b);

// A name cut to 31 characters; a character outside the basic plane is not split.
QStringView CutName(QStringView word);

// The list's order: A-Z as a-z, every other character by its value, so a name that starts with
// an accented letter comes after all that start with an ASCII one. <0, 0 or >0.
int CompareNames(QStringView a, QStringView b);

enum class DefinitionKind { Command = 0, Condition = 1 };

struct Definition {
    QString name;  // at most 31 characters
    DefinitionKind kind = DefinitionKind::Command;
};

// A definition found in a text; the name points into that text.
struct FoundDefinition {
    QStringView name;  // at most 31 characters
    DefinitionKind kind = DefinitionKind::Command;
};

// Every definition the list shows, in text order: after the command word the next word is a
// command's name, and that name word (or any other word) after the condition word names a
// condition.
std::vector<FoundDefinition> FindDefinitions(QStringView text, QStringView commandWord,
                                             QStringView conditionWord);

// The position of the name word of the last definition of `name` with that kind, or -1.
qsizetype FindLastDefinition(QStringView text, QStringView commandWord, QStringView conditionWord,
                             const Definition& definition);

}  // namespace editorwords
