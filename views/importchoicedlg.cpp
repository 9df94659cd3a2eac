/*
 * Asks which parts of a project to import, with a check box each for the room and the program. The
 * flags in parts_ set the boxes at the start; after that each click copies both boxes back into
 * them. AskImportChoice runs the dialog modally and hands the flags out only when it was accepted.
 */
#include "views/importchoicedlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/resources.h"
#include "prompts/prompts.h"

CImportChoiceDlg::CImportChoiceDlg(QWidget* parent) : QDialog(parent) {
    const ResourceSource& res = resources();
    setObjectName(QStringLiteral("importChoiceDialog"));
    setWindowTitle(res.DialogText(kDialog, 0));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(res.DialogText(kDialog, -1), this));

    auto* group = new QGroupBox(res.DialogText(kDialog, -2), this);
    auto* groupLayout = new QVBoxLayout(group);
    roomBox_ = new QCheckBox(res.DialogText(kDialog, kRoomBox), group);
    roomBox_->setObjectName(QStringLiteral("roomBox"));
    programBox_ = new QCheckBox(res.DialogText(kDialog, kProgramBox), group);
    programBox_->setObjectName(QStringLiteral("programBox"));
    groupLayout->addWidget(roomBox_);
    groupLayout->addWidget(programBox_);
    groupLayout->addWidget(new QLabel(res.DialogText(kDialog, -3), group));
    layout->addWidget(group);

    okButton_ = new QPushButton(res.DialogText(kDialog, 1), this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setDefault(true);
    auto* cancelButton = new QPushButton(res.DialogText(kDialog, 2), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    // The room comes first: a project is mostly opened for its room.
    parts_ = ProjectParts{true, false};
    // The connections below listen to clicked, which setChecked doesn't emit. Code that changes a
    // box must therefore click it, or parts_ and the OK button stay as they were.
    roomBox_->setChecked(parts_.room);
    programBox_->setChecked(parts_.program);

    connect(roomBox_, &QCheckBox::clicked, this, &CImportChoiceDlg::ReadBoxes);
    connect(programBox_, &QCheckBox::clicked, this, &CImportChoiceDlg::ReadBoxes);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CImportChoiceDlg::ReadBoxes() {
    parts_.room = roomBox_->isChecked();
    parts_.program = programBox_->isChecked();
    // With both boxes clear OK is disabled, so an accepted choice names at least one part:
    // clearing the room box right after opening gives {false, false} and greys OK out.
    okButton_->setEnabled(parts_.room || parts_.program);
}

std::optional<ProjectParts> AskImportChoice(QWidget* parent) {
    CImportChoiceDlg dialog(parent);
    if (prompts().ExecDialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    // The flags are returned by value, as the dialog ends with this function.
    return dialog.Parts();
}
