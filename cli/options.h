#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
};

struct ParsedOptions {
    std::optional<RunOptions> options;
    std::string error;  // why the command line cannot be used, when options is empty
};

// Options as "--name VALUE" or "--name=VALUE"; "--" ends them; exactly one command text.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

std::string UsageText();
