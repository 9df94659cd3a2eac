#include "maindlg.h"

CMainDlg::CMainDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Robik 3D for Win32"));
    resize(600, 440);
}
