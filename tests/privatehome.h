#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

// Points HOME and the XDG folders at a fresh folder for the life of the process, so a test or
// benchmark run by hand, outside ctest, never touches the user's own settings or desktop files.
class PrivateHome {
  public:
    PrivateHome() {
        const QByteArray home = QDir(folder_.path()).absolutePath().toLocal8Bit();
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qputenv("XDG_CACHE_HOME", home + "/.cache");
    }

  private:
    QTemporaryDir folder_;
};
