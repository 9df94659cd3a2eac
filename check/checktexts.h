#pragma once

#include <QString>
#include <string>

// String numbers of RobikRun's own texts: its usage, its option errors, the class check's
// task-file faults, table and details (the last also in the window's task check). The run
// messages are the window's own strings.
enum CliText : int {
    kUsageText = 260,
    kUnknownOptionText = 261,     // %1 the option
    kOptionNeedsValueText = 262,  // %1 the option
    kClimbRangeText = 263,        // %1 the value given
    kMaxStepsRangeText = 264,     // %1 the value given
    kNoCommandText = 265,
    kTwoCommandTexts = 266,
    kTaskNeedsProgramsText = 267,
    kOnlyWithTaskText = 268,  // %1 the option
    kNotWithTaskText = 269,   // %1 the option
    kJobsRangeText = 270,     // %1 the value given
    kNoTaskSectionText = 271,
    kMissingKeyText = 272,      // %1 the key
    kUnknownKeyText = 273,      // %1 the key
    kUnknownSectionText = 274,  // %1 the section
    kBadNumberText = 275,       // %1 the key, %2 its value, %3 and %4 the range
    kNoCasesText = 276,
    kSectionTwiceText = 277,  // %1 the section
    kNoProgramsFoundText = 278,
    kTaskTitleText = 279,  // %1 the title
    kProgramColumnText = 280,
    kScoreColumnText = 281,
    kPassedText = 282,
    kRoomDiffersText = 283,
    kRunErrorAtText = 284,  // %1 the code, %2 the line, %3 the column
    kRunErrorText = 285,    // %1 the code
    kStepLimitText = 286,
    kTimeLimitText = 287,
    kFileErrorText = 288,
    kTotalColumnText = 289,
    kStepLimitDetailText = 290,   // %1 the limit
    kTimeLimitDetailText = 291,   // %1 the limit in milliseconds
    kSizeDiffersText = 292,       // %1 the size found, %2 the size expected
    kCellDiffersText = 293,       // %1 x, %2 y, %3 the cell found, %4 the cell expected
    kCellText = 294,              // %1 walls, %2 bricks, %3 mark
    kPositionDiffersText = 295,   // %1 the place found, %2 the place expected
    kDirectionDiffersText = 296,  // %1 the direction found, %2 the one expected
    kEmptyCommandText = 297,      // %1 the key
    kWordLimitText = 450,
    kWordLimitDetailText = 451,  // %1 the limit
    kEmptyKeyText = 452,
    kKeyTwiceText = 453,          // %1 the key, %2 the section, %3 the line of its first value
    kLanguageNotFoundText = 454,  // %1 the name in the task file, %2 the paths looked at
    kBadCompareText = 760,        // %1 the key, %2 its value
    kWithinParText = 761,         // %1 the word of a passed case
    kEfficiencyHeadingText = 762,
    kEfficiencyCellText = 763,    // %1 the operations, %2 the words
    kOperationsColumnText = 764,  // %1 the case
    kWordsColumnText = 765,       // %1 the case
    kParColumnText = 766,         // %1 the case
    kCsvSeparatorText = 767,      // %1 the value given
    kOnlyWithCsvText = 768,       // %1 the option
    kSummaryHeadingText = 769,
    kSummaryCaseColumnText = 770,
    kSummaryPassedColumnText = 771,
    kSummaryFailureColumnText = 772,
    kSummaryFailureText = 773,  // %1 the kind of failure, %2 how many
    kExpectedLabelText = 774,
    kActualLabelText = 775,
    kCollationLocaleText = 776,
};

// The text of the current resources, its %1, %2, ... filled in turn.
QString CliString(int id);
QString CliString(int id, const QString& first);
QString CliString(int id, const QString& first, const QString& second);
QString CliString(int id, const QString& first, const QString& second, const QString& third);
QString CliString(int id, const QString& first, const QString& second, const QString& third,
                  const QString& fourth);

struct FileError;

// A file error as one line: the window's message text, and the platform's description where the
// window shows none.
QString FileErrorLine(const FileError& error);

// For standard output and error, which take UTF-8 like the run messages.
std::string Utf8(const QString& text);
