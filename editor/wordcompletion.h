#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <vector>

#include "lang/keywords.h"

struct CommandListItem;

// The words offered to complete a word being typed: the keywords in their spellings in force and
// the names the program defines, each once, in the command list's order.
namespace wordcompletion {

// Letters typed into a word before its completions are offered without being asked for.
inline constexpr qsizetype kAutomaticPrefixLength = 3;
// A word longer than this is not completed: no keyword or name is that long.
inline constexpr qsizetype kLongestPrefix = 255;

// Words that start with `prefix` (A-Z without regard to case) and are longer than it. `names`
// is in the command list's order (CompareNames); keywords with no spelling are left out.
QStringList Candidates(QStringView prefix, const std::array<QString, kKeywordCount>& spellings,
                       const std::vector<CommandListItem>& names);

// The same for names given in any order.
QStringList Candidates(QStringView prefix, const std::array<QString, kKeywordCount>& spellings,
                       const QStringList& names);

}  // namespace wordcompletion
