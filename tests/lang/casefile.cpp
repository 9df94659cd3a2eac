/*
 * Reads interpreter test cases from text files and provides the values their results are compared
 * with. Lines starting with '#' form a header with the command, the world's answers and the
 * expectations; the bytes after it are the program. ParseCase walks the header and passes each "#
 * key: value" line to TakeHeader, and the first error ends the parse with its line number. ErrorAt
 * puts an error met in a run into the same form as the one expected by the file. Other functions
 * find, name and load the files and count operations in a request list.
 */
#include "tests/lang/casefile.h"

#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <charconv>
#include <set>

#include "lang/textplace.h"

namespace {

// One mebibyte, 1048576 bytes; ReadCaseBytes refuses a larger file before reading it.
constexpr qint64 kLargestCaseFile = 1 << 20;

// TakeHeader handles whatever it has not matched by name as "expect", so a key added here needs
// its own branch there.
const std::set<std::string_view> kKeys = {"command", "program", "world", "stop",
                                          "keyword", "room",    "expect"};
// The keys not listed here may repeat: answers and spellings from further lines are appended, and
// expectations are collected.
const std::set<std::string_view> kOnceKeys = {"command", "program", "stop", "room"};
// These two sets differ by check and uncheck, which are limited but not counted.
const std::set<std::string_view> kCountedWords = {"step", "left", "right", "put", "get"};
const std::set<std::string_view> kLimitedWords = {"step", "left",  "right",  "put",
                                                  "get",  "check", "uncheck"};

bool IsKeyByte(char c) {
    return c >= 'a' && c <= 'z';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Header values may spell any byte: \t \n \r \\ and \xHH.
std::optional<std::string> Unescape(std::string_view value, std::string& error) {
    // Leaves `error` alone on success, which matters because ParseCase takes a non-empty `error`
    // as failure.
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        // A backslash at the very end gives a zero byte here, which matches no escape and so is
        // reported as an error.
        const char next = i + 1 < value.size() ? value[i + 1] : '\0';
        if (next == 't' || next == 'n' || next == 'r' || next == '\\') {
            out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
            ++i;
        } else if (next == 'x' && i + 3 < value.size() && HexDigit(value[i + 2]) >= 0 &&
                   HexDigit(value[i + 3]) >= 0) {
            // "\x41" gives 4 * 16 + 1 = 65, the letter A. The index then moves past the x and both
            // digits, and the loop's own step passes the backslash.
            out += static_cast<char>(HexDigit(value[i + 2]) * 16 + HexDigit(value[i + 3]));
            i += 3;
        } else {
            error = "unknown escape in \"" + std::string(value) + "\" (\\t \\n \\r \\\\ \\xHH)";
            return std::nullopt;
        }
    }
    return out;
}

// The words are views into `text`, so they are valid just as long as its bytes are. Runs of blanks
// and tabs count as one gap, and an empty or blank text gives no words.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) {
            break;
        }
        // The last word has no blank after it; find_first_of then gives npos, which min turns into
        // the end of the text.
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

// Accepts a number just when it fills the whole text: "3x", " 3", "+3", an empty text and a value
// too large for the type all fail.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [last, failure] = std::from_chars(text.data(), end, value);
    return failure == std::errc() && last == end && !text.empty();
}

// "-3", "-3 at command 1:6", "-4 at program 2:1".
std::optional<CaseError> ParseError(std::string_view value) {
    const std::vector<std::string_view> words = Words(value);
    CaseError error;
    // Error codes are negative, so zero or a positive number is refused as a misspelled
    // expectation.
    if (words.empty() || !ParseNumber(words[0], error.code) || error.code >= 0) {
        return std::nullopt;
    }
    // A code alone is a full expectation; `text` keeps its default and no place is stated.
    if (words.size() == 1) {
        return error;
    }
    if (words.size() != 4 || words[1] != "at" || (words[2] != "program" && words[2] != "command")) {
        return std::nullopt;
    }
    error.text = words[2] == "program" ? CaseError::Text::Program : CaseError::Text::Command;
    const std::string_view place = words[3];
    const std::size_t colon = place.find(':');
    if (colon == std::string_view::npos || !ParseNumber(place.substr(0, colon), error.line) ||
        !ParseNumber(place.substr(colon + 1), error.column) || error.line == 0 ||
        error.column == 0) {
        return std::nullopt;
    }
    return error;
}

