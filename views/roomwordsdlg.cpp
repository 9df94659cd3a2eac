/*
 * Shows a ready-made description of a room in a read-only text box with a Close button, and gives
 * the text the focus so that reading can start at once.
 */
#include "views/roomwordsdlg.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/resources.h"

CRoomWordsDlg::CRoomWordsDlg(const QString& words, QWidget* parent) : QDialog(parent) {
    const ResourceSource& res = resources();
    setObjectName(QStringLiteral("roomWordsDialog"));
    setWindowTitle(res.String(kCaption));
    auto* layout = new QVBoxLayout(this);
    text_ = new QPlainTextEdit(words, this);
    text_->setObjectName(QStringLiteral("roomWords"));
    text_->setReadOnly(true);
    // Read-only text still takes the focus and a caret, so the keys walk it line by line.
    text_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    text_->setAccessibleName(res.String(kCaption));
    layout->addWidget(text_);
    auto* buttons = new QDialogButtonBox(this);
    // The reject role makes the button box emit rejected, so Close ends the dialog just as Escape
    // does.
    QPushButton* close = buttons->addButton(res.String(kClose), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 420);
    text_->setFocus();
}
