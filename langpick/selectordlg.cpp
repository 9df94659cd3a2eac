/*
 * Lets the learner pick a language from a sorted list and installs the chosen module pair, or
 * removes the installed pair for the built-in language. The constructor sets the paths under the
 * program folder, builds the widgets, fills the list and then preselects the entry that matches
 * what is installed. OK and Save & Run both go through SaveChoice, which waits while the module is
 * write-protected, calls the install code and reports a failure through prompts_. When it returns
 * false, both leave the dialog open for another try.
 */
#include "selectordlg.h"

#include <QAction>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "langpick/modulefiles.h"
#include "langpick/selectoraboutdlg.h"

namespace {

const QString kBuiltInEntry = QStringLiteral("Magyar <Beépített> (Hungarian <Integrated>)");
const QString kErrorCaption = QStringLiteral("Error!");

// Dialog units of the system font, as the window layouts were measured in.
struct DialogUnits {
    // baseX is the average width of the 52 letters, and adding 26 before the division rounds it to
    // the nearest pixel: a total of 390 gives 416 / 52 = 8, where plain division would give 7.
    explicit DialogUnits(const QFontMetrics& metrics)
        : baseX((metrics.horizontalAdvance(
                     QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) +
                 26) /
                52),
          baseY(metrics.height()) {}
    // Multiplies before dividing to keep the fraction: with baseX 7, 50 units are 350 / 4 = 87
    // pixels, while 7 / 4 taken first would leave 50.
    int X(int units) const { return units * baseX / 4; }
    int Y(int units) const { return units * baseY / 8; }
    int baseX;
    int baseY;
};

}  // namespace

