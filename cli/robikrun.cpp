#include "cli/robikrun.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <optional>
#include <string>

#include "base/appsettings.h"
#include "base/filereader.h"
#include "base/filewriter.h"
#include "base/profile.h"
#include "base/resources.h"
#include "cli/roomcompare.h"
#include "cli/runthread.h"
#include "cli/worldhost.h"
#include "lang/interpreter.h"
#include "lang/keywords.h"
#include "lang/runerrors.h"
#include "lang/textplace.h"
#include "world/files/roomfile.h"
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
    if (!error.detail.isEmpty() && FileErrorText(error) != error.detail) {
        message += " (" + error.detail.toStdString() + ')';
    }
    Complain(err, file, message);
}

// A room file read with LoadRoom's rules; nullopt after the message was written.
std::optional<RoomData> ReadRoom(const QString& path, std::ostream& err) {
    FileResult<RoomData> loaded = LoadRoomFile(path);
    if (!loaded) {
        Complain(err, path, loaded.error());
        return std::nullopt;
    }
    return std::move(*loaded);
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
RunResult RunInterpreter(CGraphics& graphics, const KeywordTable& keywords,
                         const std::string& program, const std::string& command,
                         std::optional<std::int64_t> maxSteps) {
    WorldHost host(graphics, maxSteps);
    const bool ran = DoOnRunThread([&] {
        CInterpreter interpreter(keywords);
        interpreter.SetHost(&host);
        interpreter.LoadProgram(program.c_str());
        interpreter.ExecuteBlock(command.c_str(), nullptr, kBlockLow, kBlockHigh);
    });
    if (!ran) {
        return {{{kErrorOutOfMemory, nullptr}}, false};
    }
    return {host.Errors(), host.StoppedBySteps()};
}

void PrintError(std::ostream& err, const WorldHost::ReportedError& error,
                const std::string& program, const std::string& command, const RunOptions& options,
                const KeywordTable& keywords) {
    std::string place = "<command>";
    TextPlace at;
    if (PositionInText(program.c_str(), error.position)) {
        place = options.programFile ? PathText(*options.programFile) : "<program>";
        at = PlaceInText(program.c_str(), error.position);
    } else if (PositionInText(command.c_str(), error.position)) {
        at = PlaceInText(command.c_str(), error.position);
    }
    err << place << ':' << at.line << ':' << at.column << ": error " << error.code << ": "
        << RunErrorMessage(error.code, keywords).toStdString() << '\n';
}

bool WritePicture(const CGraphics& graphics, const QString& path, std::ostream& err) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !graphics.SceneImage().save(&buffer, "PNG")) {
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

    CGraphics graphics;
    const bool made = room ? ApplyRoom(graphics, *room) : graphics.Init() == 0;
    if (!made) {
        Complain(err, options.roomFile.value_or(QStringLiteral("<room>")), Text(kRoomRefusedText));
        return kRunBadInput;
    }
    graphics.DrawingOff();

    const RunResult run =
        RunInterpreter(graphics, *keywords, program, options.commandText, options.maxSteps);
    for (const WorldHost::ReportedError& error : run.errors) {
        PrintError(err, error, program, options.commandText, options, *keywords);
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
        graphics.DrawingOn();
        written = WritePicture(graphics, *options.pictureFile, err) && written;
    }
    bool differs = false;
    if (expected) {
        CGraphics wanted;
        if (!ApplyRoom(wanted, *expected)) {
            Complain(err, *options.expectFile, Text(kRoomRefusedText));
            return kRunBadInput;
        }
        for (const std::string& difference : CompareRooms(graphics, wanted)) {
            Complain(err, *options.expectFile, difference);
            differs = true;
        }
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
