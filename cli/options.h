#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/translatecommand.h"

// What one RobikRun call is asked to do.
struct RunOptions {
    std::string commandText;
    std::optional<QString> roomFile;
    std::optional<QString> programFile;
    std::optional<QString> languageFile;
    int climb = 1;  // bricks Robik can step up
    std::optional<QString> saveRoomFile;
    std::optional<QString> expectFile;       // the whole room, Robik's place included
    std::optional<QString> expectCellsFile;  // the sizes and the cells only
    std::optional<std::int64_t> maxSteps;
    std::optional<QString> pictureFile;
    bool help = false;

    // A class check: every case of the task for every program (files or folders).
    std::optional<QString> taskFile;
    // As the shell gave them, so that a name that is not UTF-8 still names its file.
    std::vector<std::filesystem::path> programs;
    bool details = false;
    std::optional<QString> csvFile;
    char csvSeparator = ',';
    bool csvByteOrderMark = false;
    bool summary = false;  // per case, how many passed and the most common failure
    // Rows in the interface language's alphabetical order instead of the order given.
    bool sortRows = false;
    std::optional<QString> junitFile;
    std::optional<QString> picturesDir;
    std::optional<int> jobs;

    // --translate-keywords: nothing is run, the program's keywords are translated.
    std::optional<KeywordTranslationOptions> translation;
};

struct ParsedOptions {
    std::optional<RunOptions> options;
    std::string error;  // why the command line cannot be used, when options is empty
};

// Options as "--name VALUE" or "--name=VALUE"; "--" ends them; exactly one command text, or
// with --task one or more programs. The errors are in the current resources' words.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

// Whether a class check's pictures are asked for, before the options are read.
bool AsksForPictures(const std::vector<std::string>& arguments);

// The usage text of the current resources.
std::string UsageText();
