/*
 * Prints the card of the open task, first letting the learner open one if there is none, and
 * reports a failed print in a message.
 */
#include "commands/taskcardcommand.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "base/appsettings.h"
#include "base/fileresult.h"
#include "base/resources.h"
#include "commands/commandrouter.h"
#include "commands/commands.h"
#include "commands/taskcommands.h"
#include "prompts/prompts.h"
#include "views/taskcard.h"

namespace {

constexpr int kPrintFailedText = 835;
constexpr int kCardDocumentText = 836;

}  // namespace

void TaskCardCommand::Register(CommandRouter& router) {
    router.Register(command::kPrintTaskCard, [this] { OnPrintCard(); });
}

bool TaskCardCommand::OnPrintCard() {
    // OnOpenTask returns nothing, so the task is looked up again afterwards; it is still missing
    // when the learner cancelled or the file could not be read.
    if (!tasks_.CurrentTask()) {
        tasks_.OnOpenTask();
    }
    if (!tasks_.CurrentTask()) {
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(resources().String(kCardDocumentText));
    QPrintDialog dialog(&printer, window_);
    if (prompts().ExecDialog(dialog) != QDialog::Accepted) {
        return false;
    }
    // Painting begins only after the dialog is accepted, because the dialog sets up this same
    // printer.
    QPainter painter;
    bool printed = painter.begin(&printer);
    if (printed) {
        PaintTaskCard(painter, painter.viewport(), *tasks_.CurrentTask(), appSettings());
        // Ending the painter finishes the print job, so its result counts as much as that of
        // begin.
        printed = painter.end();
    }
    if (!printed) {
        prompts().Message(window_, resources().String(kPrintFailedText),
                          resources().String(kFileErrorCaption), Prompts::Icon::Error,
                          Prompts::Buttons::Ok);
    }
    return printed;
}
