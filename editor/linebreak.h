#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <functional>

#include "lang/keywords.h"

// What Return puts into the program: a line break that keeps the line's indentation, and after
// a line that opens a structure the text does not close yet, an indented line for its body and
// the structure's closing word under the opening line.
struct LineBreak {
    QString beforeCaret;  // inserted before the caret's new place
    QString afterCaret;   // inserted after it
};

// The line's leading blanks and tabs, as far as the caret.
QString LineIndentation(QStringView line, qsizetype caretInLine);

// The opening word (IF, WHILE, REPEAT, PROCEDURE or FUNCTION) whose structure the line leaves
// open, the last one when there are several, as a keyword index; -1 for none.
int OpenedStructure(QStringView line, const std::array<QString, kKeywordCount>& spellings);

// Whether the structure opened by `opening` on the line that ends at `lineEnd` of `text` is
// closed after all: IF, WHILE and REPEAT when the text closes as many of their kind as it opens,
// a definition when an END follows before the next definition.
bool StructureClosed(QStringView text, qsizetype lineEnd, int opening,
                     const std::array<QString, kKeywordCount>& spellings);

// Return at caretInLine of `line`, which ends at lineEnd of the editor's whole text; the whole
// text is asked for only when the line opens a structure.
LineBreak MakeLineBreak(QStringView line, qsizetype caretInLine, qsizetype lineEnd,
                        const std::function<QString()>& wholeText,
                        const std::array<QString, kKeywordCount>& spellings);
