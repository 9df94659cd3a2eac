/*
 * Asks the selector's questions in modal Qt message boxes, each blocking its caller until the
 * learner closes it, and starts programs that go on running independently of the selector.
 */
#include "selectorprompts.h"

#include <QDialog>
#include <QMessageBox>
#include <QProcess>

SelectorPrompts::Answer DialogSelectorPrompts::RetryOrCancel(QWidget* parent, const QString& text,
                                                             const QString& caption) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Retry | QMessageBox::Cancel,
                    parent);
    // Escape and the title bar's close button count as Cancel, so nothing but a press of Retry
    // yields Retry.
    return box.exec() == QMessageBox::Retry ? Answer::Retry : Answer::Cancel;
}

void DialogSelectorPrompts::ShowError(QWidget* parent, const QString& text,
                                      const QString& caption) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

int DialogSelectorPrompts::ExecDialog(QDialog& dialog) {
    return dialog.exec();
}

std::optional<QString> StartDetached(const QString& program) {
    QProcess process;
    process.setProgram(program);
    if (!process.startDetached()) {
        return process.errorString();
    }
    return std::nullopt;
}
