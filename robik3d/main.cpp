#include <QApplication>

#include "robik3d/mainapp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CMainApp app(QCoreApplication::applicationFilePath());
    app.InitInstance();
    return app.ExitInstance();
}
