/*
 * Brings rooms and programs from foreign files into the running world, and writes the current room
 * out in one such format. An import goes through fixed stages: a file is chosen, read into a
 * result object, its status reported, the user asked when the room sizes differ, and only then are
 * the world or the program document changed. A failure or a refusal at one stage ends the command
 * there, so nothing is applied from a file that could not be read. The graphics and the document
 * are shared with the owner through references, and the window is reached through hooks.
 */
#include "ui/menus/importcommands.h"

#include "base/appsettings.h"
#include "base/resources.h"
#include "lang/document/programdocument.h"
#include "ui/prompts/prompts.h"
#include "world/files/roomfile.h"
#include "world/files/rumfile.h"
#include "world/graphics.h"

namespace {

constexpr int kCannotOpenCaption = 116;
constexpr int kRefusedCaption = 155;
constexpr int kResizeQuestion = 157;
constexpr int kResizeCaption = 156;
constexpr int kRoomImportFilter = 165;
constexpr int kRoomExportFilter = 177;
constexpr int kExportName = 178;
constexpr int kProjectFilter = 179;

}  // namespace

// The graphics and the document are kept as references, so both must outlive this object.
ImportCommands::ImportCommands(CGraphics& graphics, ProgramDocument& document, QWidget* parent,
                               Hooks hooks)
    : graphics_(graphics), document_(document), parent_(parent), hooks_(std::move(hooks)) {}

// Turns a read status into a yes or no for the caller and shows the message for a failure. The
// error text is used only for CannotOpen, and refusedText, a string resource number, only for
// Refused.
bool ImportCommands::ReportRead(ForeignReadStatus status, int refusedText,
                                const std::string& error) const {
    const ResourceSource& res = resources();
    switch (status) {
        case ForeignReadStatus::Read:
            return true;
        case ForeignReadStatus::CannotOpen:
            prompts().Message(parent_, QString::fromStdString(error),
                              res.String(kCannotOpenCaption), Prompts::Icon::Error,
                              Prompts::Buttons::Ok);
            return false;
        case ForeignReadStatus::Refused:
            prompts().Message(parent_, res.String(refusedText), res.String(kRefusedCaption),
                              Prompts::Icon::Error, Prompts::Buttons::Ok);
            return false;
    }
    return false;
}

// Asks only when needed: the || stops at equal sizes, so a room that already fits the settings
// brings up no question. Any answer other than Yes counts as a refusal.
bool ImportCommands::MayResize(const RoomData& room) const {
    const ResourceSource& res = resources();
    return !SizesDiffer(room, appSettings()) ||
           prompts().Message(parent_, res.String(kResizeQuestion), res.String(kResizeCaption),
                             Prompts::Icon::Warning,
                             Prompts::Buttons::YesNo) == Prompts::Answer::Yes;
}

// Applies the room without asking, so callers must have passed MayResize first. The repaint hook
// may be left empty.
void ImportCommands::PutRoom(const RoomData& room) {
    ApplyRoom(graphics_, room);
    if (hooks_.repaint) {
        hooks_.repaint();
    }
}

void ImportCommands::ImportRum(const QString& path) {
    const ForeignRoomResult result = LoadRumFile(path);
    // The order matters: the room is looked at only after the status has proved to be Read, and a
    // file that failed shows its own message without a resize question after it.
    if (!ReportRead(result.status, result.refusedText, result.error) || !MayResize(result.room)) {
        return;
    }
    PutRoom(result.room);
}

void ImportCommands::ImportProject(const QString& path) {
    // The parts are chosen before the file is read, because LoadProjectFile takes the choice as
    // its argument. An empty choice ends the import without a message.
    const std::optional<ProjectParts> parts = hooks_.chooseParts();
    if (!parts) {
        return;
    }
    const ProjectResult result = LoadProjectFile(path, *parts);
    if (!ReportRead(result.status, result.refusedText, result.error)) {
        return;
    }
    const ProjectData& project = result.project;
    // Room and program are both optional in the result. The room goes first, and declining its
    // size change ends the whole import, so the program is then not brought in either.
    if (project.room) {
        if (!MayResize(*project.room)) {
            return;
        }
        PutRoom(*project.room);
    }
    if (project.program) {
        // The imported text is appended, so the document has to be started afresh first. The state
        // is tested afterwards because the hook returns no answer that is used here.
        hooks_.newProgram();
        // The learner may have kept the old program when asked.
        if (document_.documentState() == ProgramDocument::kNew) {
            document_.AppendImportedText(*project.program);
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

// Returns true only when the file was written; a cancelled dialog and a failed write both give
// false, but only the failed write shows a message.
bool ImportCommands::OnExportRoom() {
    const ResourceSource& res = resources();
    Prompts::FileDialog options;
    options.filter = res.String(kRoomExportFilter);
    options.defaultExtension = QStringLiteral("rum");
    options.initialName = res.String(kExportName);
    options.promptOverwrite = true;
    const std::optional<QString> path = prompts().SaveFile(parent_, options);
    if (!path) {
        return false;
    }
    const ForeignWriteResult result = ExportRumFile(graphics_, *path);
    if (!result) {
        prompts().Message(parent_, QString::fromStdString(result.error),
                          res.String(kCannotOpenCaption), Prompts::Icon::Error,
                          Prompts::Buttons::Ok);
    }
    return static_cast<bool>(result);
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
