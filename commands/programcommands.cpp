/*
 * Carries out the Program menu's commands on the ProgramDocument: dialogs and questions come
 * first, then the document does the work. Results of reading and writing go through Report, which
 * shows an error and turns the result into a bool. MayDiscard stands before the two commands that
 * replace the program, load and new. MaySaveBeforeClose asks its own question and may lead through
 * OnSave to OnSaveAs.
 */
#include "programcommands.h"

#include "base/fileerrortext.h"
#include "base/resources.h"
#include "commands/commandrouter.h"
#include "commands/commands.h"
#include "editor/editordlg.h"
#include "lang/keywords.h"
#include "prompts/prompts.h"

#include <QFileInfo>

namespace {

constexpr int kProgramFilter = 115;
constexpr int kNewQuestion = 117;
constexpr int kNewCaption = 118;
constexpr int kCloseQuestion = 120;
constexpr int kCloseCaption = 121;
constexpr int kLoadQuestion = 122;
constexpr int kLoadCaption = 123;
const QString kProgramExtension = QStringLiteral("rpr");

// Shared by load and append, which both need a file that exists.
Prompts::FileDialog OpenDialog() {
    Prompts::FileDialog options;
    options.filter = resources().String(kProgramFilter);
    options.defaultExtension = kProgramExtension;
    options.mustExist = true;
    return options;
}

QString FileName(const QString& path) {
    return QFileInfo(path).fileName();
}

}  // namespace

ProgramCommands::ProgramCommands(ProgramDocument& document, QWidget* parent)
    : document_(document), parent_(parent) {}

void ProgramCommands::Register(CommandRouter& router) {
    router.Register(command::kLoadProgram, [this] { OnLoad(); });
    router.Register(command::kAppendProgram, [this] { OnLoadAppend(); });
    router.Register(command::kSaveProgram, [this] { OnSave(); });
    router.Register(command::kSaveProgramAs, [this] { OnSaveAs(); });
    router.Register(command::kNewProgram, [this] { OnNew(); });
}

void ProgramCommands::OnEdit(int editPosition) {
    RunProgramEditor(parent_, document_, keywordTable(), resources(), prompts(), editPosition);
}

// Neither asks nor resets, unlike OnLoad: what becomes of the current program is the caller's
// decision.
bool ProgramCommands::LoadFile(const QString& path, const QString& name) {
    return Report(document_.LoadProgramFile(path, name));
}

// An unchanged program goes without a question. For a changed one, any answer but Yes keeps it.
bool ProgramCommands::MayDiscard(int textId, int captionId) const {
    if (!document_.IsChanged()) {
        return true;
    }
    return prompts().Message(parent_, resources().String(textId), resources().String(captionId),
                             Prompts::Icon::Warning,
                             Prompts::Buttons::YesNo) == Prompts::Answer::Yes;
}

bool ProgramCommands::Report(const FileResult<void>& result) const {
    if (!result) {
        prompts().Message(parent_, FileErrorText(result.error()), FileErrorCaption(result.error()),
                          Prompts::Icon::Error, Prompts::Buttons::Ok);
    }
    return static_cast<bool>(result);
}

void ProgramCommands::OnLoad() {
    const std::optional<QString> path = prompts().OpenFile(parent_, OpenDialog());
    // The question comes only once a file is chosen, so cancelling the dialog asks nothing, and
    // answering No leaves the program untouched.
    if (!path || !MayDiscard(kLoadQuestion, kLoadCaption)) {
        return;
    }
    // The old program goes before the file is read: a failed read leaves a new, empty one.
    document_.Reset();
    Report(document_.LoadProgramFile(*path, FileName(*path)));
}

// Needs no MayDiscard, as the current program is not reset.
void ProgramCommands::OnLoadAppend() {
    const std::optional<QString> path = prompts().OpenFile(parent_, OpenDialog());
    if (!path) {
        return;
    }
    Report(document_.AppendProgramFile(*path, FileName(*path)));
}

bool ProgramCommands::OnSave() {
    // A document without a file has nowhere to be saved to, so the name is asked for; cancelling
    // that dialog makes this save false too.
    if (!document_.HasFile()) {
        return OnSaveAs();
    }
    return Report(document_.Save());
}

bool ProgramCommands::OnSaveAs() {
    Prompts::FileDialog options;
    options.filter = resources().String(kProgramFilter);
    options.defaultExtension = kProgramExtension;
    options.initialName = document_.DocumentName();
    options.promptOverwrite = true;
    const std::optional<QString> path = prompts().SaveFile(parent_, options);
    if (!path) {
        return false;
    }
    // False here means a failed write, already reported; a cancelled dialog gave the same false
    // above without a message. Callers such as MaySaveBeforeClose treat both alike.
    return Report(document_.SaveAs(*path, FileName(*path)));
}

bool ProgramCommands::OnNew() {
    if (!MayDiscard(kNewQuestion, kNewCaption)) {
        return false;
    }
    document_.Reset();
    return true;
}

bool ProgramCommands::MaySaveBeforeClose() {
    if (!document_.IsChanged()) {
        return true;
    }
    QString text = resources().String(kCloseQuestion);
    // The name goes in as it is: a "%" in a file name is not a format of its own.
    if (const qsizetype at = text.indexOf(QStringLiteral("%s")); at >= 0) {
        text.replace(at, 2, document_.DocumentName());
    }
    switch (prompts().Message(parent_, text, resources().String(kCloseCaption),
                              Prompts::Icon::Warning, Prompts::Buttons::YesNoCancel)) {
        case Prompts::Answer::Yes:
            // An unsaved program is not thrown away: a cancelled or failed save keeps the window.
            return OnSave();
        case Prompts::Answer::No:
            return true;
        // Any other answer, Cancel among them, keeps the window open with the program as it is.
        default:
            return false;
    }
}