// One header line "# key: value" into the case; false with the reason in `error`.
bool TakeHeader(std::string_view key, std::string_view value, CaseFile& file, bool& hasProgram,
                std::string& error) {
    if (key == "command" || key == "program") {
        const std::optional<std::string> text = Unescape(value, error);
        if (!text) {
            return false;
        }
        (key == "command" ? file.command : file.program) = *text;
        // Set even when the value is empty, so that an empty "# program:" line still counts as
        // giving the program.
        hasProgram = hasProgram || key == "program";
        return true;
    }
    if (key == "world") {
        for (const std::string_view word : Words(value)) {
            int answer = 0;
            if (!ParseNumber(word, answer)) {
                error = "world answers are whole numbers, not \"" + std::string(word) + "\"";
                return false;
            }
            // Answers go behind those of earlier "world" lines, so a long script can be spread
            // over several lines.
            file.answers.push_back(answer);
        }
        return true;
    }
    if (key == "stop") {
        if (!ParseNumber(value, file.stopAfterAsks) || file.stopAfterAsks < 0) {
            error = "stop takes the number of questions answered before the stop";
            return false;
        }
        return true;
    }
    if (key == "keyword") {
        // The first blank ends the index and everything after it, further blanks included, is the
        // spelling. With no blank the whole value is the index and the spelling is empty.
        const std::size_t blank = value.find(' ');
        int index = -1;
        // The range is checked here because Keywords uses the index on the table without another
        // check.
        if (!ParseNumber(value.substr(0, blank), index) || index < 0 || index >= kKeywordCount) {
            error = "keyword takes an index 0..31 and its spelling";
            return false;
        }
        const std::optional<std::string> spelling =
            Unescape(blank == std::string_view::npos ? "" : value.substr(blank + 1), error);
        if (!spelling) {
            return false;
        }
        file.spellings.emplace_back(index, *spelling);
        return true;
    }
    if (key == "room") {
        file.room = std::string(value);
        return true;
    }
    // expect
    const std::vector<std::string_view> words = Words(value);
    const std::string_view kind = words.empty() ? "" : words[0];
    // The words are views into `value`, so the end of the first one gives the offset of the rest.
    // For "error -3 at command 1:6" that is 5, and " -3 at command 1:6" remains.
    const std::string_view rest =
        words.empty() ? "" : value.substr(words[0].data() + words[0].size() - value.data());
    if (kind == "requests") {
        // Further "expect requests" lines continue the list with single blanks between words. A
        // line without words still sets the field, which expects a run with no requests and is not
        // the same as expecting nothing.
        std::string requests = file.requests.value_or("");
        for (const std::string_view word : Words(rest)) {
            requests += requests.empty() ? "" : " ";
            requests += word;
        }
        file.requests = requests;
        return true;
    }
    if (kind == "error") {
        file.error = ParseError(rest);
        if (!file.error) {
            error = "expect error takes CODE, or CODE at program|command LINE:COLUMN";
            return false;
        }
        return true;
    }
    if (kind == "result") {
        int result = 0;
        if (words.size() != 2 || !ParseNumber(words[1], result)) {
            error = "expect result takes one whole number";
            return false;
        }
        file.result = result;
        return true;
    }
    error = "expect takes requests, error or result, not \"" + std::string(kind) + "\"";
    return false;
}

}  // namespace

// A code with a place comes out as "-3 at command 1:6", the form ParseError reads, so the text can
// be copied into a case file.
std::string CaseError::Describe() const {
    std::string out = std::to_string(code);
    if (text == Text::None) {
        return out;
    }
    if (text == Text::Elsewhere) {
        return out + " at neither text";
    }
    return out + " at " + (text == Text::Program ? "program " : "command ") + std::to_string(line) +
           ":" + std::to_string(column);
}

KeywordTable CaseFile::Keywords() const {
    KeywordTable table = BuiltinKeywordTable();
    // Spellings are applied in file order over the built-in table, so the last one given for an
    // index holds.
    for (const auto& [index, spelling] : spellings) {
        table[index] = spelling;
    }
    return table;
}

