#include "cli/options.h"

#include <QFile>
#include <charconv>
#include <string_view>

namespace {

constexpr int kLowestClimb = 1;
constexpr int kHighestClimb = 20;

bool ParseInteger(std::string_view text, std::int64_t& value) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end && !text.empty();
}

// A file name as the shell gave it, in the file system's encoding.
QString PathArgument(const std::string& argument) {
    return QFile::decodeName(QByteArray::fromStdString(argument));
}

ParsedOptions Fail(std::string error) {
    ParsedOptions parsed;
    parsed.error = std::move(error);
    return parsed;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
    RunOptions options;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = argument;
        std::optional<std::string> value;
        if (const auto equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        if (name == "--help") {
            options.help = true;
            continue;
        }
        const bool known = name == "--room" || name == "--program" || name == "--language" ||
                           name == "--climb" || name == "--save-room" || name == "--expect" ||
                           name == "--expect-cells" || name == "--max-steps" || name == "--picture";
        if (!known) {
            return Fail("unknown option " + name);
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                return Fail(name + " needs a value");
            }
            value = arguments[++i];
        }
        if (name == "--room") {
            options.roomFile = PathArgument(*value);
        } else if (name == "--program") {
            options.programFile = PathArgument(*value);
        } else if (name == "--language") {
            options.languageFile = PathArgument(*value);
        } else if (name == "--save-room") {
            options.saveRoomFile = PathArgument(*value);
        } else if (name == "--expect") {
            options.expectFile = PathArgument(*value);
        } else if (name == "--expect-cells") {
            options.expectCellsFile = PathArgument(*value);
        } else if (name == "--picture") {
            options.pictureFile = PathArgument(*value);
        } else if (name == "--climb") {
            std::int64_t climb = 0;
            if (!ParseInteger(*value, climb) || climb < kLowestClimb || climb > kHighestClimb) {
                return Fail("--climb takes a number of bricks from 1 to 20, not " + *value);
            }
            options.climb = static_cast<int>(climb);
        } else {
            std::int64_t steps = 0;
            if (!ParseInteger(*value, steps) || steps < 0) {
                return Fail("--max-steps takes a number of operations of 0 or more, not " + *value);
            }
            options.maxSteps = steps;
        }
    }
    if (options.help) {
        ParsedOptions parsed;
        parsed.options = std::move(options);
        return parsed;
    }
    if (positional.size() != 1) {
        return Fail(positional.empty() ? "no command text given"
                                       : "more than one command text given");
    }
    options.commandText = positional[0];
    ParsedOptions parsed;
    parsed.options = std::move(options);
    return parsed;
}

std::string UsageText() {
    return "Usage: RobikRun [options] COMMAND-TEXT\n"
           "Runs one command text against a program on a room, without a window.\n"
           "\n"
           "  --room FILE          room file (.rrm, or .rum of the older Robik program);\n"
           "                       default the empty 8 x 8 room, height 10\n"
           "  --program FILE       program text (.rpr); default none\n"
           "  --language FILE      language-definition file (.rld); default built-in words\n"
           "  --climb N            bricks Robik can step up, 1..20; default 1\n"
           "  --save-room FILE     write the room after the run\n"
           "  --expect FILE        compare the room after the run with this room file: the\n"
           "                       sizes, every cell, Robik's position and direction\n"
           "  --expect-cells FILE  compare only the sizes and the cells (bricks, walls,\n"
           "                       marks), for tasks where Robik's final place is free\n"
           "  --max-steps N        allow at most N world operations (steps, turns, bricks,\n"
           "                       marks); the run stops at the first one beyond them\n"
           "  --picture FILE       write the scene after the run as a PNG picture\n"
           "  --help               show this text\n"
           "\n"
           "Prints \"counter=N x=X y=Y direction=D\" after the run: the counter of steps,\n"
           "turns and bricks (marks do not count), Robik's cell counted from 1, and the way\n"
           "he faces: 0 towards +x, 1 towards +y, 2 towards -x, 3 towards -y.\n"
           "A run error is printed as \"PLACE:LINE:COLUMN: error CODE: MESSAGE\" on standard\n"
           "error; a clash of keywords in the language file as \"FILE: error CODE: MESSAGE\".\n"
           "--expect and --expect-cells may be given together: the room must match both, and\n"
           "each difference is printed after the name of the file it differs from.\n"
           "Every room file may be an .rrm file or a .rum file of the older Robik program,\n"
           "told apart by its contents; a .rum room holds no place of Robik, so he starts at\n"
           "x=1 y=1 facing +x, and --expect with a .rum room expects him there.\n"
           "\n"
           "Exit status: 0 the run ended without error (and the room matched), 1 the room\n"
           "differs from --expect or --expect-cells, 2 a run error, 3 stopped by --max-steps\n"
           "(nothing after the stop is reported), 4 a file could not be read, was refused or\n"
           "could not be written, or the command line is wrong.\n";
}
