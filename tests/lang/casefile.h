#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lang/keywords.h"

// One interpreter case of a case file under tests/data/lang/ (the format is in its README.md):
// a program and a command text, the scripted world's answers, and what the run must do.
struct CaseError {
    enum class Text { None, Program, Command, Elsewhere };
    int code = 0;
    // The text the position lies in; None: reported without one; Elsewhere: in neither text.
    Text text = Text::None;
    std::size_t line = 0;
    std::size_t column = 0;

    // "-3 at command 1:6", "-4 at program 2:1", "-4"; "-3 at neither text" for a stray position.
    std::string Describe() const;
};

struct CaseFile {
    std::string command;
    std::string program;
    std::vector<int> answers;  // to the condition questions in order; 0 once they run out
    int stopAfterAsks = -1;    // the world answers the stop after this many questions; -1 never
    std::vector<std::pair<int, std::string>> spellings;  // keyword index and its spelling
    std::string room;  // for RobikRun: a room file of the rooms folder, "none", or empty
    std::optional<std::string> requests;  // the trace, words joined by single blanks
    std::optional<CaseError> error;       // none: the run reports no error
    std::optional<int> result;

    KeywordTable Keywords() const;
};

struct ParsedCase {
    std::optional<CaseFile> file;
    std::string error;  // what is wrong with the file, with its line, when file is empty
};

ParsedCase ParseCase(std::string_view bytes);

// A case file's path relative to the case folder, the parameter of the tests that run them.
struct CaseFileName {
    QString relative;
    friend std::ostream& operator<<(std::ostream& os, const CaseFileName& name) {
        return os << name.relative.toStdString();
    }
};

// The case files under the folder, sorted.
std::vector<CaseFileName> CaseFilesUnder(const QString& folder);

// A test name made of the relative path: "repeat/count_zero.case" gives "repeat_count_zero".
std::string CaseTestName(const CaseFileName& name);

// The file's bytes; nullopt when it cannot be read.
std::optional<std::string> ReadCaseBytes(const QString& path);

// The error as a case states it, from the position a run reported in one of its two texts.
CaseError ErrorAt(int code, const char* position, const std::string& program,
                  const std::string& command);

// World operations in a trace: those the room's counter counts (steps, turns, bricks), and
// those a step limit counts (marks too).
int CountedOperations(std::string_view requests);
int LimitedOperations(std::string_view requests);
