#include "window/commandbar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

#include "base/accessibletext.h"
#include "base/resources.h"
#include "editor/completinglineedit.h"

namespace {

// The Do-it button's text is control 1000 of the main window's dialog.
constexpr int kMainDialog = 102;
constexpr int kDoItControl = 1000;
// The button's caption while a run is active ("Állj!") and after it.
constexpr int kStopCaption = 129;
constexpr int kDoItCaption = 112;

}  // namespace

CommandBar::CommandBar(QWidget* parent, std::function<void()> onDoIt)
    : doIt_(new QPushButton(resources().DialogText(kMainDialog, kDoItControl), parent)),
      line_(new QComboBox(parent)) {
    doIt_->setObjectName(QStringLiteral("doIt"));
    doIt_->setDefault(true);
    QObject::connect(doIt_, &QPushButton::clicked, doIt_, [onDoIt = std::move(onDoIt)] {
        if (onDoIt) {
            onDoIt();
        }
    });
    line_->setObjectName(QStringLiteral("commandLine"));
    // The command-line mode's frame caption says what the line is for.
    line_->setAccessibleName(AccessibleText(resources().String(114)));
    line_->setEditable(true);
    line_->setLineEdit(new CompletingLineEdit(line_));
    line_->setInsertPolicy(QComboBox::NoInsert);
    line_->setCompleter(nullptr);
    line_->setMaxVisibleItems(16);
    // A line edit cuts a paste at 32767 characters, which would run a line cut inside a word.
    line_->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
}

void CommandBar::LoadHistory(const SettingsStore& store, int maxCount) {
    history_.Load(store, maxCount);
    SyncHistoryToCombo();
}

void CommandBar::SaveHistory(SettingsStore& store) const {
    history_.Save(store);
}

QString CommandBar::TakeLine(int maxCount) {
    const QString text = line_->currentText();
    if (!text.isEmpty()) {
        history_.Add(text, maxCount);
        SyncHistoryToCombo();
        line_->clearEditText();
    }
    return text;
}

void CommandBar::SetCompletionSource(CompletionPopup::Source source) {
    static_cast<CompletingLineEdit*>(line_->lineEdit())->SetCompletionSource(std::move(source));
}

CompletionPopup* CommandBar::Completion() const {
    return static_cast<CompletingLineEdit*>(line_->lineEdit())->Completion();
}

void CommandBar::SetEnabled(bool line, bool button) {
    line_->setEnabled(line);
    doIt_->setEnabled(button);
}

void CommandBar::ShowRunning(bool running) {
    doIt_->setText(resources().String(running ? kStopCaption : kDoItCaption));
    if (running) {
        doIt_->setFocus(Qt::OtherFocusReason);
    }
}

void CommandBar::SyncHistoryToCombo() {
    const QString edit = line_->currentText();
    line_->clear();
    line_->addItems(history_.Entries());
    line_->setEditText(edit);
}
