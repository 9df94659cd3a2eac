#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "settings/settingspage.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The base names (everything before the last dot) of the language files in a folder, sorted;
// empty when the folder does not exist or cannot be read.
QStringList LanguageFileNames(const QString& folder);

// The Interpreter page (dialog 145): the folder of the language files, relative to the program's
// folder, and the language the interpreter uses, a file of that folder or the built-in set.
class CInterpreterPage : public SettingsPage {
    Q_OBJECT
  public:
    static constexpr int kDialog = 145;

    explicit CInterpreterPage(QWidget* parent = nullptr);

    QLineEdit* FolderEdit() const { return folder_; }
    QListWidget* List() const { return list_; }
    QPushButton* RefreshButton() const { return refresh_; }
    QLineEdit* PathEdit() const { return path_; }
    // 1059 made by, 1060 file version, 1061 Robik version, 1062 number of names.
    QLabel* InfoLabel(int control) const;

    static bool IsBuiltinItem(const QListWidgetItem& item);

    void Store() override;

  protected:
    void Open() override;

  private:
    void FillList();
    void ShowSelection();
    QListWidgetItem* SelectedItem() const;

    QLineEdit* folder_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QLineEdit* path_ = nullptr;
    std::array<QLabel*, 4> info_{};
};
