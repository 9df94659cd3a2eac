/*
 * Lists the *.rld files of a folder below one built-in item and shows the path and details of the
 * selected one. Open() copies the stored folder into the edit, fills the list and selects the
 * stored language; from then on each change of the folder text refills the list. FillList() works
 * with the list's signals blocked, while ShowSelection() derives the path and the four info labels
 * from the folder and the selection. The settings change only in Store().
 */
#include "settings/interpreterpage.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/accessibletext.h"
#include "base/appsettings.h"
#include "base/profile.h"
#include "base/resources.h"
#include "base/textcodec.h"
#include "lang/keywords.h"

namespace {

constexpr int kNoFileSelectedText = 125;
constexpr int kNoFilesText = 126;
constexpr int kBuiltinItemText = 144;
constexpr int kFolderLimit = 255;
constexpr int kFirstInfoControl = 1059;
// The item's marker: true for the built-in set, false for a file.
constexpr int kBuiltinRole = Qt::UserRole;

QString Shown(const std::string& bytes) {
    return DecodeForWidget(bytes).text;
}

}  // namespace

QStringList LanguageFileNames(const QString& folder) {
    QDir dir(folder);
    // The keyword table opens "<name>.rld": where names differ by case, only those files load.
#ifdef Q_OS_WIN
    const QDir::Filters caseFilter = QDir::NoFilter;
#else
    const QDir::Filters caseFilter = QDir::CaseSensitive;
#endif
    // Hidden and system files are listed like the others; a folder is not, even when its name ends
    // in ".rld".
    const QFileInfoList entries = dir.entryInfoList(
        {QStringLiteral("*.rld")}, QDir::Files | QDir::Hidden | QDir::System | caseFilter);
    QStringList names;
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // Only the last extension goes: "a.b.rld" gives "a.b".
        const qsizetype dot = name.lastIndexOf(u'.');
        names << (dot < 0 ? name : name.left(dot));
    }
    QCollator collator{QLocale(QLocale::Hungarian)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that differ only by case are equal to the collator, so the plain comparison decides:
    // "Abc" comes before "abc". The order then does not depend on how the folder was read.
    std::sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

CInterpreterPage::CInterpreterPage(QWidget* parent) : SettingsPage(parent) {
    const ResourceSource& res = resources();
    setObjectName(QStringLiteral("interpreterPage"));

    auto* folderBox = new QGroupBox(res.DialogText(kDialog, -1), this);
    folder_ = new QLineEdit(folderBox);
    folder_->setObjectName(QStringLiteral("1055"));
    folder_->setMaxLength(kFolderLimit);
    auto* folderLabel = new QLabel(res.DialogText(kDialog, -2), folderBox);
    folderLabel->setBuddy(folder_);
    auto* folderLayout = new QVBoxLayout(folderBox);
    folderLayout->addWidget(folderLabel);
    folderLayout->addWidget(folder_);

    auto* languageBox = new QGroupBox(res.DialogText(kDialog, -3), this);
    list_ = new QListWidget(languageBox);
    list_->setObjectName(QStringLiteral("1056"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* listLabel = new QLabel(res.DialogText(kDialog, -4), languageBox);
    listLabel->setBuddy(list_);
    list_->setAccessibleName(AccessibleText(listLabel->text()));
    refresh_ = new QPushButton(res.DialogText(kDialog, 1000), languageBox);
    refresh_->setObjectName(QStringLiteral("1000"));
    // A push button in a dialog becomes the default one while it has the focus; Enter would then
    // refresh the list instead of pressing OK.
    refresh_->setAutoDefault(false);
    path_ = new QLineEdit(languageBox);
    path_->setObjectName(QStringLiteral("1058"));
    path_->setReadOnly(true);

    auto* infoGrid = new QGridLayout;
    // The full path is long: it has the whole width under its label.
    infoGrid->addWidget(new QLabel(res.DialogText(kDialog, -5), languageBox), 0, 0, 1, 2);
    infoGrid->addWidget(path_, 1, 0, 1, 2);
    // Control, caption and row run together: i = 0 gives control 1059, caption -6 and row 2; i = 3
    // gives 1062, -9 and 5. Rows 0 and 1 belong to the path.
    for (int i = 0; i < static_cast<int>(info_.size()); ++i) {
        const int control = kFirstInfoControl + i;
        info_[i] = new QLabel(res.DialogText(kDialog, control), languageBox);
        info_[i]->setObjectName(QString::number(control));
        info_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        infoGrid->addWidget(new QLabel(res.DialogText(kDialog, -6 - i), languageBox), i + 2, 0);
        infoGrid->addWidget(info_[i], i + 2, 1);
    }
    infoGrid->setColumnStretch(1, 1);

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(list_, 1);
    auto* refreshColumn = new QVBoxLayout;
    refreshColumn->addWidget(refresh_);
    refreshColumn->addStretch();
    listRow->addLayout(refreshColumn);
    auto* languageLayout = new QVBoxLayout(languageBox);
    languageLayout->addWidget(listLabel);
    languageLayout->addLayout(listRow, 1);
    languageLayout->addLayout(infoGrid);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderBox);
    layout->addWidget(languageBox, 1);

    // FillList() drops the selection without a signal, so the path and the labels have to be
    // renewed here.
    connect(folder_, &QLineEdit::textChanged, this, [this] {
        FillList();
        ShowSelection();
    });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { ShowSelection(); });
    connect(refresh_, &QPushButton::clicked, this, [this] { FillList(); });
}

QLabel* CInterpreterPage::InfoLabel(int control) const {
    // 1059 gives index 0 and 1062 index 3; a number outside these gives nullptr.
    const int i = control - kFirstInfoControl;
    return i >= 0 && i < static_cast<int>(info_.size()) ? info_[i] : nullptr;
}

bool CInterpreterPage::IsBuiltinItem(const QListWidgetItem& item) {
    // The marker decides, not the text, since a file may bear the same name as the built-in item.
    return item.data(kBuiltinRole).toBool();
}

void CInterpreterPage::Open() {
    const AppSettings& settings = appSettings();
    {
        // Unblocked, setText() would fill the list through textChanged and the call below would
        // fill it again. That call cannot be left to the signal, which does not come when the text
        // stays the same.
        const QSignalBlocker quiet(folder_);
        folder_->setText(settings.DirToRLDFiles);
    }
    FillList();
    // The search begins with the second item and wraps around to the built-in one.
    const int count = list_->count();
    // With three items the order is 1, 2, 0. The first item whose text begins with the stored name
    // wins, whatever the case of its letters; without a match nothing is selected.
    for (int k = 0; k < count; ++k) {
        QListWidgetItem* item = list_->item((1 + k) % count);
        if (item->text().startsWith(settings.RLDFile, Qt::CaseInsensitive)) {
            item->setSelected(true);
            list_->setCurrentItem(item);
            break;
        }
    }
    // Needed when no item matched, because then no selection signal has come.
    ShowSelection();
}

void CInterpreterPage::FillList() {
    // Keeps the changes made while filling from running ShowSelection() on a half-filled list.
    const QSignalBlocker quiet(list_);
    // Deletes the items, so a pointer to one must not be kept across a refill.
    list_->clear();
    // The built-in set heads the list; the files follow in their sorted order.
    auto* builtin = new QListWidgetItem(resources().String(kBuiltinItemText), list_);
    builtin->setData(kBuiltinRole, true);
    for (const QString& name : LanguageFileNames(ModuleDir() + u'/' + folder_->text())) {
        auto* item = new QListWidgetItem(name, list_);
        item->setData(kBuiltinRole, false);
    }
    // Leaves no item selected or current; a caller that wants a selection makes it afterwards.
    list_->clearSelection();
    list_->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
}

QListWidgetItem* CInterpreterPage::SelectedItem() const {
    // Asks for the selection, not the current item, as an item can be current without being
    // selected. Single selection gives at most one.
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

void CInterpreterPage::ShowSelection() {
    const ResourceSource& res = resources();
    // Stays as constructed for the built-in set, for no selection and for a file that cannot be
    // read, so the labels do not keep the details of an earlier file.
    LanguageInfo info;
    const QListWidgetItem* item = SelectedItem();
    if (list_->count() == 0) {
        path_->setText(res.String(kNoFilesText));
    } else if (item != nullptr && !IsBuiltinItem(*item)) {
        const QString path = LanguageFilePath(ModuleDir(), folder_->text(), item->text());
        path_->setText(QDir::toNativeSeparators(path));
        if (const FileResult<ProfileFile> file = ProfileFile::Read(path)) {
            info = ReadLanguageInfo(*file);
        }
    } else {
        path_->setText(res.String(kNoFileSelectedText));
    }
    // In the order of the labels 1059 to 1062. The pointers lead into info, which must outlive the
    // loop.
    const std::array<const std::string*, 4> values = {&info.MadeBy, &info.FileVersion,
                                                      &info.RobikVersion, &info.NumberOfNames};
    for (std::size_t i = 0; i < info_.size(); ++i) {
        info_[i]->setText(Shown(*values[i]));
    }
    // A path longer than the edit shows its beginning, not its end.
    path_->setCursorPosition(0);
}

void CInterpreterPage::Store() {
    AppSettings& settings = appSettings();
    settings.DirToRLDFiles = folder_->text().left(AppSettings::kTextLimit);
    // With nothing selected the stored language stays. For the built-in set the item's text is
    // stored, and Open() finds it again by that text.
    if (const QListWidgetItem* item = SelectedItem()) {
        settings.RLDFile = item->text();
    }
}
