/*
 * Moves rooms and projects between files and the world. The handlers that Register installs ask
 * for a path through prompts() and pass it on. ImportRum and ImportProject load the file first,
 * report a failure and return, and only then ask about differing sizes. A loaded room reaches the
 * world through PutRoom alone, and a project's program goes into the document after its room.
 */
#include "commands/importcommands.h"

#include "base/appsettings.h"
#include "base/fileerrortext.h"
#include "base/resources.h"
#include "commands/commandrouter.h"
#include "commands/commands.h"
#include "lang/document/programdocument.h"
#include "prompts/prompts.h"
#include "world/files/roomfile.h"
#include "world/files/rumfile.h"
#include "world/graphics.h"

namespace {

constexpr int kResizeQuestion = 157;
constexpr int kResizeCaption = 156;
constexpr int kRoomImportFilter = 165;
constexpr int kRoomExportFilter = 177;
constexpr int kExportName = 178;
constexpr int kProjectFilter = 179;

}  // namespace

// The hooks are called without a check, so all four must be set: an empty std::function throws
// when called.
ImportCommands::ImportCommands(CGraphics& graphics, ProgramDocument& document, QWidget* parent,
                               Hooks hooks)
    : graphics_(graphics), document_(document), parent_(parent), hooks_(std::move(hooks)) {}

void ImportCommands::Register(CommandRouter& router) {
    router.Register(command::kImport, [this] { OnImportRoom(); });
    router.Register(command::kExport, [this] { OnExportRoom(); });
    router.Register(command::kImportProject, [this] { OnImportProject(); });
}

void ImportCommands::Report(const FileError& error) const {
    prompts().Message(parent_, FileErrorText(error), FileErrorCaption(error), Prompts::Icon::Error,
                      Prompts::Buttons::Ok);
}

bool ImportCommands::MayResize(const RoomData& room) const {
    const ResourceSource& res = resources();
    // The question is asked only when the sizes differ, and then any answer but Yes declines.
    return !SizesDiffer(room, appSettings()) ||
           prompts().Message(parent_, res.String(kResizeQuestion), res.String(kResizeCaption),
                             Prompts::Icon::Warning,
                             Prompts::Buttons::YesNo) == Prompts::Answer::Yes;
}

void ImportCommands::PutRoom(const RoomData& room) {
    // The room goes in before the hooks run, because roomInFile declares the room as it stands to
    // be unchanged.
    ApplyRoom(graphics_, room, appSettings());
    hooks_.roomInFile();
    hooks_.repaint();
}

void ImportCommands::ImportRum(const QString& path) {
    const FileResult<RoomData> room = LoadRumFile(path);
    if (!room) {
        Report(room.error());
        return;
    }
    if (MayResize(*room)) {
        PutRoom(*room);
    }
}

void ImportCommands::ImportProject(const QString& path) {
    // The parts are chosen before the file is opened, since the loader is told which of them to
    // read.
    const std::optional<ProjectParts> parts = hooks_.chooseParts();
    if (!parts) {
        return;
    }
    const FileResult<ProjectData> project = LoadProjectFile(path, *parts);
    if (!project) {
        Report(project.error());
        return;
    }
    if (project->room) {
        // No to the resize ends the whole import: with both parts chosen, the program is not
        // imported either.
        if (!MayResize(*project->room)) {
            return;
        }
        PutRoom(*project->room);
    }
    if (project->program) {
        // The hook returns no answer, so the document's state afterwards tells whether the old
        // program was given up. The room put in place above stays either way.
        hooks_.newProgram();
        // The learner may have kept the old program when asked.
        if (document_.documentState() == ProgramDocument::kNew) {
            document_.AppendImportedText(*project->program);
        }
    }
}

void ImportCommands::OnImportRoom() {
    Prompts::FileDialog options;
    options.filter = resources().String(kRoomImportFilter);
    options.defaultExtension = QStringLiteral("rum");
    options.mustExist = true;
    if (const std::optional<QString> path = prompts().OpenFile(parent_, options)) {
        ImportRum(*path);
    }
}

bool ImportCommands::OnExportRoom() {
    const ResourceSource& res = resources();
    Prompts::FileDialog options;
    options.filter = res.String(kRoomExportFilter);
    options.defaultExtension = QStringLiteral("rum");
    options.initialName = res.String(kExportName);
    options.promptOverwrite = true;
    const std::optional<QString> path = prompts().SaveFile(parent_, options);
    if (!path) {
        // False stands for a cancelled dialog as well as a failed write; only the failure shows a
        // message.
        return false;
    }
    const FileResult<void> written = ExportRumFile(graphics_, *path);
    if (!written) {
        // Not created or not all on the disk: either way the learner reads the system's words.
        prompts().Message(parent_, FileErrorDetail(written.error()),
                          res.String(kFileCannotOpenCaption), Prompts::Icon::Error,
                          Prompts::Buttons::Ok);
        return false;
    }
    // Reached only after a successful write, so a failed export does not mark the room as
    // unchanged.
    hooks_.roomInFile();
    return true;
}

void ImportCommands::OnImportProject() {
    Prompts::FileDialog options;
    options.filter = resources().String(kProjectFilter);
    options.defaultExtension = QStringLiteral("pro");
    options.mustExist = true;
    if (const std::optional<QString> path = prompts().OpenFile(parent_, options)) {
        ImportProject(*path);
    }
}
