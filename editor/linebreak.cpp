/*
 * Works out the text that Return inserts. MakeLineBreak takes the line's indentation, asks
 * OpenedStructure which structure is left open before the caret, and asks StructureClosed whether
 * the text closes it anyway. When it does not, an extra indentation step and the closing word are
 * added. No state is kept between calls; words are compared with the spellings passed in.
 */
#include "editor/linebreak.h"

#include "editor/words.h"

namespace {

constexpr QStringView kIndentStep = u"  ";

// The closing word of each structure a line may open.
int ClosingOf(int opening) {
    switch (opening) {
        case kIf:
            return kEndIf;
        case kWhile:
            return kEndWhile;
        case kRepeat:
            return kEndRepeat;
        case kProcedure:
        case kFunction:
            return kEnd;
        default:
            return -1;
    }
}

// A keyword with an empty spelling matches no word. The keyword indexes the array unchecked, so -1
// must not come here.
bool Is(QStringView word, int keyword, const std::array<QString, kKeywordCount>& spellings) {
    const QString& spelling = spellings[static_cast<std::size_t>(keyword)];
    return !spelling.isEmpty() && editorwords::SameWord(word, spelling);
}

// The keyword a word is among those that open or close a structure; -1 for any other word.
int StructureWord(QStringView word, const std::array<QString, kKeywordCount>& spellings) {
    for (const int keyword :
         {kIf, kWhile, kRepeat, kProcedure, kFunction, kEndIf, kEndWhile, kEndRepeat, kEnd}) {
        if (Is(word, keyword, spellings)) {
            return keyword;
        }
    }
    return -1;
}

// Visits the words from the given position on until visit returns false or the text ends.
template <typename Visit>
void ForEachWord(QStringView text, qsizetype from, Visit visit) {
    for (qsizetype at = editorwords::SkipSeparators(text, from); at < text.size();
         at = editorwords::NextWord(text, at)) {
        if (!visit(text.mid(at, editorwords::WordLength(text, at)))) {
            return;
        }
    }
}

}  // namespace

QString LineIndentation(QStringView line, qsizetype caretInLine) {
    qsizetype end = 0;
    while (end < line.size() && end < caretInLine && (line[end] == u' ' || line[end] == u'\t')) {
        ++end;
    }
    return line.first(end).toString();
}

int OpenedStructure(QStringView line, const std::array<QString, kKeywordCount>& spellings) {
    // Openings still open at the end of the line, innermost last.
    std::vector<int> open;
    ForEachWord(line, 0, [&](QStringView word) {
        const int keyword = StructureWord(word, spellings);
        // An ordinary word is -1 here and ClosingOf turns that into -1 again, so it fails both
        // tests and is passed over.
        if (ClosingOf(keyword) >= 0) {
            open.push_back(keyword);
        } else if (keyword >= 0) {
            // The search runs from the innermost opening outwards and removes just the match: for
            // IF, WHILE, ENDIF on one line the IF goes and the WHILE stays open. A closing word
            // without its opening changes nothing.
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                if (ClosingOf(*it) == keyword) {
                    // The base of a reverse iterator lies one past its element, hence the step by
                    // next. The erase invalidates the iterators, so the loop has to end right
                    // after it.
                    open.erase(std::next(it).base());
                    break;
                }
            }
        }
        return true;
    });
    return open.empty() ? -1 : open.back();
}

bool StructureClosed(QStringView text, qsizetype lineEnd, int opening,
                     const std::array<QString, kKeywordCount>& spellings) {
    const int closing = ClosingOf(opening);
    // For a definition the first END, PROCEDURE or FUNCTION after the line decides. Reaching the
    // end of the text without any of them counts as not closed.
    if (opening == kProcedure || opening == kFunction) {
        bool closed = false;
        ForEachWord(text, lineEnd, [&](QStringView word) {
            const int keyword = StructureWord(word, spellings);
            closed = keyword == kEnd;
            return keyword != kEnd && keyword != kProcedure && keyword != kFunction;
        });
        return closed;
    }
    // The count covers the text before the line too and ignores order: two IF and one ENDIF leave
    // 1, not closed, while two of both leave 0, closed.
    qsizetype balance = 0;
    ForEachWord(text, 0, [&](QStringView word) {
        const int keyword = StructureWord(word, spellings);
        balance += keyword == opening ? 1 : (keyword == closing ? -1 : 0);
        return true;
    });
    return balance <= 0;
}

// With the caret at the end of "  IF x" and no ENDIF in the text, beforeCaret is a line break and
// four blanks, and afterCaret is a line break, two blanks and the spelling of ENDIF. The caret
// must lie within the line.
LineBreak MakeLineBreak(QStringView line, qsizetype caretInLine, qsizetype lineEnd,
                        const std::function<QString()>& wholeText,
                        const std::array<QString, kKeywordCount>& spellings) {
    const QString indentation = LineIndentation(line, caretInLine);
    LineBreak lineBreak{QStringLiteral("\n") + indentation, QString()};
    // Only at the end of the line: a line broken in its middle keeps its words together.
    if (editorwords::SkipSeparators(line, caretInLine) < line.size()) {
        return lineBreak;
    }
    const int opening = OpenedStructure(line.first(caretInLine), spellings);
    if (opening < 0 || StructureClosed(wholeText(), lineEnd, opening, spellings)) {
        return lineBreak;
    }
    const QString step =
        indentation.contains(u'\t') ? QStringLiteral("\t") : kIndentStep.toString();
    lineBreak.beforeCaret += step;
    lineBreak.afterCaret = QStringLiteral("\n") + indentation +
                           spellings[static_cast<std::size_t>(ClosingOf(opening))];
    return lineBreak;
}
