// The floor of RobikRun's start: a Qt program that makes its application object and ends.
#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return 0;
}
