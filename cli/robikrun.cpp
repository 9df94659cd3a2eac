#include "cli/robikrun.h"

#include <QImage>
#include <QSaveFile>
#include <optional>
#include <string>

#include "base/appsettings.h"
#include "base/profile.h"
#include "base/resources.h"
#include "cli/roomcompare.h"
#include "cli/runthread.h"
#include "cli/worldhost.h"
#include "lang/interpreter.h"
#include "lang/keywords.h"
#include "lang/runerrors.h"
#include "lang/runtexts.h"
#include "lang/textplace.h"
#include "world/files/roomfile.h"
#include "world/graphics.h"

namespace {

constexpr int kRoomRefusedString = 154;
constexpr int kRoomSaveFailedString = 152;

std::string Text(int id) {
    return resources().String(id).toStdString();
}

void Complain(std::ostream& err, const std::string& file, const std::string& message) {
    err << file << ": " << message << '\n';
}

// A room file read with LoadRoom's rules; nullopt after the message was written.
std::optional<RoomData> ReadRoom(const std::string& path, std::ostream& err) {
    RoomLoadResult loaded = LoadRoomFile(path);
    switch (loaded.status) {
        case RoomLoadStatus::Loaded:
            return std::move(loaded.room);
        case RoomLoadStatus::CannotOpen:
            Complain(err, path, loaded.error);
            return std::nullopt;
        case RoomLoadStatus::Refused:
            Complain(err, path, Text(kRoomRefusedString));
            break;
    }
    return std::nullopt;
}

std::optional<KeywordTable> ReadKeywords(const RunOptions& options, std::ostream& err) {
    if (!options.languageFile) {
        return BuiltinKeywordTable();
    }
    std::string error;
    const std::optional<ProfileFile> file = ProfileFile::Read(*options.languageFile, &error);
    if (!file) {
        Complain(err, *options.languageFile, error);
        return std::nullopt;
    }
    return KeywordTableFromFile(*file);
}

struct RunResult {
    std::vector<WorldHost::ReportedError> errors;
    bool stoppedBySteps = false;
};

// The interpreter runs on a thread with the run thread's stack, as in the window. A run whose
// thread cannot be made is reported as the memory error it is, not as a run that did nothing.
RunResult RunInterpreter(CGraphics& graphics, const RunTexts& texts, const std::string& program,
                         const std::string& command, std::optional<std::int64_t> maxSteps) {
    WorldHost host(graphics, maxSteps);
    const bool ran = DoOnRunThread([&] {
        CInterpreter interpreter(texts.keywords);
        interpreter.SetHost(&host);
        interpreter.LoadProgram(program.c_str() + texts.programStart);
        interpreter.ExecuteBlock(command.c_str(), nullptr, kBlockLow, kBlockHigh);
    });
    if (!ran) {
        return {{{kErrorOutOfMemory, nullptr}}, false};
    }
    return {host.Errors(), host.StoppedBySteps()};
}

// An error inside the program or the command text is shown at its line and column. One with no
// place in either lies in the keyword table when it is a clash of names, else in this run.
void PrintError(std::ostream& err, const WorldHost::ReportedError& error,
                const std::string& program, const std::string& command, const RunOptions& options,
                const KeywordTable& keywords) {
    if (PositionInText(program.c_str(), error.position)) {
        const TextPlace at = PlaceInText(program.c_str(), error.position);
        err << (options.programFile ? *options.programFile : "<program>") << ':' << at.line << ':'
            << at.column;
    } else if (PositionInText(command.c_str(), error.position)) {
        const TextPlace at = PlaceInText(command.c_str(), error.position);
        err << "<command>:" << at.line << ':' << at.column;
    } else if (error.code == kErrorDuplicateName) {
        err << options.languageFile.value_or("<language>");
    } else {
        err << "RobikRun";
    }
    err << ": error " << error.code << ": " << RunErrorMessage(error.code, keywords).toStdString()
        << '\n';
}

// The differences from one expected room, each line after the file's name; nullopt when the
// expected room cannot be built, after the message was written.
std::optional<bool> Differs(const CGraphics& graphics, const RoomData& expected,
                            const std::string& path, RoomParts parts, std::ostream& err) {
    CGraphics wanted;
    if (!ApplyRoom(wanted, expected)) {
        Complain(err, path, Text(kRoomRefusedString));
        return std::nullopt;
    }
    const std::vector<std::string> differences = CompareRooms(graphics, wanted, parts);
    for (const std::string& difference : differences) {
        err << path << ": " << difference << '\n';
    }
    return !differences.empty();
}

bool WritePicture(const CGraphics& graphics, const std::string& path, std::ostream& err) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        Complain(err, path, file.errorString().toStdString());
        return false;
    }
    if (!graphics.SceneImage().save(&file, "PNG") || !file.commit()) {
        Complain(err, path, file.errorString().toStdString());
        return false;
    }
    return true;
}

}  // namespace

