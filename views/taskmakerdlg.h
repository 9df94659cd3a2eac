#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

#include "check/taskwriter.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// Extrák > "Feladat készítése…": the title, the command, the limits and the cases of a new task,
// each case a start room with its weight, hidden flag, par and hint. OK hands the draft to `make`,
// which runs the solution and writes the files; the dialog stays open, with everything typed,
// when the fields are wrong or the task could not be made.
class CTaskMakerDlg : public QDialog {
  public:
    struct Hooks {
        // Asks for a room file and reads it; nullopt when cancelled or refused (after its message).
        std::function<std::optional<DraftCase>()> addCase;
        // Makes the task; true when it is written.
        std::function<bool(const TaskDraft&)> make;
    };

    // `start` gives the fields their first values, its cases the first rows and its language the
    // keywords the task names.
    CTaskMakerDlg(QWidget* parent, TaskDraft start, Hooks hooks);

    // The draft the fields give, or what is wrong with them.
    std::variant<TaskDraft, QString> Draft() const;

    // Checks the fields and makes the task; closes only once it is made.
    void accept() override;

    QLineEdit* TitleEdit() const { return title_; }
    QLineEdit* CommandEdit() const { return command_; }
    QCheckBox* CellsOnlyBox() const { return cellsOnly_; }
    QSpinBox* ClimbBox() const { return climb_; }
    QLineEdit* MaxStepsEdit() const { return maxSteps_; }
    QLineEdit* MaxWordsEdit() const { return maxWords_; }
    QSpinBox* TimeLimitBox() const { return timeLimit_; }
    QLineEdit* ParEdit() const { return par_; }
    // A row per case: the start room, weight, hidden (a check box), par and hint.
    QTableWidget* CaseTable() const { return cases_; }
    QPushButton* AddCaseButton() const { return addCase_; }
    QPushButton* RemoveCaseButton() const { return removeCase_; }
    QPushButton* OkButton() const { return ok_; }

  private:
    void AddRow(const DraftCase& draftCase);
    void RemoveSelectedCase();

    TaskDraft start_;
    std::vector<RoomData> rooms_;  // the start room of each row
    Hooks hooks_;
    QLineEdit* title_ = nullptr;
    QLineEdit* command_ = nullptr;
    QCheckBox* cellsOnly_ = nullptr;
    QSpinBox* climb_ = nullptr;
    QLineEdit* maxSteps_ = nullptr;
    QLineEdit* maxWords_ = nullptr;
    QSpinBox* timeLimit_ = nullptr;
    QLineEdit* par_ = nullptr;
    QTableWidget* cases_ = nullptr;
    QPushButton* addCase_ = nullptr;
    QPushButton* removeCase_ = nullptr;
    QPushButton* ok_ = nullptr;
};
