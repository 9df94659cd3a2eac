/*
 * Builds the about box from fixed lines of text beside an OK button that closes it.
 */
#include "selectoraboutdlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CSelectorAboutDlg::CSelectorAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Robik Resources Language Selector"));
    auto* lines = new QVBoxLayout;
    for (const QString& text : {QStringLiteral("Program version: 1.0.0.2"),
                                QStringLiteral("Compatible with Robik 3D for Win32 version 1.0"),
                                QStringLiteral("Written by the Robik 3D developers")}) {
        lines->addWidget(new QLabel(text, this));
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttonColumn = new QVBoxLayout;
    // The stretch takes up the spare height, which keeps the button at the bottom of its column.
    buttonColumn->addStretch();
    buttonColumn->addWidget(ok);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lines);
    layout->addSpacing(fontMetrics().averageCharWidth() * 2);
    layout->addLayout(buttonColumn);
    // Ties the dialog to its layout's size hint, so it fits the text in the current font and
    // cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
