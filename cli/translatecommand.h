#pragma once

#include <QString>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// RobikRun --translate-keywords FROM.rld TO.rld PROGRAM [--output FILE]: the program with every
// keyword rewritten from one language file's spellings into the other's.
struct KeywordTranslationOptions {
    QString fromFile;
    QString toFile;
    QString programFile;
    std::optional<QString> outputFile;  // none: standard output
};

// Whether the command line asks for a keyword translation.
bool AsksForKeywordTranslation(const std::vector<std::string>& arguments);

struct ParsedKeywordTranslation {
    std::optional<KeywordTranslationOptions> options;
    bool help = false;
    std::string error;  // in the current resources' words, when neither of the above
};

ParsedKeywordTranslation ParseKeywordTranslation(const std::vector<std::string>& arguments);

// Writes the translation to `out` or the output file, every message to `err`; returns the exit
// status: 0 translated, 2 refused at a word, 4 a file that cannot be read or written.
int RunKeywordTranslation(const KeywordTranslationOptions& options, std::ostream& out,
                          std::ostream& err);

// The usage of the translation, from the current resources.
std::string KeywordTranslationUsage();
