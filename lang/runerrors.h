#pragma once

#include <QString>

#include "lang/keywords.h"

// The run errors; every statement and block yields 0, 1 (true), 2 (false) or one of these.
enum RunError : int {
    kErrorOutOfMemory = -1,
    kErrorEmptyStack = -2,
    kErrorUndefinedWord = -3,
    kErrorDuplicateName = -4,
    kErrorBadCount = -5,
    kErrorMissingIs = -6,
    kErrorMisplacedWord = -7,
    kErrorNoStructureEnd = -8,
    kErrorTooDeep = -9,
};

inline constexpr int kResultNone = 0;
inline constexpr int kResultTrue = 1;
inline constexpr int kResultFalse = 2;

inline bool IsRunError(int code) {
    return code <= kErrorOutOfMemory && code >= kErrorTooDeep;
}

// The string number of a run error's message (131 .. 139; -5 has 139), 0 for any other code.
int RunErrorStringId(int code);

// The message of a run error from the current resources: the string formatted with the
// spellings of IS and ISNOT in that order (only the missing-word message has placeholders).
// Empty for a code that is not a run error.
QString RunErrorMessage(int code, const KeywordTable& keywords);

// Fills the "%s" placeholders of a message in turn; "%%" gives "%", anything else stays.
QString FormatRunErrorString(const QString& format, const QString& first, const QString& second);
