#pragma once

#include <QDialog>

// Placeholder of the main window until the real one lands.
class CMainDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMainDlg(QWidget* parent = nullptr);
};
