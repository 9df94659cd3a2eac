/*
 * A program's keywords are translated from one language file to another as a command of its own.
 * AsksForKeywordTranslation detects the flag, ParseKeywordTranslation turns the arguments into
 * options, an error or a help request, and RunKeywordTranslation reads the three files,
 * translates, and writes to a file or to `out`. Nothing is written as a result until the whole
 * translation has succeeded.
 */
#include "cli/translatecommand.h"

#include <QFile>
#include <string_view>

#include "base/filereader.h"
#include "base/filewriter.h"
#include "base/profile.h"
#include "check/checktexts.h"
#include "cli/robikrun.h"
#include "lang/keywords.h"
#include "lang/keywordtranslation.h"
#include "lang/textplace.h"

namespace {

constexpr std::string_view kTranslateFlag = "--translate-keywords";
constexpr std::string_view kOutputOption = "--output";
constexpr int kTranslationUsageText = 730;
constexpr int kNeedsThreeFilesText = 731;
constexpr int kNotWithTranslationText = 732;

QString PathArgument(const std::string& argument) {
    return QFile::decodeName(QByteArray::fromStdString(argument));
}

std::string PathText(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Only the error is filled in, so the options stay as a new ParsedKeywordTranslation has them.
ParsedKeywordTranslation Fail(const QString& error) {
    ParsedKeywordTranslation parsed;
    parsed.error = Utf8(error);
    return parsed;
}

// The message is already on `err` when this returns nothing, so the caller only has to pick an
// exit status.
std::optional<KeywordTable> ReadLanguage(const QString& path, std::ostream& err) {
    const FileResult<ProfileFile> file = ProfileFile::Read(path);
    if (!file) {
        err << PathText(path) << ": " << Utf8(FileErrorLine(file.error())) << '\n';
        return std::nullopt;
    }
    return KeywordTableFromFile(*file);
}

}  // namespace

bool AsksForKeywordTranslation(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        // After "--" everything is a file name, even one spelled like the flag, so the search
        // stops there.
        if (argument == "--") {
            return false;
        }
        if (argument == kTranslateFlag) {
            return true;
        }
    }
    return false;
}

// An option this command does not take is refused even when "--help" was given as well, because
// help is acted on only after the loop. The file count is checked after help, so "--help" needs no
// files.
ParsedKeywordTranslation ParseKeywordTranslation(const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    std::optional<QString> output;
    bool optionsEnded = false;
    bool help = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" or a name with a single dash, such as "-a.rpr", counts as a file; only two
        // dashes start an option.
        if (optionsEnded || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            help = true;
        } else if (argument == kTranslateFlag) {
            continue;
        } else if (argument == kOutputOption || argument.starts_with("--output=")) {
            // A second "--output" is refused rather than replacing the first, in either spelling.
            if (output) {
                return Fail(CliString(kNotWithTranslationText, QString::fromStdString(argument)));
            }
            if (argument != kOutputOption) {
                // The 8 characters of "--output" and the "=" are cut off, so "--output=new.rpr"
                // gives "new.rpr".
                output = PathArgument(argument.substr(kOutputOption.size() + 1));
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken as the value whatever it looks like, and the
                // increment keeps the loop from reading it again as a file or an option.
                output = PathArgument(arguments[++i]);
            } else {
                return Fail(CliString(kOptionNeedsValueText, QString::fromStdString(argument)));
            }
        } else {
            // Only the name is quoted in the message: "--jobs=4" is reported as "--jobs". Without
            // "=", find gives npos and substr keeps the whole argument.
            const std::string name = argument.substr(0, argument.find('='));
            return Fail(CliString(kNotWithTranslationText, QString::fromStdString(name)));
        }
    }
    ParsedKeywordTranslation parsed;
    if (help) {
        parsed.help = true;
        return parsed;
    }
    if (files.size() != 3) {
        return Fail(CliString(kNeedsThreeFilesText));
    }
    // The order on the command line decides the roles: language to translate from, language to
    // translate to, program.
    parsed.options = KeywordTranslationOptions{.fromFile = PathArgument(files[0]),
                                               .toFile = PathArgument(files[1]),
                                               .programFile = PathArgument(files[2]),
                                               .outputFile = output};
    return parsed;
}

int RunKeywordTranslation(const KeywordTranslationOptions& options, std::ostream& out,
                          std::ostream& err) {
    const std::optional<KeywordTable> from = ReadLanguage(options.fromFile, err);
    // The second language is not read when the first failed, so one fault gives one message, and
    // testing `to` alone covers both.
    const std::optional<KeywordTable> to = from ? ReadLanguage(options.toFile, err) : std::nullopt;
    if (!to) {
        return kRunBadInput;
    }
    const FileResult<std::string> program = ReadFileBytes(options.programFile);
    if (!program) {
        err << PathText(options.programFile) << ": " << Utf8(FileErrorLine(program.error()))
            << '\n';
        return kRunBadInput;
    }
    const KeywordTranslation translation = TranslateProgramKeywords(*program, *from, *to);
    if (const std::optional<TranslationRefusal>& refusal = translation.refusal) {
        const std::string message = Utf8(TranslationRefusalText(*refusal, *from, *to));
        if (refusal->offset) {
            // The place of the fault is found by measuring the text before it: the end of this
            // prefix is where the refused spot begins, and its line and column go into the
            // message.
            const std::string head = program->substr(0, *refusal->offset);
            const TextPlace place = PlaceInText(head.c_str(), head.c_str() + head.size());
            err << PathText(options.programFile) << ':' << place.line << ':' << place.column << ": "
                << message << '\n';
        } else {
            // A language that spells two keywords alike is the file at fault.
            const bool source = refusal->reason == TranslationRefusal::Reason::SourceSpellingsClash;
            err << PathText(source ? options.fromFile : options.toFile) << ": " << message << '\n';
        }
        // A refused translation ends with 2, while files that cannot be read or written end with
        // 4.
        return kRunError;
    }
    if (options.outputFile) {
        if (const FileResult<void> written = WriteFileBytes(*options.outputFile, translation.text);
            !written) {
            err << PathText(*options.outputFile) << ": " << Utf8(FileErrorLine(written.error()))
                << '\n';
            return kRunBadInput;
        }
        return kRunOk;
    }
    // The text is written by its length and without an added newline, so zero bytes survive and
    // the output is exactly the translated program.
    out.write(translation.text.data(), static_cast<std::streamsize>(translation.text.size()));
    // Flushing first makes a failed write, such as to a full disk, show in the stream's state
    // before it decides the exit status.
    out.flush();
    return out ? kRunOk : kRunBadInput;
}

std::string KeywordTranslationUsage() {
    return Utf8(CliString(kTranslationUsageText));
}
