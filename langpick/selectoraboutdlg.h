#pragma once

#include <QDialog>

// The about box: the selector's version and the main program it suits.
class CSelectorAboutDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CSelectorAboutDlg(QWidget* parent = nullptr);
};
