/*
 * Turns a task file into a Task with its rooms and keyword table already loaded, or into one
 * TaskFault for the first thing found wrong. LoadTask fetches the bytes, and ParseTask takes a
 * TaskReader through three passes: the names, the [Task] section, the cases. That order is needed,
 * because the first pass collects the case sections and the second sets the defaults that the
 * third gives to each case. The passes share the parsed profile, the fault and the map of rooms
 * already read.
 */
#include "check/taskfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <map>
#include <string_view>

#include "base/asciicase.h"
#include "base/filereader.h"
#include "base/profile.h"
#include "base/textcodec.h"
#include "check/checktexts.h"
#include "world/files/roomreader.h"

namespace {

constexpr std::string_view kTaskSection = "Task";
constexpr std::string_view kCasePrefix = "Case";
// One hour. It fits an int, so the casts after the range check lose nothing; the step and word
// limits go beyond 32 bits and stay 64-bit throughout.
constexpr std::int64_t kLongestTimeLimitMs = 3600000;
constexpr std::int64_t kMostSteps = 1000000000000;
constexpr std::int64_t kMostWords = 1000000000000;
constexpr std::int64_t kHighestWeight = 1000000;
constexpr std::int64_t kHighestClimb = 20;

// Names and values of the task file as a person reads them: UTF-8, or else Windows-1250.
QString FromBytes(std::string_view bytes) {
    return DecodeForWidget(bytes).text;
}

// A path as the file system spells it.
QString PathFromBytes(std::string_view bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// The number of a case section ("Case12" gives 12), or nullopt for any other name.
std::optional<int> CaseNumber(std::string_view section) {
    // The bare word "Case" is refused here, so the digits below are never empty.
    if (section.size() <= kCasePrefix.size() ||
        !EqualIgnoringAsciiCase(section.substr(0, kCasePrefix.size()), kCasePrefix)) {
        return std::nullopt;
    }
    const std::string_view digits = section.substr(kCasePrefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole rest must be a number from 1 up: "Case12x" stops before the end, "Case0" and
    // "Case-1" fall below 1, and a number too big for an int sets the error. "Case07" passes as 7,
    // so CheckNames sees it as the same case as "Case7".
    if (error != std::errc() || end != digits.data() + digits.size() || number < 1) {
        return std::nullopt;
    }
    return number;
}

// Reads one task file; each step that finds a fault leaves it in `fault` and says false.
class TaskReader {
  public:
    TaskReader(const QString& path, const QString& languagesFolder, const ProfileFile& profile)
        : path_(path),
          folder_(QFileInfo(path).absoluteDir()),
          languagesFolder_(languagesFolder),
          profile_(profile) {}

    bool CheckNames();
    bool ReadTaskKeys(Task& task);
    bool ReadCases(Task& task);

    TaskFault fault;

  private:
    bool Fail(int line, QString message) {
        fault = {path_, line, std::move(message)};
        return false;
    }
    int LineOf(std::string_view section, std::string_view key) const;
    bool Number(std::string_view section, std::string_view key, std::int64_t low, std::int64_t high,
                std::int64_t& value);
    QString PathOf(std::string_view value) const {
        return QDir::cleanPath(folder_.absoluteFilePath(PathFromBytes(value)));
    }
    bool Comparison(std::string_view section, RoomParts& parts);
    bool ReadRoom(std::string_view section, std::string_view key, QString& file, RoomData& room);
    bool ReadLanguage(std::string_view name, Task& task);
    const FileResult<RoomData>& RoomOf(const QString& file);

    QString path_;
    QDir folder_;
    QString languagesFolder_;
    const ProfileFile& profile_;
    // Sections in the order of their numbers, with their header lines.
    std::vector<std::pair<int, ProfileFile::Line>> caseSections_;
    // A view of the text, not a copy; ReadCases makes the string for each case. It stays empty
    // when [Task] has no Command, which is a fault only for a case without its own.
    std::optional<std::string_view> taskCommand_;
    // The file cannot give -1, since Number accepts 0 and up for this key, so a limit of 0 stays
    // distinct from no limit.
    std::int64_t taskMaxSteps_ = -1;  // none
    std::int64_t taskMaxWords_ = kDefaultMaxWords;
    std::int64_t taskPar_ = -1;  // none
    // Each room file read once, however many cases start from it or expect it.
    std::map<QString, FileResult<RoomData>> roomsRead_;
};

// Finds the line to blame in a fault: the first with this key in the section, or the section's
// header when the key is empty. Gives 0 when nothing matches.
int TaskReader::LineOf(std::string_view section, std::string_view key) const {
    for (const ProfileFile::Line& line : profile_.Outline()) {
        if (line.header == key.empty() && EqualIgnoringAsciiCase(line.section, section) &&
            EqualIgnoringAsciiCase(line.key, key)) {
            return line.line;
        }
    }
    return 0;
}

// Walks the lines in file order and refuses what the later passes would not notice, since they ask
// only for the names they know: a misspelt "MaxStep=100" would otherwise leave the program without
// that limit. It also fills caseSections_, so it has to run before ReadCases.
bool TaskReader::CheckNames() {
    static constexpr std::string_view kTaskKeys[] = {"Title",    "Command",     "MaxSteps",
                                                     "MaxWords", "TimeLimitMs", "Climb",
                                                     "Language", "Compare",     "Par"};
    static constexpr std::string_view kCaseKeys[] = {
        "Room",    "Expected", "Command",     "MaxSteps", "MaxWords", "Weight",
        "Compare", "Climb",    "TimeLimitMs", "Hint",     "Hidden",   "Par"};
    bool taskSeen = false;
    // The keys of the section being read, for one given twice.
    std::vector<ProfileFile::Line> sectionKeys;
    for (const ProfileFile::Line& line : profile_.Outline()) {
        const bool isTask = EqualIgnoringAsciiCase(line.section, kTaskSection);
        const std::optional<int> caseNumber = CaseNumber(line.section);
        if (!isTask && !caseNumber) {
            return Fail(line.line, CliString(kUnknownSectionText, FromBytes(line.section)));
        }
        if (line.header) {
            // Keys must be unique only within their section: Command may stand in [Task] and again
            // in each case.
            sectionKeys.clear();
            // Cases are compared by number, not by spelling. The number is there whenever the
            // section is not [Task], so it can be read without a test.
            const bool twice =
                isTask ? taskSeen
                       : std::any_of(caseSections_.begin(), caseSections_.end(),
                                     [&](const auto& seen) { return seen.first == *caseNumber; });
            if (twice) {
                return Fail(line.line, CliString(kSectionTwiceText, FromBytes(line.section)));
            }
            if (isTask) {
                taskSeen = true;
            } else {
                caseSections_.emplace_back(*caseNumber, line);
            }
            continue;
        }
        if (line.key.empty()) {
            return Fail(line.line, CliString(kEmptyKeyText));
        }
        const auto known = [&](const auto& keys) {
            return std::any_of(std::begin(keys), std::end(keys), [&](std::string_view key) {
                return EqualIgnoringAsciiCase(key, line.key);
            });
        };
        if (!(isTask ? known(kTaskKeys) : known(kCaseKeys))) {
            return Fail(line.line, CliString(kUnknownKeyText, FromBytes(line.key)));
        }
        // The profile reader would keep the first silently: a teacher's second line must not be
        // lost without a word.
        for (const ProfileFile::Line& seen : sectionKeys) {
            if (EqualIgnoringAsciiCase(seen.key, line.key)) {
                return Fail(line.line,
                            CliString(kKeyTwiceText, FromBytes(line.key), FromBytes(line.section),
                                      QString::number(seen.line)));
            }
        }
        sectionKeys.push_back(line);
    }
    if (!taskSeen) {
        return Fail(0, CliString(kNoTaskSectionText));
    }
    if (caseSections_.empty()) {
        return Fail(0, CliString(kNoCasesText));
    }
    // The sections may stand in any order in the file: Case10, Case2, Case1 become 1, 2, 10, where
    // sorting by text would put Case10 before Case2.
    std::stable_sort(caseSections_.begin(), caseSections_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

// An absent key is no fault: value keeps what the caller put there, which is how defaults pass
// through. It is written only after every check, so a refused number never reaches it.
bool TaskReader::Number(std::string_view section, std::string_view key, std::int64_t low,
                        std::int64_t high, std::int64_t& value) {
    const std::optional<std::string_view> text = profile_.Find(section, key);
    if (!text) {
        return true;
    }
    std::int64_t number = 0;
    const char* end = text->data() + text->size();
    const auto [last, error] = std::from_chars(text->data(), end, number);
    // from_chars takes no leading blank or plus sign and stops at the first character it cannot
    // use: "60s" gives 60 with last at the s, and is refused instead of being read as 60. Both
    // ends of the range are allowed.
    if (text->empty() || error != std::errc() || last != end || number < low || number > high) {
        return Fail(LineOf(section, key),
                    CliString(kBadNumberText, FromBytes(key), FromBytes(*text),
                              QString::number(low), QString::number(high)));
    }
    value = number;
    return true;
}

// Without the key, parts stays as it was: the default of Task for [Task], the task's choice for a
// case. An empty value is neither word and so a fault.
bool TaskReader::Comparison(std::string_view section, RoomParts& parts) {
    const std::optional<std::string_view> text = profile_.Find(section, "Compare");
    if (!text) {
        return true;
    }
    if (EqualIgnoringAsciiCase(*text, "all")) {
        parts = RoomParts::CellsAndRobik;
    } else if (EqualIgnoringAsciiCase(*text, "cells")) {
        parts = RoomParts::CellsOnly;
    } else {
        return Fail(LineOf(section, "Compare"),
                    CliString(kBadCompareText, QStringLiteral("Compare"), FromBytes(*text)));
    }
    return true;
}

bool TaskReader::ReadRoom(std::string_view section, std::string_view key, QString& file,
                          RoomData& room) {
    const std::optional<std::string_view> name = profile_.Find(section, key);
    if (!name || name->empty()) {
        // An empty name counts as missing. The fault points at the section's header, because a
        // missing key has no line of its own.
        return Fail(LineOf(section, {}), CliString(kMissingKeyText, FromBytes(key)));
    }
    file = PathOf(*name);
    const FileResult<RoomData>& loaded = RoomOf(file);
    if (!loaded) {
        return Fail(LineOf(section, key),
                    FromBytes(*name) + QStringLiteral(": ") + FileErrorLine(loaded.error()));
    }
    room = *loaded;
    return true;
}

// Reads a file at the first request and keeps the result under its full, cleaned path, so "a.rrm"
// and "./a.rrm" share an entry. The reference stays valid while other rooms are added, because
// std::map does not move its elements.
const FileResult<RoomData>& TaskReader::RoomOf(const QString& file) {
    auto found = roomsRead_.find(file);
    if (found == roomsRead_.end()) {
        found = roomsRead_.emplace(file, ReadAnyRoom(file)).first;
    }
    return found->second;
}

bool TaskReader::ReadTaskKeys(Task& task) {
    task.file = path_;
    task.title = FromBytes(profile_.Find(kTaskSection, "Title").value_or(""));
    const std::optional<std::string_view> command = profile_.Find(kTaskSection, "Command");
    // These start from the defaults in Task, so an absent key changes nothing. They are 64-bit
    // because Number writes that type, and are narrowed after the range check.
    std::int64_t timeLimit = task.timeLimitMs;
    std::int64_t climb = task.climb;
    std::int64_t maxSteps = -1;
    std::int64_t maxWords = kDefaultMaxWords;
    if (!Number(kTaskSection, "TimeLimitMs", 1, kLongestTimeLimitMs, timeLimit) ||
        !Number(kTaskSection, "Climb", 1, kHighestClimb, climb) ||
        !Number(kTaskSection, "MaxSteps", 0, kMostSteps, maxSteps) ||
        !Number(kTaskSection, "MaxWords", 0, kMostWords, maxWords) ||
        !Number(kTaskSection, "Par", 0, kMostSteps, taskPar_) ||
        !Comparison(kTaskSection, task.compare)) {
        return false;
    }
    if (taskPar_ >= 0) {
        task.par = taskPar_;
    }
    task.timeLimitMs = static_cast<int>(timeLimit);
    task.climb = static_cast<int>(climb);
    // The built-in words hold when Language is absent or empty; ReadLanguage replaces them once
    // its file has been read.
    task.keywords = BuiltinKeywordTable();
    if (const std::optional<std::string_view> language = profile_.Find(kTaskSection, "Language");
        language && !language->empty() && !ReadLanguage(*language, task)) {
        return false;
    }
    // The task's command and limits are the defaults of its cases; a case may bring its own.
    taskCommand_ = command;
    taskMaxSteps_ = maxSteps;
    taskMaxWords_ = maxWords;
    return true;
}

bool TaskReader::ReadLanguage(std::string_view name, Task& task) {
    const int line = LineOf(kTaskSection, "Language");
    // The file beside the task wins. The languages folder is tried only for a relative name that
    // is not found there; for an absolute name, or with no such folder, path stays as it is and
    // the read below reports the missing file.
    const QString beside = PathOf(name);
    QString path = beside;
    // A task written beside the build's languages names them as the installed program has them.
    if (!QFileInfo::exists(beside) && !languagesFolder_.isEmpty() &&
        QFileInfo(PathFromBytes(name)).isRelative()) {
        const QString installed =
            QDir::cleanPath(QDir(languagesFolder_).absoluteFilePath(PathFromBytes(name)));
        if (!QFileInfo::exists(installed)) {
            return Fail(line, CliString(kLanguageNotFoundText, FromBytes(name),
                                        QDir::toNativeSeparators(beside) + QStringLiteral("; ") +
                                            QDir::toNativeSeparators(installed)));
        }
        path = installed;
    }
    const FileResult<ProfileFile> file = ProfileFile::Read(path);
    if (!file) {
        return Fail(line, FromBytes(name) + QStringLiteral(": ") + FileErrorLine(file.error()));
    }
    task.languageFile = path;
    task.keywords = KeywordTableFromFile(*file);
    return true;
}

// Builds the cases in the order of their numbers, each starting from the task's values and
// replacing those it names itself. With TimeLimitMs=30000 in [Task] and 5000 in Case1, Case1 gets
// 5000 and Case2 gets 30000.
bool TaskReader::ReadCases(Task& task) {
    for (const auto& [number, header] : caseSections_) {
        const std::string_view section = header.section;
        TaskCase taskCase;
        taskCase.name = std::string(section);
        std::int64_t weight = taskCase.weight;
        std::int64_t maxSteps = taskMaxSteps_;
        std::int64_t climb = task.climb;
        std::int64_t timeLimit = task.timeLimitMs;
        std::int64_t hidden = 0;
        // A case can replace an inherited Par or MaxSteps but not lift it, because the lowest
        // number the file may give is 0.
        std::int64_t par = taskPar_;
        taskCase.maxWords = taskMaxWords_;
        taskCase.compare = task.compare;
        if (!ReadRoom(section, "Room", taskCase.roomFile, taskCase.room) ||
            !ReadRoom(section, "Expected", taskCase.expectedFile, taskCase.expected) ||
            !Number(section, "Weight", 0, kHighestWeight, weight) ||
            !Number(section, "MaxSteps", 0, kMostSteps, maxSteps) ||
            !Number(section, "MaxWords", 0, kMostWords, taskCase.maxWords) ||
            !Number(section, "Climb", 1, kHighestClimb, climb) ||
            !Number(section, "TimeLimitMs", 1, kLongestTimeLimitMs, timeLimit) ||
            !Number(section, "Hidden", 0, 1, hidden) ||
            !Number(section, "Par", 0, kMostSteps, par) || !Comparison(section, taskCase.compare)) {
            return false;
        }
        taskCase.climb = static_cast<int>(climb);
        taskCase.timeLimitMs = static_cast<int>(timeLimit);
        taskCase.hidden = hidden == 1;
        if (par >= 0) {
            taskCase.par = par;
        }
        taskCase.hint = FromBytes(profile_.Find(section, "Hint").value_or(""));
        // A case's own command counts even when it is empty: it is then refused below and not
        // replaced by the task's. The flag also decides whether the fault points at the case's
        // line or the task's.
        const bool ownCommand = profile_.Find(section, "Command").has_value();
        const std::optional<std::string_view> command =
            ownCommand ? profile_.Find(section, "Command") : taskCommand_;
        if (!command) {
            return Fail(header.line, CliString(kMissingKeyText, QStringLiteral("Command")));
        }
        // An empty command would run nothing, and every room left as it was would pass.
        if (command->find_first_not_of(" \t") == std::string_view::npos) {
            return Fail(LineOf(ownCommand ? section : kTaskSection, "Command"),
                        CliString(kEmptyCommandText, QStringLiteral("Command")));
        }
        taskCase.command = std::string(*command);
        taskCase.weight = static_cast<int>(weight);
        if (maxSteps >= 0) {
            taskCase.maxSteps = maxSteps;
        }
        task.cases.push_back(std::move(taskCase));
    }
    return true;
}

}  // namespace

LoadedTask LoadTask(const QString& path, const QString& languagesFolder) {
    const FileResult<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        LoadedTask loaded;
        loaded.fault = {path, 0, FileErrorLine(bytes.error())};
        return loaded;
    }
    return ParseTask(path, languagesFolder, *bytes);
}

LoadedTask ParseTask(const QString& path, const QString& languagesFolder, std::string_view bytes) {
    LoadedTask loaded;
    const ProfileFile profile = ProfileFile::Parse(bytes);
    TaskReader reader(path, languagesFolder, profile);
    Task task;
    // The first pass that fails ends the reading, so one fault is reported at a time. The task is
    // handed over only when all three succeed; a half-filled one is dropped.
    if (!reader.CheckNames() || !reader.ReadTaskKeys(task) || !reader.ReadCases(task)) {
        loaded.fault = reader.fault;
        return loaded;
    }
    loaded.task = std::move(task);
    return loaded;
}
