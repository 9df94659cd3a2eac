#include "cli/robikrun.h"

#include <QFile>
#include <optional>
#include <string>

#include "base/appsettings.h"
#include "base/fileerrortext.h"
#include "base/filereader.h"
#include "base/filewriter.h"
#include "base/profile.h"
#include "base/resources.h"
#include "check/checktexts.h"
#include "check/roomcompare.h"
#include "check/worldhost.h"
#include "cli/picturemodule.h"
#include "lang/interpreter.h"
#include "lang/keywords.h"
#include "lang/runerrors.h"
#include "lang/runtexts.h"
#include "lang/textplace.h"
#include "run/runthread.h"
#include "world/files/roomfile.h"
#include "world/files/roomreader.h"
#include "world/graphics.h"

namespace {

std::string Text(int id) {
    return resources().String(id).toStdString();
}

// A path as the file system spells it, the way the shell gave it.
std::string PathText(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

void Complain(std::ostream& err, const QString& file, const std::string& message) {
    err << PathText(file) << ": " << message << '\n';
}

// The window's message text, and the platform's description where the window shows none.
void Complain(std::ostream& err, const QString& file, const FileError& error) {
    std::string message = FileErrorText(error).toStdString();
    const QString detail = FileErrorDetail(error);
    if (!detail.isEmpty() && FileErrorText(error) != detail) {
        message += " (" + detail.toStdString() + ')';
    }
    Complain(err, file, message);
}

// A room of either kind; nullopt after the message was written.
std::optional<RoomData> ReadRoom(const QString& path, std::ostream& err) {
    FileResult<RoomData> room = ReadAnyRoom(path);
    if (!room) {
        Complain(err, path, room.error());
        return std::nullopt;
    }
    return std::move(*room);
}

std::optional<KeywordTable> ReadKeywords(const RunOptions& options, std::ostream& err) {
    if (!options.languageFile) {
        return BuiltinKeywordTable();
    }
    const FileResult<ProfileFile> file = ProfileFile::Read(*options.languageFile);
    if (!file) {
        Complain(err, *options.languageFile, file.error());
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
        err << (options.programFile ? PathText(*options.programFile) : "<program>") << ':'
            << at.line << ':' << at.column;
    } else if (PositionInText(command.c_str(), error.position)) {
        const TextPlace at = PlaceInText(command.c_str(), error.position);
        err << "<command>:" << at.line << ':' << at.column;
    } else if (error.code == kErrorDuplicateName) {
        err << (options.languageFile ? PathText(*options.languageFile) : "<language>");
    } else {
        err << "RobikRun";
    }
    err << ": error " << error.code << ": " << RunErrorMessage(error.code, keywords).toStdString()
        << '\n';
}

// The differences from one expected room, each line after the file's name; nullopt when the
// expected room cannot be built, after the message was written.
std::optional<bool> Differs(const CGraphics& graphics, const RoomData& expected,
                            const AppSettings& settings, const QString& path, RoomParts parts,
                            std::ostream& err) {
    AppSettings wantedSettings = settings;
    CGraphics wanted(wantedSettings);
    if (!ApplyRoom(wanted, expected, wantedSettings)) {
        Complain(err, path, Text(kRoomRefusedText));
        return std::nullopt;
    }
    const std::vector<std::string> differences = CompareRooms(graphics, wanted, parts);
    for (const std::string& difference : differences) {
        Complain(err, path, difference);
    }
    return !differences.empty();
}

// A name ending in .svg gets a vector picture, any other a PNG of the scene's pixels.
bool WritePicture(const CGraphics& graphics, const AppSettings& settings,
                  const PictureModuleTable& pictures, const QString& path, std::ostream& err) {
    const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    const QByteArray png = pictures.roomPicture(TakeSnapshot(graphics), settings, svg);
    if (png.isEmpty()) {
        Complain(err, path, Text(kFileErrorCaption));
        return false;
    }
    const FileResult<void> written = WriteFileBytes(
        path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    if (!written) {
        Complain(err, path, written.error());
    }
    return static_cast<bool>(written);
}

}  // namespace

int RunRobik(const RunOptions& options, std::ostream& out, std::ostream& err) {
    AppSettings settings;
    settings.MaxJump = options.climb + 1;

    const std::optional<KeywordTable> keywords = ReadKeywords(options, err);
    if (!keywords) {
        return kRunBadInput;
    }
    keywordTable() = *keywords;

    std::string program;
    if (options.programFile) {
        FileResult<std::string> bytes = ReadFileBytes(*options.programFile);
        if (!bytes) {
            Complain(err, *options.programFile, bytes.error());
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
    // Only a picture loads the module that paints, and with it Qt Gui.
    LoadedPictureModule pictures;
    if (options.pictureFile) {
        pictures = LoadPictureModule(ModuleDir());
        if (pictures.table == nullptr) {
            err << Utf8(pictures.message) << '\n';
            return kRunBadInput;
        }
    }

    CGraphics graphics(settings);
    const bool made = room ? ApplyRoom(graphics, *room, settings) : graphics.Init() == 0;
    if (!made) {
        Complain(err, options.roomFile.value_or(QStringLiteral("<room>")), Text(kRoomRefusedText));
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
        const FileResult<void> saved = SaveRoomFile(graphics, *options.saveRoomFile);
        if (!saved) {
            Complain(err, *options.saveRoomFile, saved.error());
            written = false;
        }
    }
    if (options.pictureFile) {
        written =
            WritePicture(graphics, settings, *pictures.table, *options.pictureFile, err) && written;
    }
    bool differs = false;
    if (expected) {
        const std::optional<bool> found = Differs(
            graphics, *expected, settings, *options.expectFile, RoomParts::CellsAndRobik, err);
        if (!found) {
            return kRunBadInput;
        }
        differs = *found;
    }
    if (expectedCells) {
        const std::optional<bool> found =
            Differs(graphics, *expectedCells, settings, *options.expectCellsFile,
                    RoomParts::CellsOnly, err);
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
