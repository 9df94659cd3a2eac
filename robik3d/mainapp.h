#pragma once

#include <QString>
#include <memory>

class DesktopRegistrationJob;
class SettingsStore;

// The application object of Robik3D: reads the settings, loads the resource module, registers
// the document types and runs the main window; at exit writes the settings back.
class CMainApp {
  public:
    // programPath is the running program; settingsFile empty means the user's own store, otherwise
    // every store of the process (the main window's history too) uses that file.
    explicit CMainApp(QString programPath, QString settingsFile = {});
    ~CMainApp();
    CMainApp(const CMainApp&) = delete;
    CMainApp& operator=(const CMainApp&) = delete;

    // The whole run happens inside; always false (do not continue), also after an incompatible
    // resource module stopped the start.
    bool InitInstance();
    // Runs in every case after InitInstance; the exit code.
    int ExitInstance();
    // Finds what the desktop registration must change; the change itself is made on a thread of
    // its own once the main window is shown.
    void RegisterFileTypes();
    // Makes that change now if it has not begun and waits for it (tests and benchmarks).
    void WaitForDesktopRegistration();

  private:
    QString programPath_;
    QString settingsFile_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<DesktopRegistrationJob> registration_;
    bool resourceModuleLoaded_ = false;
};
