/*
 * Rewrites the open program's keywords from the table in force to the one read from a chosen
 * language file. OnTranslate runs straight through: file dialog, reading, translation, then the
 * edit. A cancelled dialog, an unreadable file or a refused word returns before AcceptEdit, so the
 * document is touched only by a complete translation.
 */
#include "commands/keywordtranslationcommand.h"

#include <QFileInfo>

#include "base/fileerrortext.h"
#include "base/profile.h"
#include "base/resources.h"
#include "commands/commandrouter.h"
#include "commands/commands.h"
#include "lang/keywordtranslation.h"
#include "prompts/prompts.h"

namespace {

constexpr int kTargetDialogCaption = 725;
constexpr int kLanguageFilter = 726;
constexpr int kRefusedCaption = 727;
constexpr int kTranslatedText = 728;
constexpr int kTranslatedCaption = 729;

}  // namespace

void KeywordTranslationCommand::Register(CommandRouter& router) {
    router.Register(command::kTranslateKeywords, [this] { OnTranslate(); });
}

void KeywordTranslationCommand::OnTranslate() {
    Prompts::FileDialog options;
    options.caption = resources().String(kTargetDialogCaption);
    options.filter = resources().String(kLanguageFilter);
    options.defaultExtension = QStringLiteral("rld");
    options.initialName = parts_.languageFolder();
    options.mustExist = true;
    const std::optional<QString> path = prompts().OpenFile(parts_.window, options);
    if (!path) {
        return;
    }
    const FileResult<ProfileFile> file = ProfileFile::Read(*path);
    if (!file) {
        prompts().Message(parts_.window, FileErrorText(file.error()),
                          FileErrorCaption(file.error()), Prompts::Icon::Error,
                          Prompts::Buttons::Ok);
        return;
    }
    const KeywordTable& from = parts_.keywords();
    const KeywordTable to = KeywordTableFromFile(*file);
    const std::string& program = parts_.document.Text();
    // Not const, so that the finished text can be moved into the document below.
    KeywordTranslation translation = TranslateProgramKeywords(program, from, to);
    if (translation.refusal) {
        prompts().Message(
            parts_.window, TranslationRefusalMessage(*translation.refusal, program, from, to),
            resources().String(kRefusedCaption), Prompts::Icon::Error, Prompts::Buttons::Ok);
        return;
    }
    // A program without a keyword stays as it was, and so does the document's state.
    if (translation.text != program) {
        parts_.document.AcceptEdit(std::move(translation.text), true);
    }
    // Shown even when no keyword had to change. completeBaseName drops only the last suffix: a
    // file "a.b.rld" is named "a.b" in the message.
    prompts().Message(
        parts_.window, resources().String(kTranslatedText).arg(QFileInfo(*path).completeBaseName()),
        resources().String(kTranslatedCaption), Prompts::Icon::Information, Prompts::Buttons::Ok);
}