// Gives either a complete file or an error: `file` is set in the last step alone, after the checks
// have passed.
ParsedCase ParseCase(std::string_view bytes) {
    ParsedCase parsed;
    CaseFile file;
    bool hasCommand = false;
    bool hasProgram = false;
    std::set<std::string_view> seen;
    std::size_t at = 0;
    // The first line that does not start with '#' ends the header. Comment lines are counted as
    // well, so the number in an error is the line's place in the file.
    for (int number = 1; at < bytes.size() && bytes[at] == '#'; ++number) {
        // A last line without a line end stops at the end of the bytes, and `at` is held there and
        // not one past it.
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
        std::string_view line = bytes.substr(at, end - at);
        at = std::min(end + 1, bytes.size());
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // "# key: value"; any other line of the header is a comment.
        std::size_t keyEnd = 2;
        while (keyEnd < line.size() && IsKeyByte(line[keyEnd])) {
            ++keyEnd;
        }
        if (line.substr(0, 2) != "# " || keyEnd == 2 || keyEnd >= line.size() ||
            line[keyEnd] != ':') {
            continue;
        }
        // For "# stop: 3" the scan stops at the colon, index 6, so the key is the four characters
        // from index 2 and the value is " 3". One leading blank is dropped; further ones belong to
        // the value.
        const std::string_view key = line.substr(2, keyEnd - 2);
        std::string_view value = line.substr(keyEnd + 1);
        if (!value.empty() && value.front() == ' ') {
            value.remove_prefix(1);
        }
        std::string error;
        // A small-letter word with a colon is taken as a key, so a misspelled key is an error and
        // does not pass silently as a comment. "# Note: x" is a comment because of its capital.
        if (!kKeys.contains(key)) {
            error = "unknown key \"" + std::string(key) + "\"";
        } else if (kOnceKeys.contains(key) && !seen.insert(key).second) {
            error = "\"" + std::string(key) + "\" given twice";
        } else if (key == "expect" && value.starts_with("error") && file.error) {
            error = "a run reports one error at most";
        } else {
            // The returned bool is not looked at; the text in `error` decides, so each failing
            // path in TakeHeader has to set it.
            TakeHeader(key, value, file, hasProgram, error);
        }
        if (!error.empty()) {
            parsed.error = "line " + std::to_string(number) + ": " + error;
            return parsed;
        }
        hasCommand = hasCommand || key == "command";
    }
    // The program is every byte after the header but the file's last line end.
    std::string_view body = bytes.substr(at);
    // Tested before the lone '\n', which would match as well and leave the '\r' in the program.
    // One line end is removed, so "STEP\n\n" keeps its first.
    if (body.ends_with("\r\n")) {
        body.remove_suffix(2);
    } else if (body.ends_with('\n')) {
        body.remove_suffix(1);
    }
    if (!hasCommand) {
        parsed.error = "no \"# command:\" line";
        return parsed;
    }
    // A body that was just one line end is empty by now and does not clash with a "# program:"
    // line.
    if (hasProgram && !body.empty()) {
        parsed.error = "the program is given both by \"# program:\" and after the header";
        return parsed;
    }
    if (!hasProgram) {
        file.program = std::string(body);
    }
    parsed.file = std::move(file);
    return parsed;
}

// Gives paths relative to `folder`, which is taken to have no slash at its end: for "cases", the
// path "cases/if/else.case" becomes "if/else.case".
std::vector<CaseFileName> CaseFilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.case")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next().mid(folder.size() + 1);
    }
    // The directory iterator promises no order; sorting makes the order of the tests repeatable.
    files.sort();
    std::vector<CaseFileName> names;
    for (const QString& file : files) {
        names.push_back({file});
    }
    return names;
}

std::string CaseTestName(const CaseFileName& file) {
    const QString& path = file.relative;
    // "if/else.case" becomes "if_else". The replacement goes by UTF-8 bytes, so an accented letter
    // turns into two underscores, and paths must differ in more than such characters to get
    // different names.
    std::string name = path.chopped(path.endsWith(QStringLiteral(".case")) ? 5 : 0).toStdString();
    for (char& c : name) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        c = plain ? c : '_';
    }
    return name;
}

std::optional<std::string> ReadCaseBytes(const QString& path) {
    QFile file(path);
    // The file is opened without text translation, so "\r\n" reaches ParseCase and the program
    // unchanged.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestCaseFile) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    return bytes.toStdString();
}

// `position` must point into the very buffers of `program` or `command`, since a place is found by
// address; a copy with equal text would end as Elsewhere.
CaseError ErrorAt(int code, const char* position, const std::string& program,
                  const std::string& command) {
    CaseError error;
    error.code = code;
    // Without a position the error is its code alone, equal in form to an "expect error" line that
    // names no place.
    if (position == nullptr) {
        return error;
    }
    // The program is searched first, then the command, and the first text that holds the position
    // gives line and column.
    for (const auto& [text, kind] : {std::pair{&program, CaseError::Text::Program},
                                     std::pair{&command, CaseError::Text::Command}}) {
        if (PositionInText(text->c_str(), position)) {
            const TextPlace place = PlaceInText(text->c_str(), position);
            error.text = kind;
            error.line = place.line;
            error.column = place.column;
            return error;
        }
    }
    error.text = CaseError::Text::Elsewhere;
    return error;
}

// For "step check left" this gives 2, while LimitedOperations gives 3 because it takes in check.
// Words in neither set are passed over.
int CountedOperations(std::string_view requests) {
    const std::vector<std::string_view> words = Words(requests);
    return static_cast<int>(std::count_if(
        words.begin(), words.end(), [](std::string_view w) { return kCountedWords.contains(w); }));
}

int LimitedOperations(std::string_view requests) {
    const std::vector<std::string_view> words = Words(requests);
    return static_cast<int>(std::count_if(
        words.begin(), words.end(), [](std::string_view w) { return kLimitedWords.contains(w); }));
}
