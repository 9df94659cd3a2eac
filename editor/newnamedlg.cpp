/*
 * Builds the dialog that asks for one name and tells by its result code which button took it. Take
 * copies the field before it ends the dialog, so Name() is ready when the caller sees the result.
 * Cancel leaves the name as it was, so Prepare has to run first or an earlier name would remain.
 */
#include "editor/newnamedlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/resources.h"

namespace {
constexpr int kDialog = 144;
}

CNewNameDlg::CNewNameDlg(const ResourceSource& resources, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("newNameDialog"));
    setWindowTitle(resources.DialogText(kDialog, 0));
    auto* group = new QGroupBox(resources.DialogText(kDialog, -1), this);
    edit_ = new QLineEdit(group);
    edit_->setObjectName(QStringLiteral("name"));
    edit_->setMaxLength(kMaxNameLength);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(edit_);

    auto* makeCondition = new QPushButton(resources.DialogText(kDialog, kMakeCondition), this);
    makeCondition->setObjectName(QStringLiteral("makeCondition"));
    // Buttons in a dialog are auto-default and would take over Return when focused. With that
    // switched off here and on cancel, makeCommand remains the default, so Return in the name
    // field makes a command.
    makeCondition->setAutoDefault(false);
    auto* makeCommand = new QPushButton(resources.DialogText(kDialog, kMakeCommand), this);
    makeCommand->setObjectName(QStringLiteral("makeCommand"));
    makeCommand->setDefault(true);
    auto* cancel = new QPushButton(resources.DialogText(kDialog, 2), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    connect(makeCommand, &QPushButton::clicked, this, [this] { Take(kMakeCommand); });
    connect(makeCondition, &QPushButton::clicked, this, [this] { Take(kMakeCondition); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The resource's order from left to right: command, condition, cancel.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeCommand);
    buttons->addWidget(makeCondition);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // Tab goes from the name to the condition and then to the command, unlike the left-to-right
    // order of the buttons.
    setTabOrder(edit_, makeCondition);
    setTabOrder(makeCondition, makeCommand);
    setTabOrder(makeCommand, cancel);
    // The resource's width of 239 dialog units, a dialog unit being a quarter of a character.
    setMinimumWidth(fontMetrics().averageCharWidth() * 239 / 4);
}

// The focus is set again because the dialog object can be run more than once and a button may have
// held it last.
void CNewNameDlg::Prepare() {
    name_.clear();
    edit_->setText(name_);
    edit_->setFocus(Qt::OtherFocusReason);
}

void CNewNameDlg::Take(int result) {
    name_ = edit_->text();
    done(result);
}
