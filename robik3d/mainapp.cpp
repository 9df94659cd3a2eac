#include "mainapp.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include "base/appsettings.h"
#include "base/desktopregistration.h"
#include "base/resources.h"
#include "base/settingsstore.h"
#include "prompts/prompts.h"
#include "prompts/qttexts.h"
#include "window/maindlg.h"

CMainApp::CMainApp(QString programPath, QString settingsFile)
    : programPath_(std::move(programPath)), settingsFile_(std::move(settingsFile)) {}

CMainApp::~CMainApp() = default;

namespace {
QByteArray BuiltinIconBytes(int id) {
    QFile file(QLatin1String(kBuiltinResourceRoot) + QStringLiteral("/icons/%1.svg").arg(id));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

bool CMainApp::InitInstance() {
    // 1. Qt's widgets need no platform services set up beforehand.
    // 2. The settings store from now on.
    QCoreApplication::setOrganizationName(QString::fromLatin1(SettingsStore::kOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(SettingsStore::kApplication));
    SettingsStore::UseFileForProcess(settingsFile_);
    store_ = std::make_unique<SettingsStore>();

    // 3. Sizes, delays, flags, language texts, history limit; out-of-range values would break
    // the room, so they are brought into the settings sheet's ranges.
    AppSettings& settings = appSettings();
    ReadAppSettings(*store_, settings);
    ClampToSheetRanges(settings);

    // 4.
    SetModuleDir(QFileInfo(programPath_).absolutePath());

    // 5.
    ReadColorTable(*store_, settings);

    // 6. A missing or unloadable module leaves the built-in set in use, silently.
    const QString modulePath = ModuleDir() + QStringLiteral("/language.rrs");
    resourceModuleLoaded_ = LoadResourceModule(modulePath);
    // Qt's own dialogs follow the built-in Hungarian set; a module brings its own language.
    if (!resourceModuleLoaded_) {
        InstallHungarianQtTexts();
    }

    // 7.
    if (resources().String(181) != QStringLiteral("first")) {
        prompts().Message(nullptr, kInitErrorText, kInitErrorCaption, Prompts::Icon::Error,
                          Prompts::Buttons::Ok);
        return false;
    }

    // 8.
    SetHelpFilePath(ModuleDir() + u'/' + resources().String(180));

    // 9.
    RegisterFileTypes();

    // 10. Every window of the program shows the program icon.
    QGuiApplication::setWindowIcon(resources().Icon(145));
    CMainDlg mainWindow;
    prompts().ExecDialog(mainWindow);

    // 11.
    return false;
}

int CMainApp::ExitInstance() {
    if (!store_) {
        SettingsStore::UseFileForProcess(settingsFile_);
        store_ = std::make_unique<SettingsStore>();
    }
    // 1. and 2.: every value, defaults included.
    WriteAppSettings(*store_, appSettings());
    WriteColorTable(*store_, appSettings());
    store_->Flush();

    // 3.
    RemoveHungarianQtTexts();
    if (resourceModuleLoaded_) {
        UnloadResourceModule();
        resourceModuleLoaded_ = false;
    }
    // 4.
    return 0;
}

void CMainApp::RegisterFileTypes() {
    DesktopRegistration registration;
    registration.dataHome =
        DesktopDataHome(qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME"));
    if (registration.dataHome.isEmpty()) {
        return;
    }
    registration.programPath = QFileInfo(programPath_).absoluteFilePath();
    registration.programDescription = resources().String(150);
    registration.roomDescription = resources().String(151);
    registration.programIcon = BuiltinIconBytes(145);
    registration.programFileIcon = BuiltinIconBytes(146);
    registration.roomFileIcon = BuiltinIconBytes(155);
    WriteDesktopRegistration(registration);
}
