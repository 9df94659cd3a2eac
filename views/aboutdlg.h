#pragma once

#include <QDialog>
#include <QString>

// The About box: the program's version and the versions of its two components.
class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    // The texts the main window hands over; the box adds the interpreter's version, the
    // platform and the credit itself.
    CAboutDlg(QWidget* parent, const QString& graphicsVersion, const QString& programText,
              const QString& dateText);

    static QString InterpreterVersion();

    // The system the program runs on and its processor, e.g. "Debian GNU/Linux 12 (bookworm),
    // x86_64".
    static QString PlatformText();

  private:
    // In the order 1024, 1023, 1026, 1027, 1025, 1028.
    QString graphicsVersion_;
    QString interpreterVersion_;
    QString platform_;
    QString program_;
    QString credit_;
    QString date_;
};

// Text 3 and text 4 of a component's GetInfo joined: its version text.
template <typename Component>
QString ComponentVersion(const Component& component) {
    char version[32] = {};
    char code[16] = {};
    component.GetInfo(3, version, static_cast<int>(sizeof version));
    component.GetInfo(4, code, static_cast<int>(sizeof code));
    return QString::fromLatin1(version) + QString::fromLatin1(code);
}