int RunRobik(const RunOptions& options, std::ostream& out, std::ostream& err) {
    AppSettings& settings = appSettings();
    settings = AppSettings{};
    settings.MaxJump = options.climb + 1;

    const std::optional<KeywordTable> keywords = ReadKeywords(options, err);
    if (!keywords) {
        return kRunBadInput;
    }
    keywordTable() = *keywords;

    std::string program;
    if (options.programFile) {
        std::string error;
        std::optional<std::string> bytes = ReadFileBytes(*options.programFile, &error);
        if (!bytes) {
            Complain(err, *options.programFile, error);
            return kRunBadInput;
        }
        program = std::move(*bytes);
    }
    std::optional<RoomData> room;
    if (options.roomFile && !(room = ReadRoom(*options.roomFile, err))) {
        return kRunBadInput;
    }
    std::optional<RoomData> expected;
    if (options.expectFile && !(expected = ReadRoom(*options.expectFile, err))) {
        return kRunBadInput;
    }
    std::optional<RoomData> expectedCells;
    if (options.expectCellsFile && !(expectedCells = ReadRoom(*options.expectCellsFile, err))) {
        return kRunBadInput;
    }

    CGraphics graphics;
    const bool made = room ? ApplyRoom(graphics, *room) : graphics.Init() == 0;
    if (!made) {
        Complain(err, options.roomFile.value_or("<room>"), Text(kRoomRefusedString));
        return kRunBadInput;
    }
    graphics.DrawingOff();

    const RunTexts texts = PrepareRunTexts(program, *keywords);
    const std::string command = CommandBytesForRun(options.commandText, texts.encoding);
    const RunResult run = RunInterpreter(graphics, texts, program, command, options.maxSteps);
    for (const WorldHost::ReportedError& error : run.errors) {
        PrintError(err, error, program, command, options, *keywords);
    }
    out << "counter=" << graphics.counter << " x=" << graphics.robotX + 1
        << " y=" << graphics.robotY + 1 << " direction=" << graphics.direction << '\n';

    bool written = true;
    if (options.saveRoomFile) {
        const RoomSaveResult saved = SaveRoomFile(graphics, *options.saveRoomFile);
        if (saved.status == RoomSaveStatus::CannotCreate) {
            Complain(err, *options.saveRoomFile, saved.error);
            written = false;
        } else if (saved.status == RoomSaveStatus::WriteFailed) {
            Complain(err, *options.saveRoomFile, Text(kRoomSaveFailedString));
            written = false;
        }
    }
    if (options.pictureFile) {
        graphics.DrawingOn();
        written = WritePicture(graphics, *options.pictureFile, err) && written;
    }
    bool differs = false;
    if (expected) {
        const std::optional<bool> found =
            Differs(graphics, *expected, *options.expectFile, RoomParts::CellsAndRobik, err);
        if (!found) {
            return kRunBadInput;
        }
        differs = *found;
    }
    if (expectedCells) {
        const std::optional<bool> found =
            Differs(graphics, *expectedCells, *options.expectCellsFile, RoomParts::CellsOnly, err);
        if (!found) {
            return kRunBadInput;
        }
        differs = *found || differs;
    }

    if (!written) {
        return kRunBadInput;
    }
    if (!run.errors.empty()) {
        return kRunError;
    }
    if (run.stoppedBySteps) {
        return kRunStoppedBySteps;
    }
    return differs ? kRunRoomDiffers : kRunOk;
}
