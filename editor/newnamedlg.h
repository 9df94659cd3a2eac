#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class ResourceSource;

// Asks the name of a new command or condition (dialog 144): "Létrehoz &parancsként" ends with
// 1014, "Létrehoz &feltételként" with 1015, and only then is the name taken.
class CNewNameDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kMakeCommand = 1014;
    static constexpr int kMakeCondition = 1015;
    static constexpr int kMaxNameLength = 32;

    CNewNameDlg(const ResourceSource& resources, QWidget* parent);

    const QString& Name() const { return name_; }
    QLineEdit* NameEdit() const { return edit_; }

    // Empties the name before each run.
    void Prepare();

  private:
    void Take(int result);

    QString name_;
    QLineEdit* edit_;
};
