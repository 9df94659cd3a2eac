/*
 * Runs the program inside InitInstance, whose result is ignored because ExitInstance has to follow
 * in every case.
 */
#include <QApplication>

#include "robik3d/mainapp.h"
#include "window/focusstyle.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setStyle(new FocusStyle(QApplication::style()->name()));
    CMainApp app(QCoreApplication::applicationFilePath());
    app.InitInstance();
    return app.ExitInstance();
}
