#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class ProfileFile;

// The 32 keywords of the robot language by their fixed index; the spellings are data.
enum KeywordIndex : int {
    kProcedure = 0,
    kFunction = 1,
    kBegin = 2,
    kTrue = 3,
    kFalse = 4,
    kIs = 5,
    kIsNot = 6,
    kStep = 7,
    kLeft = 8,
    kRight = 9,
    kPut = 10,
    kGet = 11,
    kCheck = 12,
    kUncheck = 13,
    kFast = 14,
    kSlow = 15,
    kIf = 16,
    kThen = 17,
    kWhile = 18,
    kDo = 19,
    kRepeat = 20,
    kTimes = 21,
    kWall = 22,
    kBrick = 23,
    kFree = 24,
    kMark = 25,
    kName = 26,
    kElse = 27,
    kEndIf = 28,
    kEndWhile = 29,
    kEndRepeat = 30,
    kEnd = 31,
};

inline constexpr int kKeywordCount = 32;
// A spelling is held in a 256-byte buffer with its terminator.
inline constexpr std::size_t kMaxSpellingLength = 255;

// The English spellings: the fallback for every index, always available without a file.
inline constexpr std::array<std::string_view, kKeywordCount> kBuiltinSpellings = {
    "PROCEDURE", "FUNCTION", "BEGIN", "TRUE", "FALSE",  "IS",      "ISNOT",   "STEP",
    "LEFT",      "RIGHT",    "PUT",   "GET",  "CHECK",  "UNCHECK", "FAST",    "SLOW",
    "IF",        "THEN",     "WHILE", "DO",   "REPEAT", "TIMES",   "WALL",    "BRICK",
    "FREE",      "MARK",     "NAME",  "ELSE", "*IF",    "*WHILE",  "*REPEAT", "END",
};

// Entry i holds the spelling of keyword i as bytes in the user's code page.
using KeywordTable = std::array<std::string, kKeywordCount>;

// The process-wide table; every entry is empty until the first load. Written on the
// user-interface thread only, read by a run while it registers the keywords.
KeywordTable& keywordTable();

KeywordTable BuiltinKeywordTable();

// ModuleDir, the language folder and the base name joined into the language file's path.
QString LanguageFilePath(const QString& moduleDir, const QString& dirToRldFiles,
                         const QString& rldFile);

// The table a language file gives: its "Names" keys "0".."31" cut to 255 bytes, the built-in
// spelling for each missing key. A present key with an empty value gives an empty entry.
KeywordTable KeywordTableFromFile(const ProfileFile& file);

// The same for a path; a file that is missing or cannot be read gives every built-in spelling.
KeywordTable ReadKeywordTable(const QString& path);

// LoadKeywordTable's whole work with its path parts as arguments: fills the process-wide table.
// Shows nothing and never fails.
void LoadKeywordTableFrom(const QString& moduleDir, const QString& dirToRldFiles,
                          const QString& rldFile);

// The descriptive "Info" values of a language file, "?" for each one that is missing.
struct LanguageInfo {
    std::string MadeBy = "?";
    std::string FileVersion = "?";
    std::string RobikVersion = "?";
    std::string NumberOfNames = "?";
};

LanguageInfo ReadLanguageInfo(const ProfileFile& file);
