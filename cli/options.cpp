/*
 * Turns the command line into a filled RunOptions or one error text. A keyword translation goes
 * whole to its own parser; otherwise a single pass over the arguments stores each value and notes
 * which options belong to a single run and which to a class check. Whether options fit together is
 * judged only after that pass, because --task may stand anywhere among them. The first problem met
 * ends the parse with its message. The scan for pictures works on its own, on the raw arguments.
 */
#include "cli/options.h"

#include <QFile>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "check/checktexts.h"

namespace {

// In bricks, both ends allowed; RunRobik adds one for MaxJump, so 1 to 20 becomes 2 to 21 there.
constexpr int kLowestClimb = 1;
constexpr int kHighestClimb = 20;
constexpr int kMostJobs = 256;

// Options of a single run, and those of a class check; --help goes with both.
constexpr std::string_view kRunOptions[] = {"--room",         "--program",   "--language",
                                            "--climb",        "--save-room", "--expect",
                                            "--expect-cells", "--max-steps", "--picture"};
constexpr std::string_view kTaskOptions[] = {"--task",     "--csv",  "--junit",
                                             "--pictures", "--jobs", "--csv-separator"};
// These take no value and are matched as whole arguments, so "--details=1" is no flag and ends as
// an unknown option.
constexpr std::string_view kTaskFlags[] = {"--details", "--csv-bom", "--summary", "--sort"};

// A separator a spreadsheet can split on and that no number or word of the table holds: a tab
// or one ASCII punctuation mark other than the quote.
bool UsableSeparator(const std::string& value) {
    // This counts bytes: a non-ASCII character in UTF-8 has at least two and is refused, as is the
    // empty value of "--csv-separator=".
    if (value.size() != 1) {
        return false;
    }
    // Unsigned, because std::isalnum is undefined for the negative values a plain char can hold.
    const unsigned char c = static_cast<unsigned char>(value[0]);
    return c == '\t' || (c > 0x20 && c < 0x7F && c != '"' && !std::isalnum(c));
}

// Compares whole names, so a shortened option such as "--exp" is not found.
bool Among(const auto& names, std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

bool ParseInteger(std::string_view text, std::int64_t& value) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // The number must fill the whole text: "12x" stops at the x and fails, though value already
    // holds 12. Leading spaces, a plus sign and numbers beyond 64 bits fail too; a minus sign is
    // read, so callers check the range.
    return error == std::errc() && last == end && !text.empty();
}

// A file name as the shell gave it, in the file system's encoding.
QString PathArgument(const std::string& argument) {
    return QFile::decodeName(QByteArray::fromStdString(argument));
}

QString Bytes(const std::string& text) {
    return QString::fromStdString(text);
}

// Leaves options empty, which is how the caller tells an error from a usable command line.
ParsedOptions Fail(const QString& error) {
    ParsedOptions parsed;
    parsed.error = Utf8(error);
    return parsed;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
    RunOptions options;
    if (AsksForKeywordTranslation(arguments)) {
        ParsedKeywordTranslation translation = ParseKeywordTranslation(arguments);
        // A request for the translation's help counts as success even without options.
        if (!translation.options && !translation.help) {
            ParsedOptions parsed;
            parsed.error = std::move(translation.error);
            return parsed;
        }
        options.help = translation.help;
        options.translation = std::move(translation.options);
        ParsedOptions parsed;
        parsed.options = std::move(options);
        return parsed;
    }
    std::vector<std::string> positional;
    std::vector<std::string> runOptionsSeen;
    std::vector<std::string> taskOptionsSeen;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only a leading "--" makes an option: "-", "-x" and an empty argument are positional, and
        // so is everything after a bare "--".
        if (optionsEnded || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help") {
            options.help = true;
            continue;
        }
        if (Among(kTaskFlags, argument)) {
            // Each flag is joined with its earlier value, so a later flag does not clear one
            // already set.
            options.details = options.details || argument == "--details";
            options.csvByteOrderMark = options.csvByteOrderMark || argument == "--csv-bom";
            options.summary = options.summary || argument == "--summary";
            options.sortRows = options.sortRows || argument == "--sort";
            taskOptionsSeen.push_back(argument);
            continue;
        }
        std::string name = argument;
        std::optional<std::string> value;
        // Split at the first equals sign only: "--room=a=b" gives the value "a=b". "--room=" gives
        // an empty value, which still counts as given and takes no further argument.
        if (const auto equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        if (name == "--help") {
            options.help = true;
            continue;
        }
        const bool runOption = Among(kRunOptions, name);
        if (!runOption && !Among(kTaskOptions, name)) {
            return Fail(CliString(kUnknownOptionText, Bytes(name)));
        }
        (runOption ? runOptionsSeen : taskOptionsSeen).push_back(name);
        if (!value) {
            if (i + 1 >= arguments.size()) {
                return Fail(CliString(kOptionNeedsValueText, Bytes(name)));
            }
            // The next argument is taken whatever it looks like: in "--room --climb 3" the room
            // file is "--climb" and 3 becomes positional.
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
        } else if (name == "--task") {
            options.taskFile = PathArgument(*value);
        } else if (name == "--csv") {
            options.csvFile = PathArgument(*value);
        } else if (name == "--junit") {
            options.junitFile = PathArgument(*value);
        } else if (name == "--pictures") {
            options.picturesDir = PathArgument(*value);
        } else if (name == "--climb") {
            std::int64_t climb = 0;
            // Checked while still in 64 bits, so the cast to int below cannot lose anything.
            if (!ParseInteger(*value, climb) || climb < kLowestClimb || climb > kHighestClimb) {
                return Fail(CliString(kClimbRangeText, Bytes(*value)));
            }
            options.climb = static_cast<int>(climb);
        } else if (name == "--csv-separator") {
            if (!UsableSeparator(*value)) {
                return Fail(CliString(kCsvSeparatorText, Bytes(*value)));
            }
            options.csvSeparator = (*value)[0];
        } else if (name == "--jobs") {
            std::int64_t jobs = 0;
            if (!ParseInteger(*value, jobs) || jobs < 1 || jobs > kMostJobs) {
                return Fail(CliString(kJobsRangeText, Bytes(*value)));
            }
            options.jobs = static_cast<int>(jobs);
        } else {
            // Only --max-steps is left here. A name added to the option lists without a branch
            // above would be read as a step count.
            std::int64_t steps = 0;
            if (!ParseInteger(*value, steps) || steps < 0) {
                return Fail(CliString(kMaxStepsRangeText, Bytes(*value)));
            }
            options.maxSteps = steps;
        }
    }
    // Help comes before the checks of combinations, so it needs no command text; a bad value or
    // unknown option in the pass above still fails first.
    if (options.help) {
        ParsedOptions parsed;
        parsed.options = std::move(options);
        return parsed;
    }
    if (options.taskFile) {
        if (!runOptionsSeen.empty()) {
            return Fail(CliString(kNotWithTaskText, Bytes(runOptionsSeen.front())));
        }
        if (positional.empty()) {
            return Fail(CliString(kTaskNeedsProgramsText));
        }
        if (!options.csvFile) {
            for (const std::string& seen : taskOptionsSeen) {
                // The names were noted without their values, so "--csv-separator=;" is found here
                // as well.
                if (seen == "--csv-separator" || seen == "--csv-bom") {
                    return Fail(CliString(kOnlyWithCsvText, Bytes(seen)));
                }
            }
        }
        for (const std::string& program : positional) {
            options.programs.emplace_back(program);
        }
    } else {
        if (!taskOptionsSeen.empty()) {
            return Fail(CliString(kOnlyWithTaskText, Bytes(taskOptionsSeen.front())));
        }
        // A command text of several words must be quoted in the shell, or its words arrive as
        // separate arguments and are refused here.
        if (positional.size() != 1) {
            return Fail(CliString(positional.empty() ? kNoCommandText : kTwoCommandTexts));
        }
        options.commandText = positional[0];
    }
    ParsedOptions parsed;
    parsed.options = std::move(options);
    return parsed;
}

// Looks at spelling alone, without asking for a value or for --task; ParseOptions judges those
// later.
bool AsksForPictures(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--") {
            return false;
        }
        // The search from position 0 tests only the start of the argument; "--picture" of a single
        // run matches neither form.
        if (argument == "--pictures" || argument.rfind("--pictures=", 0) == 0) {
            return true;
        }
    }
    return false;
}

std::string UsageText() {
    return Utf8(CliString(kUsageText)) + KeywordTranslationUsage();
}
