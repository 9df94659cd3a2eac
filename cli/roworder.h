#pragma once

#include <QString>
#include <vector>

#include "cli/submissions.h"

// Names of rows in their composed form (NFC), so that a name whose accents were stored as
// separate marks (as some systems write them) reads, sorts and aligns as its composed twin.
void ComposeNames(std::vector<ClassProgram>& programs, std::vector<SkippedEntry>& skipped);

// The order of `names` in the alphabetical order of the locale (such as "hu_HU": "ákos" before
// "anna", "Ödön" after "Olga"), names the collation holds equal in the byte order of their UTF-8;
// with no locale, or one the collation does not know, in that byte order alone.
std::vector<std::size_t> CollatedOrder(const std::vector<QString>& names, const QString& locale);

// The programs in the order CollatedOrder gives for their names.
void SortPrograms(std::vector<ClassProgram>& programs, const QString& locale);