CSelectorDlg::CSelectorDlg(SelectorPrompts& prompts, ProgramStarter startProgram, QString ownFolder,
                           QWidget* parent)
    : QDialog(parent),
      prompts_(prompts),
      startProgram_(std::move(startProgram)),
      ownFolder_(std::move(ownFolder)) {
#ifdef Q_OS_WIN
    mainProgramPath_ = ownFolder_ + QStringLiteral("/Robik3D.exe");
#else
    mainProgramPath_ = ownFolder_ + QStringLiteral("/Robik3D");
#endif
    moduleTargetPath_ = ownFolder_ + QStringLiteral("/language.rrs");
    offeredModulesFolder_ = ownFolder_ + QStringLiteral("/Resources");
    // The module here must be the same path as moduleTargetPath_: Preselect and
    // WaitUntilReplaceable test that one, while SaveChoice replaces or removes this pair.
    installed_ = {moduleTargetPath_, ownFolder_ + QStringLiteral("/language.rsn")};

    setWindowTitle(QStringLiteral("Robik 3D Resources Language Selector"));
    setWindowIcon(QIcon(QStringLiteral(":/langpick/128.svg")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const DialogUnits units(fontMetrics());

    auto* warning = new QLabel(
        QStringLiteral("Please STOP Robik 3D for Win32 before you change the language!"), this);
    auto* group = new QGroupBox(QStringLiteral("Select Robik 3D for Win32 language"), this);
    combo_ = new QComboBox(group);
    combo_->setObjectName(QStringLiteral("languages"));
    combo_->setMinimumWidth(units.X(197));
    combo_->setMaxVisibleItems(8);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(combo_);

    // The desktop has no system menu to extend, so the about command also has a button.
    auto* aboutButton = new QPushButton(QStringLiteral("&About LangPick..."), this);
    aboutButton->setObjectName(QStringLiteral("about"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    saveAndRun_ = new QPushButton(QStringLiteral("Save && &Run"), this);
    saveAndRun_->setObjectName(QStringLiteral("saveAndRun"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(aboutButton);
    buttons->addStretch();
    for (QPushButton* button : {ok, cancel, saveAndRun_}) {
        button->setMinimumWidth(units.X(50));
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    layout->addSpacing(units.Y(4));
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(units.X(226));
    // The about button stands first in the row of buttons, and Tab reads the row from there.
    setTabOrder(combo_, aboutButton);
    setTabOrder(aboutButton, ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, saveAndRun_);

    // What the system menu's item does on Windows: a right click or F1 anywhere in the dialog.
    auto* about = new QAction(QStringLiteral("&About LangPick..."), this);
    about->setShortcut(QKeySequence::HelpContents);
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // 16 is the command value OnSysCommand accepts for the about box, so the menu item, F1 and the
    // button share one path.
    connect(about, &QAction::triggered, this, [this] { OnSysCommand(16); });
    connect(aboutButton, &QPushButton::clicked, this, [this] { OnSysCommand(16); });
    connect(ok, &QPushButton::clicked, this, &CSelectorDlg::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveAndRun_, &QPushButton::clicked, this, &CSelectorDlg::OnSaveAndRun);

    // The order matters: Preselect searches the filled list and uses the built-in entry's index
    // that FillEntries stores.
    FillEntries();
    Preselect();
    // Tested once, when the dialog is built; a main program that appears later does not enable the
    // button.
    saveAndRun_->setEnabled(CanOpenFile(mainProgramPath_));
    combo_->setFocus();
}

void CSelectorDlg::FillEntries() {
    // The list is sorted without regard to case, the built-in entry among the others.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Walks past entries that sort before or equal to the text, so equal names keep the order they
    // were added in. The returned index holds only until the next insertion. The path goes in as
    // item data, and an empty one marks the built-in entry for SaveChoice.
    const auto insertSorted = [this, &collator](const QString& text, const QString& path) {
        int at = 0;
        while (at < combo_->count() && collator.compare(combo_->itemText(at), text) <= 0) {
            ++at;
        }
        combo_->insertItem(at, text, path);
        return at;
    };
    for (const OfferedModule& module : ListOfferedModules(offeredModulesFolder_)) {
        insertSorted(module.name, module.path);
    }
    // Added last, so its place is final.
    builtInEntryIndex_ = insertSorted(kBuiltInEntry, QString());
}

void CSelectorDlg::Preselect() {
    // A combo box selects its first item by itself when filled, so the choice is cleared first;
    // the early return below then really leaves nothing chosen.
    combo_->setCurrentIndex(-1);
    if (!CanOpenFile(moduleTargetPath_)) {
        combo_->setCurrentIndex(builtInEntryIndex_);
        return;
    }
    // An unreadable or empty name file names nothing: no entry is chosen for the learner, so an OK
    // cannot replace the installed module with one they did not pick.
    const std::optional<QString> installedName = ReadLanguageName(installed_.nameFile);
    if (!installedName || installedName->isEmpty()) {
        return;
    }
    const int count = combo_->count();
    // Starts at the second entry and tries the first one last: with three entries the order is 1,
    // 2, 0. An entry matches when it begins with the installed name, so a longer name can match
    // too, and the first hit in this order wins.
    for (int step = 1; step <= count; ++step) {
        const int index = step % count;
        if (combo_->itemText(index).startsWith(*installedName, Qt::CaseInsensitive)) {
            combo_->setCurrentIndex(index);
            return;
        }
    }
}

// Tests the file again after each retry, so the loop ends once the protection is gone or the
// learner cancels. A module that does not exist is not write-protected and passes at once.
bool CSelectorDlg::WaitUntilReplaceable() {
    while (IsWriteProtected(moduleTargetPath_)) {
        const SelectorPrompts::Answer answer = prompts_.RetryOrCancel(
            this,
            QStringLiteral(
                "Please STOP Robik 3D or delete read-only attribute of file language.rrs!"),
            kErrorCaption);
        if (answer == SelectorPrompts::Answer::Cancel) {
            return false;
        }
    }
    return true;
}

// Returns true when the caller may go on, which includes having nothing to change, and false after
// a cancel or a failed change.
bool CSelectorDlg::SaveChoice() {
    const int chosen = combo_->currentIndex();
    if (chosen < 0) {
        // Nothing chosen: the installed module and its name file stay as they are.
        return true;
    }
    const QString modulePath = combo_->itemData(chosen).toString();
    // After a Cancel nothing is copied: the old module stays, and its name file with it.
    if (!WaitUntilReplaceable()) {
        return false;
    }
    // The built-in entry has no module to copy, so choosing it deletes the installed pair instead.
    const InstallResult result =
        modulePath.isEmpty() ? RemoveModulePair(installed_)
                             : InstallModulePair({modulePath, NameFileOf(modulePath)}, installed_);
    if (result.Succeeded()) {
        return true;
    }
    // The failure text says what went wrong; this adds what state the installed files are in,
    // since only a lost pair obliges the learner to save again.
    const QString outcome =
        result.previousKept
            ? QStringLiteral("The language was not changed: the installed files are as they were.")
            : QStringLiteral(
                  "The installed language could not be kept: please choose a language "
                  "and save again.");
    prompts_.ShowError(this, result.failure + QStringLiteral("\n\n") + outcome, kErrorCaption);
    return false;
}

bool CSelectorDlg::OnSysCommand(int command) {
    // The low four bits are ignored, so 16 to 31 all open the about box, while 32 is returned as
    // not handled.
    if ((command & ~0xF) != 16) {
        return false;
    }
    CSelectorAboutDlg about(this);
    prompts_.ExecDialog(about);
    return true;
}

void CSelectorDlg::OnOk() {
    if (SaveChoice()) {
        accept();
    }
}

void CSelectorDlg::OnSaveAndRun() {
    if (!SaveChoice()) {
        return;
    }
    // The starter returns a text only on failure. By then the language is already saved, so the
    // error is shown and the dialog still closes as accepted.
    if (const std::optional<QString> failure = startProgram_(mainProgramPath_)) {
        prompts_.ShowError(this,
                           QStringLiteral("Could not start %1: %2")
                               .arg(QDir::toNativeSeparators(mainProgramPath_), *failure),
                           kErrorCaption);
    }
    accept();
}
