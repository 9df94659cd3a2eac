#pragma once

#include <QDialog>
#include <optional>

#include "world/files/projectfile.h"

class QCheckBox;
class QPushButton;

// The import choice dialog: which parts of a project to take, the room, the program or both.
class CImportChoiceDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kDialog = 175;
    static constexpr int kRoomBox = 1083;
    static constexpr int kProgramBox = 1084;

    explicit CImportChoiceDlg(QWidget* parent = nullptr);

    // The two flags as the boxes were when last clicked.
    ProjectParts Parts() const { return parts_; }

    QCheckBox* RoomBox() const { return roomBox_; }
    QCheckBox* ProgramBox() const { return programBox_; }
    QPushButton* OkButton() const { return okButton_; }

  private:
    void ReadBoxes();

    ProjectParts parts_;
    QCheckBox* roomBox_;
    QCheckBox* programBox_;
    QPushButton* okButton_;
};

// Shows the dialog through the prompts seam; the chosen parts, or nullopt on Cancel.
std::optional<ProjectParts> AskImportChoice(QWidget* parent);
